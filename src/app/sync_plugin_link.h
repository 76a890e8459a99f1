// The sync plug-in, which exchanges the offset tables with another system:
// the machine name with the enable flag of the panel's GET and PUT cells
// (GETNAME), and the GET and PUT calls with the D, D-wear, H, H-wear tables
// and a float copy of the work offsets. This file owns the enable flag and
// the float copy.
#pragma once

#include <cstdint>

// Installs the machine name receiver (GETNAME) when the sync plug-in is
// loaded, else removes it. Never fails.
void install_sync_plugin_link();

// Calls GETNAME with a copy of `name` (at most 255 bytes) and the enable
// flag, when the plug-in is loaded and has the entry. Never fails.
void pass_machine_name_to_sync_plugin(const char* name);

// The enable flag GETNAME last left (initially 1): the panel's GET and PUT
// cells work while it is nonzero and the plug-in is loaded.
int32_t sync_plugin_cells_enabled();

// GET: fills the float copy from the work offset table, calls GET with the
// offset tables (from offset number 1) and the copy (from G54), then writes
// back X, Y and Z of the work coordinate systems 1 to 200 whose values the
// plug-in changed; when its changed word is nonzero, rewrites the D, H and
// work offset lines of the controller definition. Runs on the user-interface
// thread while no run is active.
// Returns 1; 0 when the plug-in, its entry or the enable flag is missing
// (nothing done); the first failing rewrite's code (the tables keep the new
// values).
int sync_plugin_get();

// PUT: fills the float copy from the work offset table and calls PUT.
// Returns 1; 0 when the plug-in, its entry or the enable flag is missing.
int sync_plugin_put();

// The enable flag back to 1 (with the tables' reset). Never fails.
void reset_sync_plugin_link();
