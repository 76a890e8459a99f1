// Loading and unloading the plug-in libraries: the candidates of every
// family are opened by absolute path from the plug-in folder, their entries
// resolved in one name form, the libraries kept by the family's keep rule,
// and the kept readers, loaders and savers asked for their suffixes and path
// colours. Fills and empties `g_plugin_tables` (owned by plugin_tables.cpp).
#pragma once

#include <string>

#include "app/plugin_tables.h"

// Loads every family from `folder` (an absolute path; the files are
// NAME.so for the family's base names, e.g. "zmread1.so"). A missing file or
// a library that is not a member of its family is skipped silently; a file
// that exists and does not load is reported through the run log with the
// loader's message. The interpreter's reader, NC-communication and sync
// seams and the settings reader's editor entries are installed for what was
// kept. Must run while no plug-in is loaded (after
// unload_plugins or at start-up). Returns the number of libraries kept, or
// -1 when `folder` is not absolute (nothing is loaded).
int load_plugins(const std::string& folder);

// Removes the plug-in seams, unloads every kept library of the eight
// families and empties the tables (clear_plugin_tables). Safe to repeat.
// Never fails.
void unload_plugins();

// Unloads the library of `slot` (when it has one) and clears its handle and
// entries; its texts and the family's count stay. Never fails.
void unload_plugin_slot(PluginSlot* slot);
