// What the last file commands report beyond their return code, for the
// start-up job and the macro runner: whether a work load could not open the
// file it was given, and whether an output (a saved work, a report, an
// image) could not be written. This file owns `g_command_outcome`; the file
// commands set the flags on the user-interface thread, the job clears them
// before it sends a command and reads them after it has run.
#pragma once

#include <atomic>
#include <cstdint>

// The NC error code the NC selection sets when the program file is missing.
inline constexpr int32_t kNcErrorProgramMissing = 101;

struct CommandOutcome {
  std::atomic<int32_t> work_file_not_opened{0};  // the named work file was missing or unreadable
  std::atomic<int32_t> output_not_written{0};    // an output file could not be written
};

extern CommandOutcome g_command_outcome;

// Clears both flags. Never fails.
void clear_command_outcome();
