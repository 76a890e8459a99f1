// Small geometry of the triangle meshes read from STL files: a triangle's
// plane and box, the per-facet bounds records, and whether a point lying in a
// triangle's plane lies on or inside the triangle. Pure functions: this file
// owns no state.
#pragma once

#include <cstdint>

#include "work_files/stl/stl_records.h"

// A triangle is nine doubles, its vertices K (or V0), L, M in order; a plane
// is four doubles a, b, c, d with a x + b y + c z + d = 0.

// Results of the point-in-triangle tests.
inline constexpr int kPointOutsideTriangle = 0;
inline constexpr int kPointOnVertex = 1;        // within 0.01 of a vertex
inline constexpr int kPointOnEdge = 2;          // between two vertices
inline constexpr int kPointInsideByZ = 21;      // inside, decided in the XY projection
inline constexpr int kPointInsideByX = 22;      // ... in the YZ projection
inline constexpr int kPointInsideByY = 23;      // ... in the ZX projection

// Writes the plane of `triangle` to `plane`: the unit normal of (L - K) x
// (M - K) and d = -n . K, all four negated when needed so that the first
// non-zero of a, b, c is positive.
// Returns 1; 0 when the triangle is degenerate (the cross product is zero or
// not finite), and the plane is then (0, 0, 0, 0), which no segment crosses.
int compute_triangle_plane(const double* triangle, double* plane);

// Writes per axis the smallest and largest coordinate of the three vertices
// to `min` and `max`, the search starting from +1e12 and -1e12. Never fails.
void compute_triangle_bounds(const double* triangle, double* min, double* max);

// Fills bounds[i] for each of the `count` facets: the flat code (kFacetFlatX
// when the three vertices have equal x, else kFacetFlatY for equal y, else
// kFacetFlatZ for equal z, else kFacetGeneral; exact comparisons), the plane
// as compute_triangle_plane gives it, and the vertices' minimum and maximum
// x, y, z. Nothing happens for a count below 1. Never fails.
void compute_facet_bounds(int64_t count, const StlFacet* facets, FacetBounds* bounds);

// Tells where `point` lies against `triangle`, the point being expected in the
// triangle's plane (as where a segment crosses it): kPointOnVertex within 0.01
// of a vertex (whether in the plane or not); kPointOnEdge when the directions
// to two vertices are opposite (cosine below -0.999999); inside when the
// angles that the three edges subtend at the point, signed by a projection's
// cross products, add up to more than 6 radians in magnitude:
// kPointInsideByZ, kPointInsideByX or kPointInsideByY by the projection that
// decided (tried in the order z, x, y, each only when its cross product of
// the first two directions is not 0); else kPointOutsideTriangle.
int point_in_triangle_3d(const double* triangle, const double* point);

// The same test in the plane of axes `axis_i` and `axis_j` (0 x, 1 y, 2 z),
// the third coordinate ignored: kPointOnVertex, kPointOnEdge,
// kPointInsideByZ (inside) or kPointOutsideTriangle. Axes outside 0 to 2 give
// kPointOutsideTriangle.
int point_in_triangle_2d(const double* triangle, const double* point, int axis_i, int axis_j);
