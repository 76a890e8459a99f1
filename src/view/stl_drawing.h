// Drawing an STL file straight into the display list being compiled, one
// polygon per facet, without keeping the mesh. GL thread only.
#pragma once

#include "work_files/stl/stl_records.h"

// Draws every facet of the file `name` of `kind` (kStlKindNone draws nothing)
// as a polygon with the file's normal and its vertices plus `offset` (mm),
// divided by the display scale divisor. Binary coordinates below 1e-14 in
// magnitude are drawn as 0. A file that cannot be opened draws nothing; a
// file that breaks off draws the facets before the break.
// Returns the number of facets drawn.
int draw_stl_file(StlKind kind, const char* name, const double* offset);
