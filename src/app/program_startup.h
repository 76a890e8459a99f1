// The program's life outside the window: the start-up steps before the main
// window exists (system version, command line, processor, settings,
// definition files, status bar, cursors and colours) and the freeing after
// the message loop, with the exit code. Stateless apart from what the steps
// fill; the program's main calls them in this order around the window.
#pragma once

#include <string>
#include <vector>

// Runs the start-up steps up to the window, in their order, with the
// program's arguments (without the program path). Installs the shell's
// progress display and status services and builds the menu model.
// Returns kExitSuccess; the command line's code for a switch it cannot use;
// kExitMissingInput for a settings file named by -I that does not exist, or,
// without a display, for a definition file that cannot be read (with a
// display a message says so and the program goes on with the defaults).
int run_startup_before_window(const std::vector<std::string>& arguments);

// 1 when the command line asked for no display.
int startup_wants_no_display();

// Ends a run still going before the program frees its tables: asks it to
// abort, then ticks the run monitor until the worker was joined and the end
// of the run handled. Nothing when no run is active. Never fails.
void end_run_before_exit();

// Frees the tables after the message loop (every step safe to repeat).
void free_after_message_loop();

// The exit code at the end: -1 overrides become kExitAborted; else
// `loop_code` when it is not 0, else the start-up job's exit code.
int program_exit_code(int loop_code);

// Set by an aborted automatic run that asked for its exit code.
extern int g_exit_code_override;
