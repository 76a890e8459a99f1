// Progress and message-pump services that the work model, the interpreter and
// the run ask of the application shell. This file owns the progress counters,
// the installed service record and the long-work pump flag; the shell installs
// its display at start-up, and until then the display calls do nothing.
#pragma once

#include <atomic>
#include <cstdint>

// Where the main and the sub-program progress stand. The worker thread adds to
// the counters while the user-interface thread shows them, hence atomics.
// Written only by the functions below; read by anyone.
struct ProgressCounters {
  std::atomic<int32_t> kind{0};
  std::atomic<int64_t> counter{0};      // main progress, in units of `total`
  std::atomic<int64_t> total{1};        // never below 1
  std::atomic<double> factor{0.0};      // as given to begin_progress
  std::atomic<int64_t> sub_counter{0};  // sub-program progress
  // The sub total of a program held in memory as its caller gave it (at
  // least 1); 0 when the display measures the sub-program's file.
  std::atomic<int64_t> sub_total{0};
};

extern ProgressCounters g_progress_counters;

// Set (1) by the main window at its creation when message pumping during long
// work is wanted; the offset kernels, the tidy after casting, the difference
// painting and the disused-part removal call pump_messages after each row or
// family only while it is not 0. Default 0.
extern int32_t g_long_work_pump_enabled;

// The display side of the progress services. Every member may be null: a null
// member does nothing. The functions below have already updated
// `g_progress_counters` when a member is called.
struct ProgressServices {
  void (*begin_progress)(int32_t kind, int64_t total, const char* file_name, double factor,
                         const char* caption_ja, const char* caption_en);
  void (*add_progress)(int64_t n);
  void (*update_progress_display)(int32_t force);
  void (*end_progress)();
  void (*begin_sub_progress)(const char* path);
  void (*add_sub_progress)(int64_t n);
  void (*update_sub_progress_display)();
  void (*end_sub_progress)();
  void (*pump_messages)();
};

// Makes `services` the progress display; nullptr restores the defaults (all
// display calls do nothing). The record is used in place, not copied: it must
// stay alive and unchanged while installed. The counters are left as they are.
void install_progress_services(const ProgressServices* services);

// Starts the main progress task: kind, counter 0, total (a total below 1
// counts as 1) and factor are stored, then the display is told with the
// arguments as given. Texts are UTF-8 and may be null. Never fails.
void begin_progress(int32_t kind, int64_t total, const char* file_name, double factor,
                    const char* caption_ja, const char* caption_en);

// Adds `n` to the main progress counter, then tells the display. Never fails.
void add_progress(int64_t n);

// Adds 1 to the main progress counter, then tells the display (as
// add_progress(1)). Never fails.
void step_progress();

// Asks the display to show the main progress; with `force` 0 the display may
// skip the refresh, so callers may call it after every row or step. Changes
// no counter. Never fails.
void update_progress_display(int32_t force);

// Ends the main progress task on the display. The counters keep their last
// values. Never fails.
void end_progress();

// Starts the sub-program progress for the program at `path` (UTF-8, may be
// null): the sub counter and the given sub total become 0, then the display
// is told, which takes the sub total from the file. Never fails.
void begin_sub_progress(const char* path);

// Starts the sub-program progress for a program held in memory of `total`
// steps (its byte length; below 1 counts 1): the sub counter becomes 0 and
// the sub total `total`, then the display is told with a null path. Never
// fails.
void begin_memory_sub_progress(int64_t total);

// Adds `n` to the sub-program progress counter, then tells the display.
// Never fails.
void add_sub_progress(int64_t n);

// Asks the display to show the sub-program progress. Never fails.
void update_sub_progress_display();

// Ends the sub-program progress on the display; the sub counter keeps its
// last value. Never fails.
void end_sub_progress();

// Lets the shell handle a pending window message during long work (the
// shell's pump decides how often). Default: nothing. Never fails.
void pump_messages();
