// The position records and the rotary angle helpers. This file owns
// `g_program_position`, `g_machine_position`, `g_tool_pose`,
// `g_rotary_angle_cache` and `g_over_stroke_axis_letter`.
#include "machine/positions.h"

#include <cmath>

#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

// Keeps the current positions in atomics and does the arithmetic on rotary angles. The getters and
// setters copy the records value by value without a lock. Setting the machine position does not
// touch the sine and cosine cache, so refresh_rotary_angle_cache has to follow it before the
// cached values are used. The angle helpers work on the caller's values and take their limits,
// signs and modes from the machine definition, the controller settings and the modal state.
ProgramPosition g_program_position;
MachinePosition g_machine_position;
ToolPose g_tool_pose;
RotaryAngleCache g_rotary_angle_cache;
std::atomic<char> g_over_stroke_axis_letter{' '};

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kStrokeTolerance = 1e-5;
// Bounds the loops that shift by whole turns. At very large values adding a turn no longer changes
// a double, and such a loop would not end.
constexpr int kMaxWholeTurns = 1000;

// Relaxed order keeps each double whole but orders nothing between them, so a value read here does
// not show that other data is ready.
void load_all(const std::atomic<double>* from, int count, double* out) {
  for (int i = 0; i < count; i++) out[i] = from[i].load(std::memory_order_relaxed);
}

void store_all(std::atomic<double>* to, int count, const double* values) {
  for (int i = 0; i < count; i++) to[i].store(values[i], std::memory_order_relaxed);
}

// x reduced to [0, 360]: a negative whole turn gives 360.
double reduce_to_turn(double x) {
  // Truncation removes the whole turns: 725 becomes 725 - 720 = 5, and +360 becomes 0. Below zero
  // a turn is added back, so -90 becomes 270. NaN fails both comparisons and gives 0.
  if (x > 0.0) return x - 360.0 * std::trunc(x / 360.0);
  if (x < 0.0) return x - 360.0 * std::trunc(x / 360.0) + 360.0;
  return 0.0;
}

// An axis turning about X or Y tilts; one about Z never does.
bool is_tilting_axis(int32_t axis) { return axis == 0 || axis == 1; }

// Only the sign of the angle counts, which is why degrees and radians both work.
bool refused_by_sign(int32_t sign, int32_t axis, double angle) {
  if (!is_tilting_axis(axis)) return false;
  return (sign > 0 && angle < 0.0) || (sign < 0 && angle > 0.0);
}

bool inside(double value, const double* range) { return value >= range[0] && value <= range[1]; }

// One rotary axis of rotary_within_travel.
bool bring_within_travel(int axis, double* angle_rad) {
  const MachineDefinition& m = g_machine_definition;
  if (!m.stroke_on[axis]) return true;
  const double* range = m.stroke_range[axis];
  // The stroke range is in degrees and the angle in radians, so the comparison uses a converted
  // copy.
  double degrees = *angle_rad * 180.0 / kPi;
  if (inside(degrees, range)) return true;
  // One turn at most is tried, and only towards zero or across it. With the range -120 to 30, an
  // angle of 270 degrees becomes -90 and is accepted. An angle of exactly 0 outside the range is
  // not shifted.
  if (degrees > 0.0 && inside(degrees - 360.0, range)) {
    *angle_rad -= kTwoPi;
    return true;
  }
  if (degrees < 0.0 && inside(degrees + 360.0, range)) {
    *angle_rad += kTwoPi;
    return true;
  }
  return false;
}

char axis_letter(int axis) {
  const ControllerSettings& s = g_controller_settings;
  return axis < 3 ? s.char_letters[axis] : s.rotary_letters[axis - kRotary1Index];
}

}  // namespace

void get_program_position(double* out) { load_all(g_program_position.axes, kMachineAxisCount, out); }
void set_program_position(const double* axes) { store_all(g_program_position.axes, kMachineAxisCount, axes); }
void get_machine_position(double* out) { load_all(g_machine_position.axes, kMachineAxisCount, out); }
void set_machine_position(const double* axes) { store_all(g_machine_position.axes, kMachineAxisCount, axes); }

void get_tool_pose(double* tip, double* axis) {
  load_all(g_tool_pose.tip, 3, tip);
  load_all(g_tool_pose.axis, 3, axis);
}

void set_tool_pose(const double* tip, const double* axis) {
  store_all(g_tool_pose.tip, 3, tip);
  store_all(g_tool_pose.axis, 3, axis);
}

void get_rotary_angle_cache(double* sin1, double* cos1, double* sin2, double* cos2) {
  const RotaryAngleCache& c = g_rotary_angle_cache;
  *sin1 = c.rotary1_sin.load(std::memory_order_relaxed);
  *cos1 = c.rotary1_cos.load(std::memory_order_relaxed);
  *sin2 = c.rotary2_sin.load(std::memory_order_relaxed);
  *cos2 = c.rotary2_cos.load(std::memory_order_relaxed);
}

void refresh_rotary_angle_cache() {
  // The position is read once and all four values are computed before the first store, which keeps
  // the time short in which a reader can see a mixture.
  double position[kMachineAxisCount];
  get_machine_position(position);
  double sin1, cos1, sin2, cos2;
  rotary_angle_sin_cos(position[kRotary1Index], rotary_direction_sign(0), &sin1, &cos1);
  rotary_angle_sin_cos(position[kRotary2Index], rotary_direction_sign(1), &sin2, &cos2);
  RotaryAngleCache& c = g_rotary_angle_cache;
  c.rotary1_sin.store(sin1, std::memory_order_relaxed);
  c.rotary1_cos.store(cos1, std::memory_order_relaxed);
  c.rotary2_sin.store(sin2, std::memory_order_relaxed);
  c.rotary2_cos.store(cos2, std::memory_order_relaxed);
}

// A setting of 0 counts as +1. The factor must not be 0, or a general angle would turn nothing.
double rotary_direction_sign(int rotary) { return g_controller_settings.rotary_direction[rotary] < 0 ? -1.0 : 1.0; }

void rotary_angle_sin_cos(double angle_deg, double direction, double* sin, double* cos) {
  // Pi is not exact in a double, so sin(pi) gives about 1e-16 instead of 0. The exact cases keep
  // quarter and half turns free of that residue. Angles beyond one turn, such as 450, take the
  // general path.
  if (angle_deg == 0.0 || angle_deg == 360.0 || angle_deg == -360.0) {
    *sin = 0.0, *cos = 1.0;
  } else if (angle_deg == 180.0 || angle_deg == -180.0) {
    *sin = 0.0, *cos = -1.0;
  } else if (angle_deg == 90.0 || angle_deg == -270.0) {
    *sin = direction, *cos = 0.0;
  } else if (angle_deg == -90.0 || angle_deg == 270.0) {
    *sin = -direction, *cos = 0.0;
  } else {
    double radians = direction * angle_deg * kPi / 180.0;
    *sin = std::sin(radians);
    *cos = std::cos(radians);
  }
}

double rotary_angle_difference(double a_deg, double b_deg) {
  if (g_nc_modal_state.incremental_mode) return b_deg - a_deg;
  bool heidenhain = g_controller_settings.heidenhain_dialect != 0;
  // Going from 350 to 10 gives d = -340, which is folded to +20 below.
  double d = reduce_to_turn(b_deg) - reduce_to_turn(a_deg);
  if (d > 0.0) {
    if (d > 180.0) return d - 360.0;
    // Reduction can hide the programmed direction of a half turn, so the unreduced angles decide.
    // From 360 to 180 the reduced values are 0 and 180 and d is +180, but a is above b, so the
    // result is -180.
    if (heidenhain && d == 180.0 && a_deg > b_deg) return -180.0;
    return d;
  }
  if (d < 0.0) {
    if (d < -180.0) return d + 360.0;
    // The mirror case: from 180 to 360 gives d = 0 - 180 = -180, and the result is +180.
    if (heidenhain && d == -180.0 && b_deg > a_deg && a_deg >= 0.0) return 180.0;
    return d;
  }
  return 0.0;
}

double wrap_degrees_into(double* angle_deg, double lo, double hi) {
  double angle = *angle_deg;
  // An infinite angle would never reach the window, since adding 360 leaves it infinite.
  if (!std::isfinite(angle)) return angle;
  if (angle < lo) {
    if ((lo - angle) / 360.0 > kMaxWholeTurns) return angle;
    while (angle < lo) angle += 360.0;
  } else if (angle > hi) {
    // Only one direction is ever tried. With the window 0 to 90, an angle of 200 goes to -160 and
    // stays there.
    if ((angle - hi) / 360.0 > kMaxWholeTurns) return angle;
    while (angle > hi) angle -= 360.0;
  }
  *angle_deg = angle;
  return angle;
}

int rotary_angle_unwrap(double previous_deg, int32_t limited, double min_deg, double max_deg, double* angle_rad) {
  double r = previous_deg * kPi / 180.0;
  double x = *angle_rad;
  if (!std::isfinite(r) || !std::isfinite(x)) return 0;
  int shifts = 0;
  // The shift stops once the distance is at most pi, so an exact half turn is kept. In degrees, a
  // previous 350 and a solved 10 are 340 apart, so the angle becomes 370.
  if (x <= r) {
    while (x < r && r - x > kPi) {
      if (++shifts > kMaxWholeTurns) return 0;
      x += kTwoPi;
    }
  } else {
    while (x > r && x - r > kPi) {
      if (++shifts > kMaxWholeTurns) return 0;
      x -= kTwoPi;
    }
  }
  // The travel takes precedence over nearness to the previous angle: with a travel of 0 to 360,
  // the 370 above goes back to 10.
  if (limited) {
    double lo = min_deg * kPi / 180.0;
    double hi = max_deg * kPi / 180.0;
    shifts = 0;
    if (x < lo) {
      while (x < lo) {
        if (++shifts > kMaxWholeTurns) return 0;
        x += kTwoPi;
      }
      // A travel narrower than a turn can be jumped over. With 100 to 200, an angle of 50 becomes
      // 410 and is refused.
      if (x > hi) return 0;
    } else if (x > hi) {
      while (x > hi) {
        if (++shifts > kMaxWholeTurns) return 0;
        x -= kTwoPi;
      }
      if (x < lo) return 0;
    }
  }
  *angle_rad = x;
  return 1;
}

int rotary_sign_allowed(double angle1, double angle2) {
  int32_t sign = g_tilted_plane_state.sequence_sign;
  if (sign == 0) return 1;
  const MachineDefinition& m = g_machine_definition;
  if (refused_by_sign(sign, m.rotary1_axis, angle1)) return 0;
  if (refused_by_sign(sign, m.rotary2_axis, angle2)) return 0;
  return 1;
}

int rotary_within_travel(double* angle1_rad, double* angle2_rad) {
  // Both calls are made before the results are combined, so the second angle is adjusted even when
  // the first one fails.
  bool first = bring_within_travel(kRotary1Index, angle1_rad);
  bool second = bring_within_travel(kRotary2Index, angle2_rad);
  return first && second ? 1 : 0;
}

int find_axis_over_stroke(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  for (int axis = 0; axis < kMachineAxisCount; axis++) {
    if (!m.stroke_on[axis]) continue;
    double value = position[axis];
    // The tolerance absorbs rounding at the limit: with a maximum of 500, 500.000005 passes and
    // 500.00002 is reported.
    if (value < m.stroke_range[axis][0] - kStrokeTolerance || value > m.stroke_range[axis][1] + kStrokeTolerance) {
      g_over_stroke_axis_letter.store(axis_letter(axis), std::memory_order_relaxed);
      return axis;
    }
  }
  return -1;
}

// The rotary axes are offset like the linear ones and the sum is not wrapped: 350 with an origin
// of 20 gives 370.
void add_work_offsets(const double* in, double* out) {
  for (int i = 0; i < kMachineAxisCount; i++) out[i] = in[i] + g_program_origin.axes[i];
}

void subtract_work_offsets(const double* in, double* out) {
  for (int i = 0; i < kMachineAxisCount; i++) out[i] = in[i] - g_program_origin.axes[i];
}
