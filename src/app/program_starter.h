// Starting other programs (editors, viewers) without a shell: an argv
// vector given to posix_spawnp, each start and its failure written to the
// run log, the children reaped later without waiting and their exit
// statuses logged. This file owns the list of started children; used on the
// user-interface thread.
#pragma once

#include <string>
#include <vector>

// Starts `argv[0]` (found on PATH when it has no '/') with the arguments
// `argv`, each element one argument, with the program's environment; writes
// "EXEC <program>" (or its failure) to the run log and reaps children that
// ended before. Returns the child's process id, or -1 when `argv` is empty or
// the start failed.
int start_program(const std::vector<std::string>& argv);

// Reaps every started child that has ended, without waiting, and logs its
// exit status. Returns the number of children still running. Never fails.
int reap_started_programs();

// Waits at most `timeout_ms` for every started child to end, reaping them.
// Returns the number still running. For tests and the end of the program.
int wait_for_started_programs(int timeout_ms);
