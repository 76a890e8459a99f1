// The text outputs of a run ("alarm.txt", the interference log, the limit
// file, the warning file, the tool-length report) with the counters that
// decide whether each is shown at the end, and the radius-offset alarm flag.
// This file owns `g_simulation_output_files` and `g_radius_offset_alarm_flag`;
// the writers named beside each member open and write them.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// Values of `limit_file_kind`.
inline constexpr int32_t kLimitFileNone = 0;
inline constexpr int32_t kLimitFileLimitp = 1;   // "limitp.txt"
inline constexpr int32_t kLimitFileLimitsp = 2;  // "limitsp.txt"

// The streams are touched by the worker during a run and by the user-interface
// thread only after the worker has ended, so they are plain data; nullptr is
// "none".
struct SimulationOutputFiles {
  std::FILE* alarm_log = nullptr;       // "alarm.txt": the interpreter's radius-offset alarms
  int32_t alarm_log_written = 0;        // 1 once a line went to the alarm log
  std::FILE* interference_log = nullptr;  // "interference.txt" or "interference2.txt"
  int32_t interference2_mode = 0;       // 1 while lines go to "interference2.txt"
  int32_t last_logged_line = 0;         // NC line of the last "interference2.txt" position line
  std::FILE* limit_file = nullptr;      // "limitp.txt" or "limitsp.txt"
  int32_t limit_file_kind = kLimitFileNone;
  int32_t limit_line_count = 0;
  std::FILE* warning_file = nullptr;    // named after the NC file
  std::string warning_file_name;
  int32_t warning_count = 0;
  std::FILE* tool_length_report = nullptr;  // the length, height or chip-width report
};

extern SimulationOutputFiles g_simulation_output_files;

// 1 after a radius-offset alarm of the interpreter until the resume or the
// interpreter reset clears it; the run monitor polls it, hence atomic.
extern std::atomic<int32_t> g_radius_offset_alarm_flag;

// The interpreter reset's duty: the alarm log and the interference log are
// forgotten (set to none, not closed). Never fails.
void forget_run_log_streams();

// Closes every open stream of `g_simulation_output_files` and restores every
// member to its initial value. Returns 1 when every close succeeded, -1 when
// one failed (the members are restored all the same).
int close_simulation_output_files();
