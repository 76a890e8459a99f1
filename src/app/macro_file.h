// Macro files (.MAC): the lines of commands that drive the program
// unattended, read and executed one by one. Like the start-up job the
// runner only sets request fields and sends the commands and keys of the
// user interface through the job services. This file owns nothing; it
// writes `g_batch_run_state`, the request fields of `g_startup_request` and,
// on the user-interface thread, the pitch, check and difference settings and
// the file names.
#pragma once

#include <cstdint>
#include <string>

// The longest macro line; the rest of a longer line is dropped.
inline constexpr int kMacroLineMax = 511;

// How run_batch_file ended.
inline constexpr int32_t kMacroEndOfFile = 0;   // the end of the file (finished)
inline constexpr int32_t kMacroStopped = 1;     // a pending stop or a failed command ended it
inline constexpr int32_t kMacroExited = 2;      // an EXIT line ended the program
inline constexpr int32_t kMacroNotOpened = 3;   // the file could not be opened
inline constexpr int32_t kMacroWorkMissing = 4; // the work of the command line could not be loaded

struct MacroRunResult {
  int32_t ending = kMacroEndOfFile;
  // The exit code for an unattended program: kExitSuccess, the code of a
  // failed command, or that of the run that left its stop pending.
  int exit_code = 0;
};

// Runs the macro file g_file_names.macro_file. A work file given with it on
// the command line is loaded first (a file that cannot be opened ends the
// program). For every line: trailing blanks and tabs are removed; while a
// stop is pending (an aborted run, an alarm, a failed LOAD_WORK,
// SELECT_NCDATA, SAVE_WORK or SAVE_IMAGE, an EXEC that could not start) any line but CONTINUE ends the
// macro and CONTINUE clears the stop; otherwise the line is interpreted
// (interpret_macro_line). With `unattended` 1 (named on the command line, or
// no display) an end at a pending stop or at the end of the file ends the
// program too, with the result's exit code.
MacroRunResult run_batch_file(int32_t unattended);

// Interprets one macro line (trailing blanks already removed). Returns
// kMacroEndOfFile to go on, kMacroExited after EXIT; a failed command sets
// *failure_code (when not null) to its exit code.
int32_t interpret_macro_line(const std::string& line, int* failure_code);
