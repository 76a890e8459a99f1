// Reading one machine part model file: the STL triangles in the machine frame
// (the model's offset added to every vertex), made ready for the
// interference tests as a part mesh (facet bounds, falling maximum z) or a
// head mesh (box corners). Stateless: the caller owns the meshes it gets.
#pragma once

#include "machine/part_mesh_records.h"
#include "work_files/stl/stl_records.h"

// Reads every triangle of the STL file at `path` with `offset` (three
// doubles, null for none) added to every vertex, in file order, with the box
// of all vertices (from +1e11 and -1e11), into *out.
// Returns 1; kStlRefused when the file cannot be opened, its STL kind cannot
// be told, a reader refuses it, or it holds more triangles than an int32
// count; kStlNoMemory when the triangles cannot be held. *out is left
// unchanged on every result but 1.
int read_part_model_facets(const char* path, const double* offset, StlMesh* out);

// Completes `mesh`, whose triangles and box are already set: its count from
// the triangles, one FacetBounds per triangle, and triangles and bounds
// ordered together by falling maximum z.
// Returns 1; kStlRefused when there are more triangles than an int32 count;
// kStlNoMemory when the bounds or the sort cannot be had. On a failure the
// count is 0 and the bounds are empty (the triangles may be reordered).
int prepare_part_mesh(PartMesh* mesh);

// Loads the file at `path` with `offset` as one part mesh: read, bounds,
// order. Returns 1 with the mesh in *out, or a code of
// read_part_model_facets or prepare_part_mesh with *out unchanged.
int load_part_mesh(const char* path, const double* offset, PartMesh* out);

// Loads the file at `path` with `offset` as a head mesh: read, then the box
// corners of its box. Returns 1 with the mesh in *out, or a code of
// read_part_model_facets with *out unchanged.
int load_head_mesh(const char* path, const double* offset, HeadMesh* out);
