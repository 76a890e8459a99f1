// The start-up job: what the command line asked for, carried out after the
// window's first paint (on its own thread) or, without a display, on the
// main thread. It never touches the models: it sends the main window the
// commands of the menus through the job services, waits for the cutting
// runs and ends the program when the request was unattended. This file owns
// the job's exit code.
#pragma once

// Runs the job of g_startup_request: a macro file; else the first of the
// work operations (move, rotate, paint, peel, difference) with its load and
// save; else the load, the NC selection, the verify report, the cut or the
// save of the automatic-run state. Returns 0.
int run_startup_actions();

// 1 while run_startup_actions runs (on any thread), else 0.
int startup_job_running();

// The exit code the job leaves for the program (kExitSuccess until a step
// failed or a run ended at an alarm or an abort).
int startup_job_exit_code();

// Sets the job's exit code back to kExitSuccess. Never fails.
void reset_startup_job();
