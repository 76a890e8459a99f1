// The text outputs of a run ("alarm.txt", the interference log, the limit
// file, the warning file, the tool-length report) with the counters that
// decide whether each is shown at the end, and the radius-offset alarm flag.
// This file owns `g_simulation_output_files` and `g_radius_offset_alarm_flag`;
// the writers named beside each member open and write them. Each output is
// written to a temporary file beside it and renamed over the old one when it
// is closed at the end of the run, so a run that dies keeps the old output.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/atomic_file.h"

// Values of `limit_file_kind`.
inline constexpr int32_t kLimitFileNone = 0;
inline constexpr int32_t kLimitFileLimitp = 1;   // "limitp.txt"
inline constexpr int32_t kLimitFileLimitsp = 2;  // "limitsp.txt"

// The saves are touched by the worker during a run and by the user-interface
// thread only after the worker has ended, so they are plain data. An output
// is open while its save's `file` is not nullptr; write to that stream.
struct SimulationOutputFiles {
  AtomicFileWriter alarm_log;           // "alarm.txt": the interpreter's radius-offset alarms
  int32_t alarm_log_written = 0;        // 1 once a line went to the alarm log
  AtomicFileWriter interference_log;    // "interference.txt" or "interference2.txt"
  int32_t interference2_mode = 0;       // 1 while lines go to "interference2.txt"
  int32_t last_logged_line = 0;         // NC line of the last "interference2.txt" position line
  AtomicFileWriter limit_file;          // "limitp.txt" or "limitsp.txt"
  int32_t limit_file_kind = kLimitFileNone;
  int32_t limit_line_count = 0;
  AtomicFileWriter warning_file;        // named after the NC file
  std::string warning_file_name;
  int32_t warning_count = 0;
  AtomicFileWriter tool_length_report;  // the length, height or chip-width report
};

extern SimulationOutputFiles g_simulation_output_files;

// 1 after a radius-offset alarm of the interpreter until the resume or the
// interpreter reset clears it; the run monitor polls it, hence atomic.
extern std::atomic<int32_t> g_radius_offset_alarm_flag;

// The interpreter reset's duty: the alarm log and the interference log are
// let go: what they hold is saved over their targets as a close would, with
// none of the close's other duties, and both are none afterwards. Never fails.
void forget_run_log_streams();

// Saves every open output of `g_simulation_output_files` over its target and
// restores every member to its initial value. Returns 1 when every save
// succeeded, -1 when one failed (its target keeps its old content; the
// members are restored all the same).
int close_simulation_output_files();
