// Where segments and triangles of the interference checks cross: a segment
// against a triangle of any orientation or against one whose vertices share
// a coordinate, and two triangles against each other. Pure functions: this
// file owns no state.
#pragma once

#include <cstdint>

#include "work_files/stl/stl_records.h"

// A triangle is nine doubles, its vertices K, L, M in order; a plane is four
// doubles (a, b, c, d) with a x + b y + c z + d = 0, as compute_triangle_plane
// gives it. Points are three doubles.

// Crosses the segment P -> Q with `triangle` lying in `plane`: with
// e = n . (Q - P) not 0 and s = -(n . P + d) / e in [0, 1] (both ends
// included), writes the crossing X = P + s (Q - P) and returns 1 when
// point_in_triangle_3d(triangle, X) is above 0 (inside, on an edge, or within
// 0.01 of a vertex). Returns 0 otherwise: a segment parallel to the plane
// (coplanar included), one that ends short of it, a zero plane (degenerate
// triangle) or a non-finite value; X is then left as it was or holds the
// plane crossing that lay outside the triangle.
int32_t intersect_segment_with_triangle(const double* plane, const double* triangle, const double* p,
                                        const double* q, double* x);

// The same for a triangle whose three vertices share their coordinate on
// axis `k` (0 x, 1 y, 2 z), `i` and `j` being the other two axes: e = n_k
// (Q_k - P_k), s = -(n_k P_k + d) / e, and the crossing is tested by
// point_in_triangle_2d in the plane of axes i and j. Returns as
// intersect_segment_with_triangle; 0 as well for an axis outside 0 to 2.
int32_t intersect_segment_with_flat_triangle(const double* plane, const double* triangle, int k, int i, int j,
                                             const double* p, const double* q, double* x);

// Crosses the three edges K -> L, L -> M, M -> K of `edges_triangle`, in this
// order, with `triangle`, whose flat code and plane `bounds` hold (as
// compute_facet_bounds gives them): the flat codes 0, 1, 2 use
// intersect_segment_with_flat_triangle with that axis and the other two in
// the order (1, 2), (2, 0), (0, 1); the general code 3 (and any other)
// intersect_segment_with_triangle. Returns 1 at the first edge that crosses,
// else 0.
int32_t intersect_triangle_edges(const double* triangle, const FacetBounds& bounds, const double* edges_triangle);

// Returns 1 when the triangles meet: an edge of `head_triangle` crosses
// `part_triangle` (as intersect_triangle_edges), or else an edge of
// `part_triangle` crosses `head_triangle`, whose flat code and plane
// `head_bounds` hold. Testing both ways finds a head triangle that a part
// edge pierces while all its own edges pass outside the part triangle.
// Coplanar triangles are not found (no edge crosses a plane it lies in).
// Returns 0 when they do not meet.
int32_t intersect_triangle_pair(const double* part_triangle, const FacetBounds& part_bounds,
                                const double* head_triangle, const FacetBounds& head_bounds);

// intersect_triangle_pair with the flat code and plane of `head_triangle`
// computed here (compute_facet_bounds). Same results.
int32_t intersect_triangles(const double* part_triangle, const FacetBounds& part_bounds, const double* head_triangle);

// Fills `bounds` for the single triangle `triangle` as compute_facet_bounds
// does for a facet: flat code, plane, minimum and maximum corner. Never
// fails.
void compute_triangle_facet_bounds(const double* triangle, FacetBounds* bounds);
