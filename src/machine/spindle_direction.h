// The spindle direction of an angle head and its ANGLE HEAD angles, each
// derived from the other. Pure functions: this file owns no state.
#pragma once

// Writes to `direction` the unit spindle direction for the ANGLE HEAD angles
// a, b, c (degrees): A turns +Z about +X and B about +Y, both right-handed,
// and A is used when both are given; exactly 90 and -90 give exact vectors.
// Then a non-zero c turns the x and y components about +Z. Never fails.
void angles_to_direction(double a, double b, double c, double* direction);

// Writes to *a and *c (degrees) the A and C angles for which
// angles_to_direction(A, 0, C) points along `direction` (any non-zero
// length): A is the angle from +Z (0 to 180; 90 for a horizontal direction),
// C the turn about +Z from -Y towards +X, with exact quarter turns where a
// component is 0. A direction along +Z gives A 0, C 0; along -Z A 180, C 0.
// Never fails.
void direction_to_angles(const double* direction, double* a, double* c);
