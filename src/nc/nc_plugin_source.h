// The start of a pass through the active reader plug-in: OPEN, the
// temporary tool from TOOL, TOOLLEN and ARBOR, and the start point from
// STARTPOINT. Works on the tool table's pot 0, the current tool and the
// interpreter's position records; holds no state of its own.
#pragma once

// Starts reading `g_file_names.nc_program` through the active reader: OPEN
// with the path; when the reader has TOOL, pot 0 becomes the tool it gives
// (a negative kind leaves the tool as it was and skips TOOLLEN and ARBOR),
// then TOOLLEN and, only when TOOLLEN exists, ARBOR fill pot 0's length and
// holder records, and pot 0 becomes the current tool with its geometry (the
// tool display panel is asked to repaint); STARTPOINT, when present, sets
// the previous-block position, the program position, both ends of the
// current and the finished move and the reference-return target.
// Runs on the thread that drives the interpreter, after the interpreter
// reset. Returns 1; 0 with the built-in reading (nothing done).
int open_plugin_nc_source();
