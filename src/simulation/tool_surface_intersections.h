// Where one dexel line enters and leaves the solids of revolution that make up
// a tool, its neck, its shank and its holder: frustums, cylinders, an open
// shank cylinder, an ellipsoid cap and a torus.
// Pure functions on doubles: this file owns no state.
#pragma once

#include <cstdint>

// A solid's placement in the dexel frame of one dexel family: points are
// (g1, g2, d), g1 and g2 the family's grid coordinates and d the coordinate
// along its dexels. `base` is the solid's base point B and `axis` its unit
// axis A (components Ag1, Ag2, Ad), near-zero components already snapped to
// exactly 0. The solid occupies axis parameters t = A.(X - B) >= 0.
struct SolidPlacement {
  double base[3];
  double axis[3];
};

// Crossings of one dexel line (u, v, s) with one solid: the dexel coordinates
// s of the crossings and, in step with them, their axis parameters t. Only the
// torus uses more than two entries. A count of 2 means the dexel is inside the
// solid between the two crossings, ordered so that s[0] <= s[1]; 4 (torus
// only) means two such intervals, ascending; 0, 1 or 3 give no usable
// interval. Entries past the count carry no meaning.
struct DexelCrossings {
  double s[4];
  double t[4];
  int32_t count;
};

// The dexel line at grid coordinates (u, v).
struct DexelLine {
  double u;
  double v;
};

// Frustum from t = 0 to t = `length` whose radius is `radius` + `growth` t
// (growth >= 0), closed by both end discs. Zero growth acts as a cylinder that
// counts a dexel parallel to the axis at exactly the radius as inside.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_cone_growing(const SolidPlacement* solid, double radius, double growth,
                                 double length, DexelLine line, DexelCrossings* out);

// The same frustum with `growth` < 0 (radius shrinking towards the top). A
// growth of 0 or more given here is treated as by the growing frustum.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_cone_shrinking(const SolidPlacement* solid, double radius, double growth,
                                   double length, DexelLine line, DexelCrossings* out);

// Cylinder of `radius` from t = 0 to t = `length`, closed by both end discs;
// a dexel on the lateral surface is outside.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_cylinder(const SolidPlacement* solid, double radius, double length,
                             DexelLine line, DexelCrossings* out);

// Cylinder of `radius` from t = 0 upwards without end (`length` is accepted
// and ignored). Parallel to the dexels its far crossing is the fixed
// coordinate +-10000000 with parameter 10000000.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_shank_cylinder(const SolidPlacement* solid, double radius, double length,
                                   DexelLine line, DexelCrossings* out);

// Ellipsoid of revolution with radial semi-axis `radial` and axial semi-axis
// `axial` whose lowest point is the base, kept up to t = `cap_height`. A pair
// with a crossing above the cap height collapses into two equal crossings
// (an empty interval). A non-positive axial semi-axis gives no crossing.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_ellipsoid_cap(const SolidPlacement* solid, double radial, double axial,
                                  double cap_height, DexelLine line, DexelCrossings* out);

// Torus around the axis whose tube centre circle of radius `ring_radius` lies
// at t = `tube_radius`, tube radius `tube_radius` (so 0 <= t <= 2 tube
// radius). Gives 2 or 4 crossings ascending; 4 with the last two equal is
// reported as 2, and 2 equal crossings as 0.
// Writes the crossings of `line` to `out`; always returns out->count.
int intersect_dexel_torus(const SolidPlacement* solid, double ring_radius, double tube_radius,
                          DexelLine line, DexelCrossings* out);
