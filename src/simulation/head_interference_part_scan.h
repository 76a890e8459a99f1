// The scan of a machine part's triangles for those that may meet a box (a
// placed head triangle, a tool segment): the triangles are stored by falling
// maximum z, so the scan stops at the first one wholly below the box. Shared
// by the head checks and the tool and holder checks. Pure: no state.
#pragma once

#include "machine/part_mesh_records.h"

// Returns the index of the first triangle of `mesh` at or after `from` whose
// bounds may meet the box [min, max]: its minimum x, y and z not above the
// box's maximum and its maximum x and y not below the box's minimum. Returns
// -1 when there is none: at the first triangle whose maximum z is below the
// box's minimum z (the rest lie lower still), or at the end of the mesh (its
// count, bounded by the lengths of its arrays).
int next_candidate_part_triangle(const PartMesh& mesh, int from, const double* min, const double* max);

// The number of triangles of `mesh` that can be read: its count, bounded by
// the lengths of its triangle and bounds arrays (0 for a negative count).
int readable_part_triangle_count(const PartMesh& mesh);
