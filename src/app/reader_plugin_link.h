// The link between the reader slots of the plug-in tables and the
// interpreter's reader seam: choosing the active reader for an NC file and
// adapting its PATH or PATHIJK, OPEN and TOTALBLOCK entries to the seam.
// This file owns the seam's entry record and the 804-byte area the path
// entries are given; `g_plugin_tables.active_reader` is set through it.
#pragma once

#include <cstdint>

// Makes reader slot `slot` (0 to 2, a kept slot with a library) the active
// reader and installs its entries in the interpreter's seam; -1, or a slot
// without a library, restores the built-in reading. Refused while a run is
// active. Returns the active reader afterwards (-1 for the built-in
// reading), or -2 when refused (nothing changed).
int32_t select_reader_plugin(int32_t slot);

// Chooses the reader for the NC file `name` by the suffix lists of reader
// slots 0, 1 and 2 (the first match wins; none: the built-in reading) and
// selects it as select_reader_plugin does. Returns what that returns.
int32_t select_reader_plugin_for_file(const char* name);
