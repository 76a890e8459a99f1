// The seam of the NC-communication plug-in, which reads tool data out of NC
// lines: the interpreter hands it every block and comment line it reads and
// resets its statuses with every interpreter reset. This file owns the
// installed service record; the plug-in manager installs its own when the
// plug-in is loaded, until then both calls do nothing.
#pragma once

// The plug-in manager's side. Either member may be null: a null member does
// nothing.
struct NcComPluginServices {
  void (*apply_to_line)(const char* line);
  void (*reset_statuses)();
};

// Makes `services` the NC-communication calls; nullptr restores the
// defaults. The record is used in place, not copied: it must stay alive and
// unchanged while installed. Called only while no run is active.
void install_nccom_plugin_services(const NcComPluginServices* services);

// Passes the NC line `line` (NUL-terminated; null counts as empty) to the
// plug-in, which may define the temporary tool from it. Runs on the thread
// that drives the interpreter. Default: nothing. Never fails.
void apply_nccom_plugin_to_line(const char* line);

// Sets the plug-in's three statuses back to 0 for a new pass. Default:
// nothing. Never fails.
void reset_nccom_plugin_statuses();
