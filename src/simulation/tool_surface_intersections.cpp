// Line crossings of the tool's solids of revolution, worked in the dexel frame:
// a dexel is the line (u, v, s); its axis parameter is t = t0 + Ad (s - B.d).
// Pure functions on doubles: this file owns no state.
#include "simulation/tool_surface_intersections.h"

#include <cmath>

#include "work_model/geometry.h"

namespace {

// Below this |M| the lateral quadratic of a frustum is solved as linear.
constexpr double kLinearLateralLimit = 1e-14;
// Below this |Ad| the cylinder crossings come from the line-to-axis distance
// instead of the quadratic in t, which is ill-conditioned there.
constexpr double kNearlyPerpendicularLimit = 0.1;
// The far end of an open shank cylinder parallel to the dexels: a fixed
// coordinate and parameter.
constexpr double kShankFarEnd = 10000000.0;

// The quantities every routine starts from.
struct LineFrame {
  double dg1, dg2;      // B.g1 - u, B.g2 - v
  double ag1, ag2, ad;  // the axis
  double bd;            // B.d
  double t0;            // axis parameter where the line meets the base's d plane
  double q;             // squared distance from the axis at t0 (perpendicular axis)
  double rho2;          // dg1^2 + dg2^2
  double sideways;      // ag1^2 + ag2^2 = 1 - Ad^2
};

LineFrame make_frame(const SolidPlacement* solid, DexelLine line) {
  LineFrame f;
  f.dg1 = solid->base[0] - line.u;
  f.dg2 = solid->base[1] - line.v;
  f.ag1 = solid->axis[0];
  f.ag2 = solid->axis[1];
  f.ad = solid->axis[2];
  f.bd = solid->base[2];
  f.t0 = -(f.ag1 * f.dg1 + f.ag2 * f.dg2);
  double e1 = f.dg1 + f.t0 * f.ag1;
  double e2 = f.dg2 + f.t0 * f.ag2;
  f.q = e1 * e1 + e2 * e2;
  f.rho2 = f.dg1 * f.dg1 + f.dg2 * f.dg2;
  f.sideways = f.ag1 * f.ag1 + f.ag2 * f.ag2;
  return f;
}

bool is_perpendicular(const LineFrame& f) { return f.ad == 0; }
bool is_parallel(const LineFrame& f) { return f.ag1 == 0 && f.ag2 == 0; }

// Dexel coordinate of the line's point at axis parameter t (Ad not 0).
double s_at_parameter(const LineFrame& f, double t) { return f.bd + (t - f.t0) / f.ad; }

// Squared distance from the axis of the line's point at dexel coordinate s.
double radial_squared_at(const LineFrame& f, double s) {
  double x[3] = {-f.dg1, -f.dg2, s - f.bd};
  double t = f.ag1 * x[0] + f.ag2 * x[1] + f.ad * x[2];
  double r1 = x[0] - t * f.ag1;
  double r2 = x[1] - t * f.ag2;
  double r3 = x[2] - t * f.ad;
  return r1 * r1 + r2 * r2 + r3 * r3;
}

// Appends a crossing unless `capacity` crossings are already held.
void add_crossing(DexelCrossings* out, int capacity, double s, double t) {
  if (out->count >= capacity) return;
  out->s[out->count] = s;
  out->t[out->count] = t;
  out->count++;
}

void swap_crossings(DexelCrossings* out, int i, int j) {
  double s = out->s[i];
  double t = out->t[i];
  out->s[i] = out->s[j];
  out->t[i] = out->t[j];
  out->s[j] = s;
  out->t[j] = t;
}

int finish_pair(DexelCrossings* out) {
  if (out->count == 2 && out->s[0] > out->s[1]) swap_crossings(out, 0, 1);
  return out->count;
}

// Adds the pair B.d -+ sqrt(h) at parameter t when h > 0.
void add_symmetric_pair(DexelCrossings* out, const LineFrame& f, double h, double t) {
  if (!(h > 0)) return;
  double half = std::sqrt(h);
  add_crossing(out, 2, f.bd - half, t);
  add_crossing(out, 2, f.bd + half, t);
}

// Parallel axis: the frustum's interval along the dexel, chosen by the sign of
// the growth (zero growth is a cylinder that holds rho = a).
void add_parallel_frustum(DexelCrossings* out, const LineFrame& f, double a, double b, double c) {
  double rho = std::sqrt(f.rho2);
  if (b == 0) {
    if (rho > a) return;
    add_crossing(out, 2, f.bd, 0);
    add_crossing(out, 2, f.bd + c * f.ad, c);
    return;
  }
  double t1 = (rho - a) / b;
  if (b > 0) {
    if (t1 > c) return;
    double lower = t1 > 0 ? t1 : 0;
    add_crossing(out, 2, f.bd + lower * f.ad, lower);
    add_crossing(out, 2, f.bd + c * f.ad, c);
    return;
  }
  if (t1 <= 0) return;
  double upper = t1 < c ? t1 : c;
  add_crossing(out, 2, f.bd, 0);
  add_crossing(out, 2, f.bd + upper * f.ad, upper);
}

void add_lateral_root(DexelCrossings* out, const LineFrame& f, double t, double c) {
  if (out->count < 2 && t > 0 && t < c) add_crossing(out, 2, s_at_parameter(f, t), t);
}

int intersect_frustum(const SolidPlacement* solid, double a, double b, double c, DexelLine line,
                      DexelCrossings* out) {
  LineFrame f = make_frame(solid, line);
  out->count = 0;
  if (is_perpendicular(f)) {
    if (f.t0 > c || f.t0 < 0) return 0;
    double radius = a + b * f.t0;
    add_symmetric_pair(out, f, radius * radius - f.q, f.t0);
    return finish_pair(out);
  }
  if (is_parallel(f)) {
    add_parallel_frustum(out, f, a, b, c);
    return finish_pair(out);
  }
  double base_s = s_at_parameter(f, 0);
  if (radial_squared_at(f, base_s) <= a * a) add_crossing(out, 2, base_s, 0);
  double top_s = s_at_parameter(f, c);
  double top_radius = a + b * c;
  if (radial_squared_at(f, top_s) <= top_radius * top_radius) add_crossing(out, 2, top_s, c);
  // M t^2 + 2 N t + H = 0: the line's squared distance from the axis, times
  // Ad^2, minus Ad^2 (a + b t)^2.
  double ad2 = f.ad * f.ad;
  double m = f.sideways - ad2 * b * b;
  double n = -f.t0 - ad2 * a * b;
  double h = f.t0 * f.t0 + ad2 * (f.rho2 - a * a);
  if (std::fabs(m) < kLinearLateralLimit) {
    if (n != 0) add_lateral_root(out, f, -h / (2 * n), c);
    return finish_pair(out);
  }
  double discriminant = n * n - h * m;
  if (discriminant > 0) {
    double root = std::sqrt(discriminant);
    add_lateral_root(out, f, (-n - root) / m, c);
    if (out->count == 1) add_lateral_root(out, f, (root - n) / m, c);
  }
  return finish_pair(out);
}

// Tilted axis: the two crossings of the unbounded cylinder of radius a, in
// ascending s. Returns false when the line misses it.
bool unbounded_cylinder_crossings(const LineFrame& f, double a, double* s, double* t) {
  if (std::fabs(f.ad) < kNearlyPerpendicularLimit) {
    double distance = std::fabs(f.ag2 * f.dg1 - f.ag1 * f.dg2) / std::sqrt(f.sideways);
    if (!(distance < a)) return false;
    double closest_t = f.t0 / f.sideways;
    double closest_s = f.bd + f.ad * f.t0 / f.sideways;
    double half = std::sqrt((a * a - distance * distance) / f.sideways);
    s[0] = closest_s - half;
    s[1] = closest_s + half;
    t[0] = closest_t - f.ad * half;
    t[1] = closest_t + f.ad * half;
    return true;
  }
  double m = f.sideways;
  double n = -f.t0;
  double h = f.t0 * f.t0 + f.ad * f.ad * (f.rho2 - a * a);
  double discriminant = n * n - h * m;
  if (!(discriminant > 0)) return false;
  double root = std::sqrt(discriminant);
  t[0] = (-n - root) / m;
  t[1] = (root - n) / m;
  s[0] = s_at_parameter(f, t[0]);
  s[1] = s_at_parameter(f, t[1]);
  if (s[0] > s[1]) {
    double keep_s = s[0], keep_t = t[0];
    s[0] = s[1];
    t[0] = t[1];
    s[1] = keep_s;
    t[1] = keep_t;
  }
  return true;
}

// Tilted axis: the cylinder's crossings limited to t >= 0 and, when
// `has_top`, to t <= length; parameters beyond are moved to the end planes.
void add_tilted_cylinder(DexelCrossings* out, const LineFrame& f, double a, double length,
                         bool has_top) {
  double s[2], t[2];
  if (!unbounded_cylinder_crossings(f, a, s, t)) return;
  double low = t[0] < t[1] ? t[0] : t[1];
  double high = t[0] < t[1] ? t[1] : t[0];
  if (high < 0) return;
  if (has_top && low > length) return;
  for (int i = 0; i < 2; i++) {
    if (t[i] < 0) {
      t[i] = 0;
      s[i] = s_at_parameter(f, 0);
    } else if (has_top && t[i] > length) {
      t[i] = length;
      s[i] = s_at_parameter(f, length);
    }
    add_crossing(out, 2, s[i], t[i]);
  }
}

}  // namespace

int intersect_dexel_cone_growing(const SolidPlacement* solid, double radius, double growth,
                                 double length, DexelLine line, DexelCrossings* out) {
  return intersect_frustum(solid, radius, growth, length, line, out);
}

int intersect_dexel_cone_shrinking(const SolidPlacement* solid, double radius, double growth,
                                   double length, DexelLine line, DexelCrossings* out) {
  return intersect_frustum(solid, radius, growth, length, line, out);
}

int intersect_dexel_cylinder(const SolidPlacement* solid, double radius, double length,
                             DexelLine line, DexelCrossings* out) {
  LineFrame f = make_frame(solid, line);
  out->count = 0;
  double a2 = radius * radius;
  if (is_parallel(f)) {
    if (f.rho2 < a2) {
      add_crossing(out, 2, f.bd, 0);
      add_crossing(out, 2, f.bd + length * f.ad, length);
    }
    return finish_pair(out);
  }
  if (is_perpendicular(f)) {
    if (std::fabs(f.ag2) == 1) {
      double t0 = -f.dg2 / f.ag2;
      if (t0 < 0 || t0 > length || !(std::fabs(f.dg1) < radius)) return 0;
      add_symmetric_pair(out, f, a2 - f.dg1 * f.dg1, t0);
    } else if (std::fabs(f.ag1) == 1) {
      double t0 = -f.dg1 / f.ag1;
      if (t0 < 0 || t0 > length || !(std::fabs(f.dg2) < radius)) return 0;
      add_symmetric_pair(out, f, a2 - f.dg2 * f.dg2, t0);
    } else {
      if (f.t0 < 0 || f.t0 > length) return 0;
      add_symmetric_pair(out, f, a2 - f.q, f.t0);
    }
    return finish_pair(out);
  }
  add_tilted_cylinder(out, f, radius, length, true);
  return finish_pair(out);
}

int intersect_dexel_shank_cylinder(const SolidPlacement* solid, double radius, double length,
                                   DexelLine line, DexelCrossings* out) {
  (void)length;
  LineFrame f = make_frame(solid, line);
  out->count = 0;
  double a2 = radius * radius;
  if (is_parallel(f)) {
    if (!(f.rho2 < a2)) return 0;
    if (f.ad > 0) {
      add_crossing(out, 2, f.bd, 0);
      add_crossing(out, 2, kShankFarEnd, kShankFarEnd);
    } else if (f.ad < 0) {
      add_crossing(out, 2, -kShankFarEnd, kShankFarEnd);
      add_crossing(out, 2, f.bd, 0);
    }
    return finish_pair(out);
  }
  if (is_perpendicular(f)) {
    if (f.ag1 == 0) {
      // Ag2 is then not 0: the axis is not parallel.
      double t = f.ag2 > 0 ? line.v - solid->base[1] : solid->base[1] - line.v;
      if (t < 0 || !(std::fabs(f.dg1) < radius)) return 0;
      add_symmetric_pair(out, f, a2 - f.dg1 * f.dg1, t);
    } else if (f.ag2 == 0) {
      double t = f.ag1 > 0 ? line.u - solid->base[0] : solid->base[0] - line.u;
      if (t < 0 || !(std::fabs(f.dg2) < radius)) return 0;
      add_symmetric_pair(out, f, a2 - f.dg2 * f.dg2, t);
    } else {
      if (f.t0 < 0) return 0;
      add_symmetric_pair(out, f, a2 - f.q, f.t0);
    }
    return finish_pair(out);
  }
  add_tilted_cylinder(out, f, radius, 0, false);
  return finish_pair(out);
}

int intersect_dexel_ellipsoid_cap(const SolidPlacement* solid, double radial, double axial,
                                  double cap_height, DexelLine line, DexelCrossings* out) {
  LineFrame f = make_frame(solid, line);
  out->count = 0;
  if (!(axial > 0)) return 0;
  double k = (radial / axial) * (radial / axial);
  if (is_perpendicular(f)) {
    if (f.t0 > cap_height) return 0;
    add_symmetric_pair(out, f, (2 * axial - f.t0) * f.t0 * k - f.q, f.t0);
    return finish_pair(out);
  }
  // M t^2 + 2 N t + H = 0: the line's squared distance from the axis equal to
  // (2b - t) t k, times Ad^2. With a parallel axis it is k t^2 - 2bk t + rho^2.
  double ad2 = f.ad * f.ad;
  double m = f.sideways + ad2 * k;
  double n = -f.t0 - ad2 * axial * k;
  double h = f.t0 * f.t0 + ad2 * f.rho2;
  double discriminant = n * n - h * m;
  if (!(discriminant > 0)) return 0;
  double root = std::sqrt(discriminant);
  double t1 = (-n - root) / m;
  double t2 = (root - n) / m;
  if ((t1 > cap_height && t2 > cap_height) || (t1 < 0 && t2 < 0)) return 0;
  add_crossing(out, 2, s_at_parameter(f, t1), t1);
  add_crossing(out, 2, s_at_parameter(f, t2), t2);
  finish_pair(out);
  if (out->t[0] > cap_height) {
    out->s[0] = out->s[1];
    out->t[0] = out->t[1];
  } else if (out->t[1] > cap_height) {
    out->s[1] = out->s[0];
    out->t[1] = out->t[0];
  }
  return out->count;
}

namespace {

// Tilted axis: the torus crossings from the quartic in w = s - B.d, with
// Q = X - C (C the tube centre circle's centre B + bA):
// (|Q|^2 + a^2 - b^2)^2 = 4 a^2 (|Q|^2 - (A.Q)^2).
void add_tilted_torus(DexelCrossings* out, const LineFrame& f, double a, double b) {
  double p[3] = {-f.dg1 - b * f.ag1, -f.dg2 - b * f.ag2, -b * f.ad};
  double p2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
  double ap = f.ag1 * p[0] + f.ag2 * p[1] + f.ad * p[2];
  double beta = 2 * p[2];
  double gamma = p2 + a * a - b * b;
  double four_a2 = 4 * a * a;
  double c3 = 2 * beta;
  double c2 = beta * beta + 2 * gamma - four_a2 * f.sideways;
  double c1 = 2 * beta * gamma - four_a2 * (beta - 2 * f.ad * ap);
  double c0 = gamma * gamma - four_a2 * (p2 - ap * ap);
  double roots[8];
  int root_count = solve_quartic(1, c3, c2, c1, c0, roots);
  for (int i = 0; i < root_count && i < 4; i++) {
    if (roots[2 * i + 1] != 0) continue;
    double w = roots[2 * i];
    double t = f.t0 + f.ad * w;
    if (t >= 0 && t <= 2 * b) add_crossing(out, 4, f.bd + w, t);
  }
}

void sort_crossings(DexelCrossings* out) {
  for (int i = 0; i + 1 < out->count; i++) {
    int lowest = i;
    for (int j = i + 1; j < out->count; j++) {
      if (out->s[j] < out->s[lowest]) lowest = j;
    }
    if (lowest != i) swap_crossings(out, i, lowest);
  }
}

}  // namespace

int intersect_dexel_torus(const SolidPlacement* solid, double ring_radius, double tube_radius,
                          DexelLine line, DexelCrossings* out) {
  LineFrame f = make_frame(solid, line);
  out->count = 0;
  double a = ring_radius;
  double b = tube_radius;
  if (!(b > 0)) return 0;
  if (is_perpendicular(f)) {
    if (f.t0 <= 0 || f.t0 >= 2 * b) return 0;
    double m = std::sqrt((2 * b - f.t0) * f.t0);
    add_symmetric_pair(out, f, (a + m) * (a + m) - f.q, f.t0);
    double inner = (a - m) * (a - m) - f.q;
    if (out->count == 2 && inner > 0) {
      double half = std::sqrt(inner);
      add_crossing(out, 4, f.bd - half, f.t0);
      add_crossing(out, 4, f.bd + half, f.t0);
    }
  } else if (is_parallel(f)) {
    double rho = std::sqrt(f.rho2);
    double fit = b * b - (a - rho) * (a - rho);
    if (fit <= 0) return 0;
    double t1 = b - std::sqrt(fit);
    double t2 = b + std::sqrt(fit);
    if ((t1 > 2 * b && t2 > 2 * b) || (t1 < 0 && t2 < 0)) return 0;
    add_crossing(out, 4, f.bd + t1 * f.ad, t1);
    add_crossing(out, 4, f.bd + t2 * f.ad, t2);
  } else {
    add_tilted_torus(out, f, a, b);
  }
  sort_crossings(out);
  if (out->count == 4 && out->s[2] == out->s[3]) out->count = 2;
  if (out->count == 2 && out->s[0] == out->s[1]) out->count = 0;
  return out->count;
}
