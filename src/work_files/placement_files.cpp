// Placement check, the turn onto the rotary tables and the two matrix files.
#include "work_files/placement_files.h"

#include <cmath>
#include <string>

#include "platform/atomic_file.h"
#include "platform/line_reader.h"
#include "platform/numbers.h"
#include "work_files/work_file_records.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

// Checks, turns, reads and writes a work's placement: three rotation columns in m[0] to m[8] and
// the translation in m[9] to m[11]. Turning changes the placement in place, then renews the
// inverse rotation and negated translation derived from it. The file functions take their switches
// from g_work_file_settings, and reading does not check that the numbers form a rotation.
bool placement_is_rotation(const Transform3x4& placement) {
  // Comes first because a NaN would pass the tolerance test below: its comparison with > is false.
  for (double value : placement.m) {
    if (!std::isfinite(value)) return false;
  }
  const double* m = placement.m;
  for (int i = 0; i < 3; i++) {
    for (int j = i; j < 3; j++) {
      double dot = vec3_dot(m + 3 * i, m + 3 * j);
      double expected = i == j ? 1.0 : 0.0;
      if (std::fabs(dot - expected) > kRotationTolerance) return false;
    }
  }
  // Orthonormal columns can still mirror: X, Y and -Z pass the loop but give -1 here.
  double cross[3];
  vec3_cross(m, m + 3, cross);
  return std::fabs(vec3_dot(cross, m + 6) - 1.0) <= kRotationTolerance;
}

// Sine and cosine of sign x angle (degrees), exact at multiples of 90.
static void exact_sin_cos(double angle, int32_t sign, double* sine, double* cosine) {
  double a = sign < 0 ? -angle : angle;
  double quarters = a / 90.0;
  // The 1e15 bound keeps the cast to int64_t in range.
  if (std::isfinite(quarters) && quarters == std::floor(quarters) && std::fabs(quarters) < 1e15) {
    static const double kSin[4] = {0, 1, 0, -1};
    static const double kCos[4] = {1, 0, -1, 0};
    int64_t k = static_cast<int64_t>(quarters) % 4;
    // The remainder keeps the sign: -90 degrees gives -1, which becomes 3, so sine -1 and cosine
    // 0.
    if (k < 0) k += 4;
    *sine = kSin[k];
    *cosine = kCos[k];
    return;
  }
  double radians = a * 3.141592653589793 / 180.0;
  *sine = std::sin(radians);
  *cosine = std::cos(radians);
}

static void refresh_inverse(WorkModel* work) {
  invert_matrix3(work->placement.m, work->inverse_rotation);
  for (int i = 0; i < 3; i++) work->negated_translation[i] = -work->placement.m[9 + i];
}

int place_work_on_rotary_table(WorkModel* work, const RotaryTableState& table) {
  bool both = table.rotary_type == kRotaryTypeTable;
  if (!both && table.rotary_type != kRotaryTypeMix) return 0;
  // Tested before anything is written, so a refusal leaves the work as it was.
  if (!table.turn[1] || (both && !table.turn[0])) return -1;
  double s1, c1, s2, c2;
  exact_sin_cos(table.angle[0], table.direction[0], &s1, &c1);
  exact_sin_cos(table.angle[1], table.direction[1], &s2, &c2);
  double* m = work->placement.m;
  for (int column = 0; column < 3; column++) {
    // Axis 1 must turn before axis 2, since rotations do not commute; the translation below
    // follows the same order.
    if (both) table.turn[0](m + 3 * column, c1, s1, m + 3 * column);
    table.turn[1](m + 3 * column, c2, s2, m + 3 * column);
  }
  double* t = m + 9;
  if (both) {
    vec3_sub(t, table.centre[0], t);
    table.turn[0](t, c1, s1, t);
    // Centre 1 is still subtracted here, so centre 2 counts as an offset from centre 1.
    vec3_sub(t, table.centre[1], t);
    table.turn[1](t, c2, s2, t);
    vec3_add(t, table.centre[1], t);
    vec3_add(t, table.centre[0], t);
  } else {
    vec3_sub(t, table.centre[1], t);
    table.turn[1](t, c2, s2, t);
    vec3_add(t, table.centre[1], t);
  }
  refresh_inverse(work);
  return 1;
}

// Lines of the "STL MATRIX" file are read up to this many characters.
static constexpr int kMatrixLineChars = 63;

int read_stl_matrix_file(Transform3x4* placement) {
  const std::string& name = g_work_file_settings.stl_matrix_file;
  if (name.empty()) return 0;
  LineReader reader;
  if (open_line_reader(reader, name) != 1) return 0;
  char line[kMatrixLineChars + 1];
  for (int i = 0; i < 12; i++) {
    int n = read_line_piece(reader, line, kMatrixLineChars);
    if (n < 0) break;
    // A full piece without a newline means the line goes on; unless skipped, its tail would be
    // read as the next number.
    if (n == kMatrixLineChars && line[n - 1] != '\n') {
      // Cut at the limit: the rest of the line is passed over.
      char rest[kMatrixLineChars + 1];
      int m;
      do {
        m = read_line_piece(reader, rest, kMatrixLineChars);
      } while (m == kMatrixLineChars && rest[m - 1] != '\n');
    }
    placement->m[i] = parse_double_prefix(line, nullptr);
  }
  return 1;
}

int write_matrix_txt(const WorkModel& work, const char* path) {
  if (g_work_file_settings.check_matrix != 1) return 0;
  AtomicFileWriter writer;
  // The numbers reach the named file only at the commit, so a short write can still be abandoned.
  if (begin_atomic_write(writer, path ? path : kMatrixFileName) != 1) return kWorkSaveFailed;
  for (double value : work.placement.m) {
    std::string text = format_double(value, 6);
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), writer.file) != text.size()) {
      abandon_atomic_write(writer);
      return kWorkSaveFailed;
    }
  }
  return commit_atomic_write(writer) == 1 ? 1 : kWorkSaveFailed;
}
