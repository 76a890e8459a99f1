// The Qt side of run control and of the start-up job: the monitor timer
// that ticks the run (5 ms, 100 ms in cut-and-show-result mode), the job
// thread started after the window's first paint, the job services that hand
// each command, key and setter of that thread to the user-interface thread
// and wait for it, and the translation of Qt keys into the shell's codes.
// This file owns the timer and the job thread; user-interface thread only,
// except the services, which the job thread calls.
#pragma once

#include <cstdint>

class QKeyEvent;
class QMainWindow;

// Installs the timer and the job services for `window` (nullptr removes
// them). Call once the QApplication exists.
void install_run_driver(QMainWindow* window);

// Starts the start-up job on its own thread when the command line asked for
// one; once only. Called at the first paint.
void start_startup_job_once();

// Before the window closes: a job or a dropped macro still going is
// cancelled (its commands are refused, its waits end), the events are
// pumped until it has returned, and its thread is joined. Never fails.
void finish_startup_job();

// The shell's key code for a Qt key event (key_codes.h), or 0 for a key the
// shell does not know.
int32_t shell_key_code(const QKeyEvent* event);
