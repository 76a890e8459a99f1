// The tool-vector angle solvers and their memory of the previous solution
// count. Owns `g_rotary_solver_memory` and the last normalised vector of the
// inclined solver.
#include "machine/tool_vector_angles.h"

#include <cmath>

#include "host/rotary_move_warning.h"
#include "host/simulation_run_state.h"
#include "machine/cycle800_angle.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/rotary_rotations.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"

RotarySolverMemory g_rotary_solver_memory;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kLongMoveDegrees = 160.0;
constexpr double kChoiceTolerance = 1e-6;
// A solved angle this close to a whole quarter turn is that quarter turn, so
// that rotary_angle_sin_cos gives its exact values.
constexpr double kQuarterTurnSnapDegrees = 1e-10;
// Below this the inclined solver treats a length or a coefficient as zero.
constexpr double kVanishing = 1e-12;
// How far the wanted component may lie beyond what the inclined axis reaches
// before the vector counts as unreachable.
constexpr double kReachTolerance = 1e-9;

constexpr int kMaxCandidates = 2;

// The last vector that the inclined solver normalised.
double g_last_normalised_vector[3] = {0.0, 0.0, 1.0};

// The outer axis F (applied last to the spindle direction) and the inner O.
struct SolverAxes {
  int outer;             // rotary index of F, 0 or 1
  int inner;             // rotary index of O
  int outer_axis;        // 0 X, 1 Y, 2 Z
  int inner_axis;
  int outer_turned[2];   // pF, qF
};

// Candidate pairs in radians: [n][0] rotary 1, [n][1] rotary 2, before the
// direction signs.
struct Candidates {
  int count = 0;
  double angle[kMaxCandidates][2] = {};
};

SolverAxes solver_axes() {
  const MachineDefinition& m = g_machine_definition;
  SolverAxes s;
  s.outer = m.rotary_type == kRotaryHead ? 0 : 1;
  s.inner = 1 - s.outer;
  s.outer_axis = s.outer == 0 ? m.rotary1_axis : m.rotary2_axis;
  s.inner_axis = s.inner == 0 ? m.rotary1_axis : m.rotary2_axis;
  const int32_t* turned = s.outer == 0 ? m.rotary1_turned_axes : m.rotary2_turned_axes;
  s.outer_turned[0] = turned[0];
  s.outer_turned[1] = turned[1];
  return s;
}

int inner_axis_inclined(const SolverAxes& s) {
  RotaryAxisGeometry geometry;
  rotary_axis_geometry(s.inner, &geometry);
  return geometry.form != kPlainRotation;
}

// 1 when the pairing has a solution rule (see kRotaryPairingRefused).
int pairing_solvable(const SolverAxes& s, int inclined) {
  if (s.outer_axis < 0 || s.outer_axis > 2 || s.inner_axis < 0 || s.inner_axis > 2) return 0;
  if (s.outer_axis == s.inner_axis) return 0;
  return inclined || s.inner_axis != 2;
}

// The angle of (denominator, numerator): the atan of the ratio, shifted by a
// half turn for a negative denominator; +-pi/2 or 0 for a zero denominator.
double angle_of(double numerator, double denominator) {
  if (denominator == 0.0) return numerator > 0.0 ? kPi / 2 : numerator < 0.0 ? -kPi / 2 : 0.0;
  double a = std::atan(numerator / denominator);
  if (denominator < 0.0) a = a > 0.0 ? a - kPi : a + kPi;
  return a;
}

// The other root of the outer axis: half a turn from `first`, towards 0;
// from 0 to -pi for an outer axis about Z and to +pi for a tilting one.
double opposite_root(const SolverAxes& s, double first) {
  if (first == 0.0) return s.outer_axis == 2 ? -kPi : kPi;
  return first > 0.0 ? first - kPi : first + kPi;
}

// The outer axis' first root for `v`, in the order the pairings define;
// 0 when the vector lies along the outer axis (nothing written).
int outer_first_root(const SolverAxes& s, const double* v, double* first) {
  double x = v[0], y = v[1], z = v[2];
  if (s.outer_axis == 2 && s.inner_axis == 0) {  // C/A
    if (x == 0.0 && y == 0.0) return 0;
    if (x != 0.0 && y != 0.0) *first = std::atan(-x / y);
    else *first = x != 0.0 ? (x > 0.0 ? -kPi / 2 : kPi / 2) : 0.0;
  } else if (s.outer_axis == 2) {  // C/B
    if (x == 0.0 && y == 0.0) return 0;
    if (x != 0.0 && y != 0.0) *first = std::atan(y / x);
    else *first = y != 0.0 ? (y > 0.0 ? kPi / 2 : -kPi / 2) : 0.0;
  } else if (s.outer_axis == 1) {  // B/A
    if (z == 0.0 && x == 0.0) return 0;
    if (z != 0.0 && x != 0.0) *first = std::atan(x / z);
    else *first = x == 0.0 ? (z < 0.0 ? kPi : 0.0) : (x > 0.0 ? kPi / 2 : -kPi / 2);
  } else {  // A/B: A turns Y towards Z
    if (y == 0.0 && z == 0.0) return 0;
    if (y != 0.0 && z != 0.0) *first = std::atan(-y / z);
    else *first = y == 0.0 ? (z < 0.0 ? kPi : 0.0) : (y > 0.0 ? kPi / 2 : -kPi / 2);
  }
  return 1;
}

// Degrees from radians, a near quarter turn made exact.
double to_degrees(double radians) {
  double degrees = radians * kDegreesPerRadian;
  double quarters = std::nearbyint(degrees / 90.0);
  if (std::fabs(degrees - quarters * 90.0) <= kQuarterTurnSnapDegrees) degrees = quarters * 90.0;
  return degrees;
}

// The inner plain axis' angle that turns (0, 0, 1) onto v turned back by the
// outer angle f.
double inner_plain_angle(const SolverAxes& s, const double* v, double f) {
  double w[3], sin, cos;
  rotary_angle_sin_cos(to_degrees(f), 1.0, &sin, &cos);
  rotate_in_axis_plane(v, w, cos, -sin, s.outer_axis, s.outer_turned[0], s.outer_turned[1]);
  return s.inner_axis == 0 ? angle_of(-w[1], w[2]) : angle_of(w[0], w[2]);
}

void add_candidate(Candidates* c, const SolverAxes& s, double outer_angle, double inner_angle) {
  if (c->count >= kMaxCandidates) return;
  c->angle[c->count][s.outer] = outer_angle;
  c->angle[c->count][s.inner] = inner_angle;
  c->count++;
}

// The outer axis' single candidate for a vector along its own axis: its
// previous angle (or 0 for C/B with rotary 2 outer), or the plane's angle
// with an active frame of the HEIDENHAIN or SIEMENS dialect. Radians before
// the direction sign.
double along_axis_outer_angle(const SolverAxes& s, const double* previous) {
  const ControllerSettings& cs = g_controller_settings;
  double previous_angle = previous[s.outer];
  double angle = s.outer == 1 && s.outer_axis == 2 && s.inner_axis == 1 ? 0.0 : previous_angle;
  if (g_tilted_plane_state.frame_flag != 0) {
    if (cs.heidenhain_dialect) angle = g_tilted_plane_state.spatial_angles[2];
    else if (cs.siemens_dialect) angle = select_cycle800_angle(previous_angle);
  }
  return angle * rotary_direction_sign(s.outer) / kDegreesPerRadian;
}

// Candidates with plain axes. `previous` null: the interpreter's rule for a
// vector along the outer axis (0 and a half turn, or 0 alone for A/B).
void plain_candidates(const SolverAxes& s, const double* v, const double* previous, Candidates* c) {
  double first;
  if (!outer_first_root(s, v, &first)) {
    if (previous != nullptr) {
      add_candidate(c, s, along_axis_outer_angle(s, previous), inner_plain_angle(s, v, 0.0));
      return;
    }
    add_candidate(c, s, 0.0, inner_plain_angle(s, v, 0.0));
    if (s.outer_axis == 0) return;
    double half = s.outer_axis == 2 ? -kPi : kPi;
    add_candidate(c, s, half, inner_plain_angle(s, v, half));
    return;
  }
  double second = opposite_root(s, first);
  add_candidate(c, s, first, inner_plain_angle(s, v, first));
  add_candidate(c, s, second, inner_plain_angle(s, v, second));
}

// The spindle direction (0, 0, 1) turned by the inner axis at geometric
// sine and cosine.
void inner_turned_spindle(const SolverAxes& s, double sin, double cos, double* out) {
  const double spindle[3] = {0.0, 0.0, 1.0};
  rotate_by_rotary_axis(s.inner, spindle, sin, cos, out);
}

// The outer angle that turns w onto v in the outer axis' plane; `fallback`
// when the plane part vanishes.
double outer_angle_between(const SolverAxes& s, const double* w, const double* v, double fallback) {
  int p = s.outer_turned[0], q = s.outer_turned[1];
  if (std::hypot(w[p], w[q]) < kVanishing || std::hypot(v[p], v[q]) < kVanishing) return fallback;
  double cross = w[p] * v[q] - w[q] * v[p];
  double dot = w[p] * v[p] + w[q] * v[q];
  return std::atan2(cross, dot);
}

// Candidates with an inclined inner axis, for a unit vector v. The component
// of the turned spindle along the outer axis is b + A cos o + B sin o; o is
// solved from it, then the outer angle in its plane. `previous` null: the
// interpreter (free angles become 0).
void inclined_candidates(const SolverAxes& s, const double* v, const double* previous, Candidates* c) {
  double at_zero[3], at_quarter[3], at_half[3];
  inner_turned_spindle(s, 0.0, 1.0, at_zero);
  inner_turned_spindle(s, 1.0, 0.0, at_quarter);
  inner_turned_spindle(s, 0.0, -1.0, at_half);
  int k = s.outer_axis;
  double b = 0.5 * (at_zero[k] + at_half[k]);
  double cos_part = 0.5 * (at_zero[k] - at_half[k]);
  double sin_part = at_quarter[k] - b;
  double wanted = v[k] - b;
  double reach = std::hypot(cos_part, sin_part);
  double previous_outer = previous ? previous[s.outer] * rotary_direction_sign(s.outer) / kDegreesPerRadian : 0.0;
  double previous_inner = previous ? previous[s.inner] * rotary_direction_sign(s.inner) / kDegreesPerRadian : 0.0;
  double inner[2];
  int inner_count;
  if (reach < kVanishing) {
    if (std::fabs(wanted) > kReachTolerance) return;
    inner[0] = previous_inner;
    inner_count = 1;
  } else {
    double ratio = wanted / reach;
    if (std::fabs(ratio) > 1.0 + kReachTolerance) return;
    ratio = ratio > 1.0 ? 1.0 : ratio < -1.0 ? -1.0 : ratio;
    double centre = std::atan2(sin_part, cos_part);
    double spread = std::acos(ratio);
    inner[0] = centre + spread;
    inner[1] = centre - spread;
    inner_count = spread == 0.0 ? 1 : 2;
  }
  for (int i = 0; i < inner_count; i++) {
    double w[3], sin, cos;
    rotary_angle_sin_cos(to_degrees(inner[i]), 1.0, &sin, &cos);
    inner_turned_spindle(s, sin, cos, w);
    add_candidate(c, s, outer_angle_between(s, w, v, previous_outer), inner[i]);
  }
}

// Applies the direction signs and, with the HEIDENHAIN dialect, drops the
// candidates that the rotation-sequence sign refuses.
void sign_candidates(Candidates* c) {
  Candidates kept;
  for (int n = 0; n < c->count; n++) {
    double a1 = c->angle[n][0] * rotary_direction_sign(0);
    double a2 = c->angle[n][1] * rotary_direction_sign(1);
    if (g_controller_settings.heidenhain_dialect && !rotary_sign_allowed(a1, a2)) continue;
    kept.angle[kept.count][0] = a1;
    kept.angle[kept.count][1] = a2;
    kept.count++;
  }
  *c = kept;
}

double axis_movement(int rotary, double previous, double angle) {
  if (g_controller_settings.rotary_shortest_route[rotary]) return std::fabs(rotary_angle_difference(previous, angle));
  return std::fabs(angle - previous);
}

double reduced_angle(double angle) { return std::fabs(angle - 360.0 * std::trunc(angle / 360.0)); }

// 1 when the second of two valid solutions (degrees) is the one to take.
int prefer_second(const double (*solution)[2], const double* previous) {
  int mix = g_machine_definition.rotary_type != kRotaryHead && g_machine_definition.rotary_type != kRotaryTable;
  int primary = g_controller_settings.angle_decision ? (mix ? 0 : 1) : (mix ? 1 : 0);
  int secondary = 1 - primary;
  double move_primary[2], move_secondary[2];
  for (int n = 0; n < 2; n++) {
    move_primary[n] = axis_movement(primary, previous[primary], solution[n][primary]);
    move_secondary[n] = axis_movement(secondary, previous[secondary], solution[n][secondary]);
  }
  if (std::fabs(move_primary[0] - move_primary[1]) >= kChoiceTolerance) return move_primary[1] < move_primary[0];
  if (std::fabs(move_secondary[0] - move_secondary[1]) >= kChoiceTolerance)
    return move_secondary[1] < move_secondary[0];
  double reduced_primary[2] = {reduced_angle(solution[0][primary]), reduced_angle(solution[1][primary])};
  if (std::fabs(reduced_primary[0] - reduced_primary[1]) >= kChoiceTolerance)
    return reduced_primary[1] < reduced_primary[0];
  return reduced_angle(solution[1][secondary]) < reduced_angle(solution[0][secondary]);
}

void maybe_warn_long_move(const double* previous, const double* chosen, int count, const int32_t* stroke_on) {
  if (g_nc_move.motion_type <= 0 || g_nc_modal_state.tcp_mode != 2) return;
  if (g_simulation_run_state.run_mode.load() == kRunModeIdle) return;
  if (!stroke_on[0] && !stroke_on[1]) return;
  if (g_rotary_solver_memory.solution_count != 2 || count != 1) return;
  if (std::fabs(chosen[0] - previous[0]) <= kLongMoveDegrees && std::fabs(chosen[1] - previous[1]) <= kLongMoveDegrees)
    return;
  write_rotary_move_warning(previous[0], previous[1], chosen[0], chosen[1]);
}

// Steps common to both solvers once the candidates are known: signs,
// unwrapping into the travel, the warning, the memory and the choice.
int choose_solution(Candidates* c, const double* previous, const int32_t* stroke_on, const double* range1,
                    const double* range2, double* angles) {
  sign_candidates(c);
  double valid[kMaxCandidates][2];
  int count = 0;
  for (int n = 0; n < c->count; n++) {
    double a1 = c->angle[n][0], a2 = c->angle[n][1];
    if (!rotary_angle_unwrap(previous[0], stroke_on[0], range1[0], range1[1], &a1)) continue;
    if (!rotary_angle_unwrap(previous[1], stroke_on[1], range2[0], range2[1], &a2)) continue;
    valid[count][0] = to_degrees(a1);
    valid[count][1] = to_degrees(a2);
    count++;
  }
  double chosen[2] = {0.0, 0.0};
  if (count == 1) chosen[0] = valid[0][0], chosen[1] = valid[0][1];
  if (count == 2) {
    int n = prefer_second(valid, previous);
    chosen[0] = valid[n][0], chosen[1] = valid[n][1];
  }
  maybe_warn_long_move(previous, chosen, count, stroke_on);
  g_rotary_solver_memory.solution_count = count;
  angles[0] = chosen[0], angles[1] = chosen[1];
  return count;
}

int refuse_pairing(double* angles) {
  g_rotary_solver_memory.solution_count = 0;
  angles[0] = angles[1] = 0.0;
  return kRotaryPairingRefused;
}

// Normalises `vector` into `unit`; a zero or non-finite vector gives the last
// vector normalised.
void normalise_or_reuse(const double* vector, double* unit) {
  double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
  if (length > 0.0 && std::isfinite(length)) {
    for (int i = 0; i < 3; i++) g_last_normalised_vector[i] = vector[i] / length;
  }
  for (int i = 0; i < 3; i++) unit[i] = g_last_normalised_vector[i];
}

}  // namespace

void reset_rotary_solver_memory() { g_rotary_solver_memory.solution_count = 0; }

int tool_vector_to_rotary_angles(const double* vector, const double* previous, const int32_t* stroke_on,
                                 const double* range1, const double* range2, double* angles) {
  SolverAxes s = solver_axes();
  int inclined = inner_axis_inclined(s);
  if (inclined) return tool_vector_to_rotary_angles_inclined(vector, previous, stroke_on, range1, range2, angles);
  if (!pairing_solvable(s, 0)) return refuse_pairing(angles);
  Candidates c;
  plain_candidates(s, vector, previous, &c);
  return choose_solution(&c, previous, stroke_on, range1, range2, angles);
}

int tool_vector_to_rotary_angles_inclined(const double* vector, const double* previous, const int32_t* stroke_on,
                                          const double* range1, const double* range2, double* angles) {
  SolverAxes s = solver_axes();
  if (!pairing_solvable(s, 1)) return refuse_pairing(angles);
  double unit[3];
  normalise_or_reuse(vector, unit);
  Candidates c;
  inclined_candidates(s, unit, previous, &c);
  return choose_solution(&c, previous, stroke_on, range1, range2, angles);
}

int tool_vector_to_rotary_angles_for_interpreter(const double* vector, double* angles) {
  angles[0] = angles[1] = 0.0;
  SolverAxes s = solver_axes();
  int inclined = inner_axis_inclined(s);
  if (!pairing_solvable(s, inclined)) return kRotaryPairingRefused;
  Candidates c;
  if (inclined) {
    double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return 0;
    double unit[3] = {vector[0] / length, vector[1] / length, vector[2] / length};
    inclined_candidates(s, unit, nullptr, &c);
  } else {
    plain_candidates(s, vector, nullptr, &c);
  }
  sign_candidates(&c);
  int found = 0;
  double best = 0.0, best_angles[2] = {0.0, 0.0};
  for (int n = 0; n < c.count; n++) {
    double a1 = c.angle[n][0], a2 = c.angle[n][1];
    if (!rotary_within_travel(&a1, &a2)) continue;
    double size = std::fabs(a1) + std::fabs(a2);
    if (found && !(size < best)) continue;
    best = size, best_angles[0] = a1, best_angles[1] = a2, found = 1;
  }
  if (!found) return 0;
  angles[0] = to_degrees(best_angles[0]);
  angles[1] = to_degrees(best_angles[1]);
  return 1;
}
