// The NC-communication plug-in's tool data: its per-line TOOL, TOOLLEN and
// ARBOR entries with their statuses (installed as the interpreter's
// NC-communication seam), and the whole-file TOOLF, TOOLLENF and ARBORF
// entries. Works on the tool table's pot 0 and the current tool; this file
// owns the three per-line statuses, the shift the plug-in last gave and the
// installed seam record.
#pragma once

#include <cstdint>

// Installs the per-line calls in the interpreter's seam when the plug-in is
// loaded, else removes them. Called after the plug-ins' INIT and whenever
// the plug-in is unloaded. Never fails.
void install_nccom_plugin_link();

// Passes `line` to the per-line entries while the plug-in is loaded and
// enabled: each entry whose last status was not 2 is called with the status
// 0 and its data applied when it answers above 0 (2 also stops that entry
// until the next reset). A tool the plug-in defines becomes pot 0 and the
// current tool, with the "TOOL BASE POINT" added to the shift the plug-in
// gave. Runs on the thread that drives the interpreter. Never fails.
void apply_nccom_plugin_line(const char* line);

// Sets the three per-line statuses back to 0. Never fails.
void reset_nccom_plugin_line_statuses();

// Calls TOOLF, TOOLLENF and ARBORF once each, when present, with the NC
// program's path (`g_file_names.nc_program`) while the plug-in is loaded and
// enabled, and applies their results as the per-line calls do. Runs on the
// user-interface thread while no run is active. Never fails.
void apply_nccom_plugin_to_file();

// 1 when the NC-communication plug-in is loaded, else 0.
int32_t nccom_plugin_loaded();

// The enable flag of command 32931 (1: the plug-in is called). Safe from any
// thread.
int32_t nccom_plugin_enabled();

// Sets the enable flag to `enabled` (0 or 1). Never fails.
void set_nccom_plugin_enabled(int32_t enabled);
