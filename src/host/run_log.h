// The run log of unattended runs: the shell opens it at the run start in log
// mode and closes it at the run end; the lower subsystems only write text to
// it. This file owns the installed writer; until the shell installs its own,
// the text goes to standard error.
#pragma once

// The shell's side: writes `text` (UTF-8, no line end added) to the open run
// log.
using RunLogWriter = void (*)(const char* text);

// Makes `writer` the run log writer; nullptr restores the default. Never
// fails.
void install_run_log_writer(RunLogWriter writer);

// Writes `text` (null counts as empty) to the run log as it stands, adding no
// line end. Default: writes it to standard error. Never fails.
void write_run_log(const char* text);
