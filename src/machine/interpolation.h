// The interpolation helpers of the step loop and the path display: a point
// of an arc or helix, the tool vector of one step of a five-axis move with
// the turning of the tool vector that some dialects program, and polar
// coordinate interpolation. This file owns `g_tool_vector_interpolation`
// (the step loop sets the per-move values, tool_frame_at_point writes the
// current turning angle) and `g_polar_angle_offset`.
//
// Threads: only the driver of the interpreter (the worker during a run, the
// user-interface thread for the path display) uses these, one at a time, so
// they are plain data.
#pragma once

#include <cstdint>

// Turning modes of the tool vector: in the plane of the move's direction and
// the tool vector (0 one way, 2 the other), or about the move's direction
// (1 one way, -1 the other).
inline constexpr int32_t kTurnInMovePlane = 0;
inline constexpr int32_t kTurnAboutMoveDirection = 1;
inline constexpr int32_t kTurnAboutMoveDirectionBack = -1;
inline constexpr int32_t kTurnInMovePlaneBack = 2;

// The tool-vector interpolation of the current move. The vector at the start
// of the move is the interpreter's `NcMove` tool_vector_start.
struct ToolVectorInterpolation {
  double step_increment[3] = {};      // added per step; set per move by the step loop
  double turning_start_angle = 0.0;   // radians
  double turning_total_angle = 0.0;   // radians; both 0: the move has no turning
  int32_t turning_mode = kTurnInMovePlane;
  double current_turning_angle = 0.0; // radians; written by tool_frame_at_point
};

extern ToolVectorInterpolation g_tool_vector_interpolation;

// The polar angle offset of polar coordinate interpolation, degrees.
extern double g_polar_angle_offset;

// The point at the normalised direction cu u + cv v from `centre`, at
// distance `radius`, advanced by h along n: out = centre + radius d / |d| +
// h n with d = cu u + cv v. Returns 1; 0 when d is the zero vector (out is
// then not written).
int point_on_helix(const double* centre, const double* u, const double* v, const double* n, double radius, double cu,
                   double cv, double h, double* out);

// The tool vector of step `step_index` of the current move: the start vector
// plus step_index x the step increment (not normalised). When the move turns
// the tool vector, the current turning angle becomes step_index x angle_step
// + the turning start angle, and the vector is turned by it
// (rotate_vector_about_axis) in the frame of `reference` (the move's
// direction; for an arc it is recomputed here as the arc's tangent at
// `point`, normalised, and written back) and the vector's part across it.
// Never fails.
void tool_frame_at_point(const double* point, double angle_step, int32_t step_index, double* reference,
                         double* vector);

// Turns `v` by the current turning angle in the frame whose first axis is
// `a` (unit) and whose third axis is the part of `u` across `a`: local
// coordinates by the azimuth, elevation and roll of that frame, the turn of
// the turning mode, and back. Never fails.
void rotate_vector_about_axis(const double* a, const double* u, double* v);

// Polar coordinate interpolation of `program` (five axes): out = (radius, 0,
// Z, rotary 1, angle + polar angle offset), radius and angle (degrees, 0 to
// 360, exact on the axes) of (x, y). With `apply_offset` not 0 and the
// controller's "AUTOMATIC TOOL OFFSET" on, the length offset vector's X is
// added to the radius and its Z to Z. `out` may be `program`. Never fails.
void polar_to_radius_angle(const double* program, int32_t apply_offset, double* out);
