// A head mesh against the triangles of a machine part (a vice, a table, a
// region of the first rotary table) and against the basic models with their
// free boxes and regions. Stateless: reads the meshes of
// `g_machine_part_models` and the head mesh given.
#pragma once

#include <cstdint>

#include "machine/part_mesh_records.h"
#include "simulation/head_interference_placement.h"

// Returns 1 when a triangle of `head`, placed by `placement`, meets a
// triangle of `part` (intersect_triangle_pair: an edge of either crosses the
// other), else 0. The head box must overlap the part box (inclusive); then
// each placed head triangle whose box overlaps the part box is tested against
// the part triangles that next_candidate_part_triangle gives for its box.
// A head or part without triangles gives 0.
int32_t head_hits_part_mesh(const HeadMesh& head, const HeadPlacement& placement, const PartMesh& part);

// Returns 1 when `head`, placed by `placement`, meets a basic model, else 0.
// With one basic model file: 0 when the head box lies strictly inside its
// free box, else each of the 18 regions that has triangles and whose box
// overlaps the head box is tested by head_hits_part_mesh. With several files,
// file by file: a file is passed over when the head box lies strictly inside
// its free box, a placed head triangle when its box does; the others are
// tested against every candidate triangle of the file (no box test of the
// whole file).
int32_t head_hits_basic_models(const HeadMesh& head, const HeadPlacement& placement);

// Returns 1 when some basic model entry holds triangles, else 0.
int32_t basic_models_have_triangles();

// The number of triangles of `head` that can be read (its count bounded by
// its array, 0 when negative).
int readable_head_triangle_count(const HeadMesh& head);
