// What the consumers of the interpreter poll after each move: the end state,
// the start code, the NC error, the line and block counters and the current
// NC line. This file owns `g_nc_run_status`; the line reader, the block
// scanner and the motion sequencer write it, the consumers read it.
//
// Threads: one driver runs the interpreter at a time. The state words and
// counters are also read by the user-interface thread (the run monitor and
// the panels), hence atomics; the line text is published to the panels by
// the worker, so it is plain data.
#pragma once

#include <atomic>
#include <cstdint>

// The line buffer: at most 1022 characters, one line feed and a NUL.
inline constexpr int kNcLineBufferSize = 1024;
inline constexpr int kMaxNcLineText = kNcLineBufferSize - 2;

// End states.
inline constexpr int32_t kNcRunning = 0;
inline constexpr int32_t kNcEndMet = 1;   // the end was met; queued moves may remain
inline constexpr int32_t kNcFinished = 2; // no further moves

// NC error codes.
inline constexpr int32_t kNcErrorArcRadius = 1;
inline constexpr int32_t kNcErrorZeroFeed = 2;
inline constexpr int32_t kNcErrorNoStartCode = 3;
inline constexpr int32_t kNcErrorInvalidCharacter = 4;
inline constexpr int32_t kNcErrorDoubleDecimalPoint = 5;
inline constexpr int32_t kNcErrorOffsetArcReversed = 6;
inline constexpr int32_t kNcErrorOverOffset = 7;
// A NURBS curve beyond the capacities: more than 1000 control points, more
// than 1010 knots, an order outside 1 to 16, or no memory for its buffers.
inline constexpr int32_t kNcErrorNurbsCapacity = 8;

struct NcRunStatus {
  std::atomic<int32_t> end_state{kNcRunning};
  std::atomic<int32_t> start_seen{0};  // 1 once the start character was met
  std::atomic<int32_t> nc_error{0};    // 0 none, else one of the codes above
  // Lines read from the main source (or the reader plug-in record's line
  // number).
  std::atomic<int32_t> line_counter{0};
  // The line number of the block whose move is served: the main line
  // counter, or inside a sub-program the current level's line counter.
  std::atomic<int32_t> block_counter{0};
  // The current NC line, NUL-terminated; a delivered line ends in exactly
  // one line feed.
  char line[kNcLineBufferSize] = {};
  int32_t line_length = 0;
  // 1 when this call consumed a start line, or an end line inside a
  // sub-program, and made no move.
  int32_t control_line = 0;
  // A rapid row of a canned cycle that rises, or descends from the third row.
  int32_t cycle_rapid = 0;
  // For the alarm text of NC errors 4 and 5: the offending character and its
  // 1-based column in the line.
  char error_character = 0;
  int32_t error_column = 0;
};

extern NcRunStatus g_nc_run_status;

// Sets every field of `g_nc_run_status` to 0 (the line empty); the
// interpreter reset then sets the start-seen flag as the controller asks.
// Never fails.
void clear_nc_run_status();

// Records NC error `code` unless an error is already recorded (a pass reports
// at most one). Returns 1 when recorded, 0 when an earlier error stands.
int set_nc_error(int32_t code);

// The end of the program was met: distance mode absolute (G90) and end state
// 1. The motion sequencer completes the end (state 2) once the queued moves
// are served. Never fails.
void mark_nc_program_end();
