// The small questions and calls the shell's commands put to the plug-in
// tables: whether a simulation or sync plug-in is loaded, and the saver
// plug-in's PARAMETER for a save format. Stateless; reads `g_plugin_tables`.
#pragma once

#include <cstdint>

// 1 when simulation plug-in slot `slot` (0 to 2) holds a library, else 0.
int32_t simulation_plugin_loaded(int32_t slot);

// 1 when the sync plug-in is loaded, else 0.
int32_t sync_plugin_loaded();

// Calls PARAMETER of saver slot `slot` (the save format number minus 5)
// with `value`. Returns 1 when called; 0 when the slot has no library or no
// PARAMETER (the caller then sets the value to 1).
int32_t call_saver_plugin_parameter(int32_t slot, int32_t* value);
