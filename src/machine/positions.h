// Where the tool is: the program position, the machine position, the tool
// pose and the cache of the rotary sines and cosines, with the helpers of
// every kinematic computation on rotary angles (exact sine and cosine,
// shortest difference, wrapping and unwrapping, the sign restriction, the
// travel and stroke checks). This file owns the four position records and
// the over-stroke axis letter; the position update writes the records, the
// stroke check the letter.
//
// Threads: the driver of the interpreter (the worker during a run, the
// user-interface thread otherwise) writes the records while the panels and
// the view read them, so every value is an atomic. A reader may see the
// components of two successive steps mixed; the panels tolerate that. Use the
// get_ and set_ functions below rather than the members.
#pragma once

#include <atomic>
#include <cstdint>

// Five doubles X, Y, Z, rotary 1, rotary 2 in program coordinates, relative
// to the program origin in use.
struct ProgramPosition {
  std::atomic<double> axes[5]{};
};

// The machine X, Y, Z of the spindle gauge point and the two rotary angles
// in degrees.
struct MachinePosition {
  std::atomic<double> axes[5]{};
};

// The tool tip and the unit tool axis from the tip towards the spindle, in
// the machine frame (in the frame of the table on TABLE machines, after the
// table rotation on MIX machines).
struct ToolPose {
  std::atomic<double> tip[3]{};
  std::atomic<double> axis[3]{};
};

// The cosine and sine of both rotary angles of the machine position, with
// their direction signs (rotary_angle_sin_cos). Refreshed at the end of every
// machine position update.
struct RotaryAngleCache {
  std::atomic<double> rotary1_cos{1.0};
  std::atomic<double> rotary1_sin{0.0};
  std::atomic<double> rotary2_cos{1.0};
  std::atomic<double> rotary2_sin{0.0};
};

extern ProgramPosition g_program_position;
extern MachinePosition g_machine_position;
extern ToolPose g_tool_pose;
extern RotaryAngleCache g_rotary_angle_cache;

// The letter of the axis that find_axis_over_stroke found last, for the
// alarm text; ' ' until one is found.
extern std::atomic<char> g_over_stroke_axis_letter;

// Copy the five axes out of or into the record. Never fail.
void get_program_position(double* out);
void set_program_position(const double* axes);
void get_machine_position(double* out);
void set_machine_position(const double* axes);

// Copy the tip and the axis (three doubles each) out of or into the pose.
// Never fail.
void get_tool_pose(double* tip, double* axis);
void set_tool_pose(const double* tip, const double* axis);

// Writes the cached rotary 1 sine and cosine, then those of rotary 2. Never
// fails.
void get_rotary_angle_cache(double* sin1, double* cos1, double* sin2, double* cos2);

// Recomputes the cache from the rotary angles of the machine position with
// the controller's direction signs. Never fails.
void refresh_rotary_angle_cache();

// The direction sign of rotary axis `rotary` (0 first, 1 second): -1 for
// "REVERSE", else +1.
double rotary_direction_sign(int rotary);

// Writes the sine and cosine of direction x angle (degrees). Exact for the
// angles 0 and +-360 (0, 1), +-180 (0, -1), +90 and -270 (direction, 0),
// -90 and +270 (-direction, 0), by exact comparison; any other angle uses
// sin and cos of direction x angle x pi / 180. `direction` is +1 or -1.
void rotary_angle_sin_cos(double angle_deg, double direction, double* sin, double* cos);

// The signed shortest change in degrees from a to b. In incremental mode
// (G91) b - a unchanged. Otherwise both are reduced to [0, 360] (a negative
// whole turn reduces to 360) and the difference d is folded into
// [-180, 180]; a half turn keeps the sign of d, except that the HEIDENHAIN
// dialect gives -180 for d = 180 with a > b, and +180 for d = -180 with
// b > a and a >= 0.
double rotary_angle_difference(double a_deg, double b_deg);

// While *angle_deg is below lo adds 360; otherwise while it is above hi
// subtracts 360. Returns the final angle (also left in *angle_deg). A window
// narrower than 360 may leave the angle outside it. A non-finite angle or
// one more than 1000 turns away from the window is left as it is.
double wrap_degrees_into(double* angle_deg, double lo, double hi);

// Brings the solved angle *angle_rad (radians) within pi of the previous
// angle `previous_deg` (degrees) by whole turns, then, for a `limited` axis,
// into the travel [min_deg, max_deg] by whole turns.
// Returns 1 with *angle_rad updated; 0 when no whole-turn shift brings it
// into the travel, when more than 1000 turns would be needed or when a value
// is not finite (*angle_rad is then unchanged).
int rotary_angle_unwrap(double previous_deg, int32_t limited, double min_deg, double max_deg, double* angle_rad);

// Returns 1 when the rotary angles (either unit) are allowed by the
// rotation-sequence sign of the tilted plane ("SEQ"): sign 0 allows all;
// +1 refuses a negative angle of an axis turning about X or Y, -1 a positive
// one; axes about Z are never restricted and 0 is always allowed. Else 0.
int rotary_sign_allowed(double angle1, double angle2);

// For each rotary axis whose stroke check is on: when the angle (radians)
// lies outside its stroke range, a positive angle is shifted by -360
// degrees, a negative one by +360, if that brings it inside (the angle is
// updated). Returns 1 when both angles are then inside their ranges (or not
// checked), else 0 (an angle that stays outside keeps its value).
int rotary_within_travel(double* angle1_rad, double* angle2_rad);

// Returns the index (0 X, 1 Y, 2 Z, 3 rotary 1, 4 rotary 2) of the first axis
// whose stroke check is on and whose value in `position` lies more than 1e-5
// beyond its minimum or maximum, and stores its letter (the controller's
// X, Y, Z or rotary letter) in g_over_stroke_axis_letter. Returns -1, leaving
// the letter, when every axis is inside.
int find_axis_over_stroke(const double* position);

// out = in + program origin, and out = in - program origin, on all five
// axes. `out` may be `in`. Never fail.
void add_work_offsets(const double* in, double* out);
void subtract_work_offsets(const double* in, double* out);
