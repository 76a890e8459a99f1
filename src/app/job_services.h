// What the start-up job and the macro runner ask of the main window: send it
// a command and wait until it has run, press a key in the main window or the
// 3D view, minimise, maximise or restore it, end the program, wait for a
// cutting run and sleep. This file owns the installed record; the Qt main
// window installs one that hands each request to the user-interface thread,
// tests install recording ones. Without one, everything runs on the calling
// thread (the program without a display).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window commands of window_command.
inline constexpr int32_t kWindowMinimise = 1;
inline constexpr int32_t kWindowMaximise = 2;
inline constexpr int32_t kWindowRestore = 3;

// Every member may be null: a null member behaves as its default below.
struct JobServices {
  int (*send_command)(int32_t id, int64_t parameter);
  void (*press_main_window_key)(int32_t key);
  void (*press_view_key)(int32_t key);
  void (*window_command)(int32_t command);
  void (*end_program)();
  void (*wait_for_run)();
  void (*sleep_ms)(int32_t milliseconds);
  void (*run_on_ui_thread)(void (*work)(void* context), void* context);
  int (*exec_program)(const std::vector<std::string>& words);
};

// Makes `services` the job services; nullptr restores the defaults. Used in
// place, not copied.
void install_job_services(const JobServices* services);

// Runs command `id` with `parameter` and returns when it has run, with what
// dispatch_command returned. Default: dispatch_command on this thread.
int job_send_command(int32_t id, int64_t parameter);

// A key-down of `key` (key_codes.h) to the main window. Default:
// handle_main_window_key_down on this thread.
void job_press_main_window_key(int32_t key);

// A key-down of `key` to the 3D view. Default: the view's key seam
// (view_key_seam.h).
void job_press_view_key(int32_t key);

// Minimises, maximises or restores the main window. Default: nothing (no
// window).
void job_window_command(int32_t command);

// Ends the program once the job has returned (the window closes; without a
// window the close request is set). Default: request_main_window_close.
void job_end_program();

// Waits until the cutting run has ended. Default: wait_for_cutting_run.
void job_wait_for_run();

// Sleeps `milliseconds` (0 or less: not at all). Default: a real sleep.
void job_sleep(int32_t milliseconds);

// Starts the program of `words` and waits for it (the macro's EXEC).
// Default: run_exec_command.
int job_exec_program(const std::vector<std::string>& words);

// Runs `work(context)` on the user-interface thread and returns when it has
// run (the macro's setters change shared records there). Default: on this
// thread.
void job_run_on_ui_thread(void (*work)(void* context), void* context);
