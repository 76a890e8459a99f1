// The one STL mesh of the STL-shaped tools: its triangles with their
// per-facet bounds, file name, offset, box and box corners, loaded when the
// tool table names it and again whenever an STL tool becomes current. This
// file owns `g_imported_tool_mesh`; only the functions below change it, the
// mesh-tool cutting and the view read it.
#pragma once

#include <string>

#include "work_files/stl/stl_reading.h"
#include "work_files/stl/stl_records.h"

struct ImportedToolMesh {
  StlMesh mesh;  // triangles in file order, box; per-facet bounds after a selection
  std::string file_name;
  double offset[3] = {};
  double box_corners[8][3] = {};
};

extern ImportedToolMesh g_imported_tool_mesh;

// The tool table's load of the mesh named on an IMPORT line: releases the
// mesh, stores `name` as its file name, reads the file with `offset` added
// to every vertex, then lowers offset[2] by the highest z read and reads the
// file again, so that the mesh's highest point lies at z = 0; makes the box
// corners and keeps the new offset.
// Returns 1 with *length = that highest z (as a float) and `offset` lowered;
// 0 when the file holds no triangle or is no STL file (the mesh stays empty,
// *length and `offset` unchanged); the STL reader's negative code when the
// file cannot be read or memory runs out (likewise).
int load_imported_tool_mesh(const std::string& name, double offset[3], float* length);

// The selection's load of an STL tool: releases the mesh and reads `name`
// with `offset`, first plain for the height (highest minus lowest z), then
// with the per-facet bounds and turned by `tilt` (may be null: no turn);
// makes the box corners.
// Returns 1 with *height set; 0 when the file holds no triangle (the mesh
// stays empty, *height unchanged); the STL reader's negative code on a
// failure (likewise).
int reload_imported_tool_mesh(const std::string& name, const double offset[3], const SpindleTilt* tilt,
                              double* height);

// Releases the triangles and bounds and forgets the file name. Never fails.
void free_imported_tool_mesh();
