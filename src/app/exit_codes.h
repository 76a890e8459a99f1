// The program's exit codes, one per kind of failure; each failure also
// reaches the run log and standard error.
#pragma once

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUnusableCommand = 1;  // a command line or macro the program cannot use
inline constexpr int kExitMissingInput = 2;     // a missing or unreadable input
inline constexpr int kExitNcError = 3;
inline constexpr int kExitAlarm = 4;            // a run that ended at an alarm
inline constexpr int kExitAborted = 5;
inline constexpr int kExitOutputNotWritten = 6;  // an output that could not be written
