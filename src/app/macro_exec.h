// The macro's EXEC: another program started with posix_spawnp from an argv
// vector (never a shell) and waited for, with its start and its exit status
// recorded in the run log. Stateless.
#pragma once

#include <string>
#include <vector>

// EXEC's result when the program could not be started.
inline constexpr int kExecNotStarted = -1;

// Starts `words` (words[0] is looked up in PATH; the environment is this
// process's) and waits without a time limit until it ends. The run log gets
// one record: "EXEC" and the words, then " - exit status N", " - signal N"
// or " - cannot start: <reason>", and a line end (the log is opened for it
// and closed again when it was closed). Returns the exit status (0 to 255),
// 128 + the signal for a program ended by a signal, or kExecNotStarted (also
// for no words).
int run_exec_command(const std::vector<std::string>& words);
