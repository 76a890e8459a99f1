// The macro thread: a macro file dropped on the main window runs on a
// thread of its own, started only while no start-up job, no run and no
// other macro is alive. This file owns the thread; the user-interface
// thread starts and joins it.
#pragma once

#include <string>

// Starts run_batch_file (attended) for the macro file `name` on the macro
// thread, the name put in g_file_names.macro_file first. An earlier macro
// thread that has ended is joined first.
// Returns 1 when started; 0 when the start-up job, a run or a macro is
// still going (nothing changed).
int start_macro_thread(const std::string& name);

// 1 while the macro thread has not ended, else 0.
int macro_thread_running();

// Waits until the macro thread has ended, calling `pump` (when not null)
// between looks so that the work it hands to this thread gets done, and
// joins it. Nothing when there is no thread. Never fails.
void join_macro_thread(void (*pump)());
