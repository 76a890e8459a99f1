// The point list reader of G6.2 and G132 blocks. Stateless; it fills the
// current NURBS curve.
#include "nc/nc_nurbs_reader.h"

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_transforms.h"
#include "nc/nc_word_readers.h"

namespace {

// "FEEDRATE" modes that look the F number up in the F table.
constexpr int32_t kFeedIndirect = 1;
constexpr int32_t kFeedAuto1 = 2;
constexpr int32_t kFeedAuto2 = 3;

// What one line of the curve carries. Coordinates are by program letter
// (the controller's X, Y, Z letters), as written.
struct CurveRow {
  bool coordinate_given[3] = {};
  double coordinates[3] = {};
  bool weight_given = false;
  double weight = 1.0;
  bool knot_given = false;
  double knot = 0.0;
  bool order_given = false;
  int32_t order = kNurbsDefaultOrder;
  bool feed_given = false;
  double feed = 0.0;

  bool carries_point() const {
    return coordinate_given[0] || coordinate_given[1] || coordinate_given[2] || weight_given;
  }
};

bool is_letter(char c, char letter) { return letter != '\0' && letter != ' ' && c == letter; }

bool at_line_end(char c) { return c == '\0' || c == '\n'; }

// The characters of the value text at `position`, blanks not counted.
int32_t value_characters(const char* line, int32_t position) {
  int32_t end = nc_value_text_end(line, position);
  int32_t count = 0;
  for (int32_t k = position; k < end; k++) count += line[k] != ' ' && line[k] != '\t';
  return count;
}

// The F word: the number, or its F table entry by "FEEDRATE". Returns false
// when the number is outside the table (the word is then ignored).
bool read_feed(const char* line, int32_t* position, double* feed) {
  int32_t characters = value_characters(line, *position);
  double value = read_real_word(line, position);
  int32_t mode = g_controller_settings.feed_mode;
  bool from_table = mode == kFeedIndirect || (mode == kFeedAuto1 && characters == 1) ||
                    (mode == kFeedAuto2 && characters <= 2);
  if (from_table) {
    if (!(value >= 0.0 && value <= kMaxOffsetNumber)) return false;
    value = static_cast<double>(g_tool_offset_memory.f[static_cast<int32_t>(value)]);
  }
  *feed = value;
  return true;
}

// Scans one line from `position`; P and F count on the first line only.
// Comments in parentheses are passed over.
CurveRow scan_row(const char* line, int32_t position, bool first_row, char knot_letter) {
  CurveRow row;
  const char* letters = g_controller_settings.char_letters;
  while (!at_line_end(line[position])) {
    char c = line[position];
    if (c == '(') {
      while (!at_line_end(line[position]) && line[position] != ')') position++;
      if (line[position] == ')') position++;
      continue;
    }
    position++;
    bool coordinate = false;
    for (int k = 0; k < 3 && !coordinate; k++) {
      if (!is_letter(c, letters[k])) continue;
      row.coordinates[k] = read_coordinate_word(line, &position);
      row.coordinate_given[k] = true;
      coordinate = true;
    }
    if (coordinate) continue;
    if (c == knot_letter) {
      row.knot = read_real_word(line, &position);
      row.knot_given = true;
    } else if (c == 'R') {
      row.weight = read_real_word(line, &position);
      row.weight_given = true;
    } else if (first_row && c == 'P') {
      int32_t at = position;
      row.order = read_int_word(line, &at);
      row.order_given = true;
      position = nc_value_text_end(line, position);
    } else if (first_row && c == 'F') {
      row.feed_given = read_feed(line, &position, &row.feed);
    }
  }
  return row;
}

// The internal axis that carries program letter k (the machine axis
// triple; identity when it is not a permutation of 0 to 2).
void letter_axes(int32_t* axes) {
  const int32_t* triple = g_nc_modal_state.machine_axis_triple;
  bool seen[3] = {};
  bool valid = true;
  for (int k = 0; k < 3; k++) {
    if (triple[k] < 0 || triple[k] > 2 || seen[triple[k]]) valid = false;
    else seen[triple[k]] = true;
  }
  for (int k = 0; k < 3; k++) axes[k] = valid ? triple[k] : k;
}

// A coordinate of program letter k on internal axis `axis`, as an ordinary
// coordinate word takes it.
double coordinate_value(double written, int k, int32_t axis) {
  NcModalState& m = g_nc_modal_state;
  bool g92 = block_has_g_code(92) != 0;
  double value = g_controller_settings.axis_reversed[k] ? -written : written;
  if (m.incremental_mode && !g92) value += m.last_commanded_position[axis];
  m.last_commanded_position[axis] = value;
  if (g_scaling_mirror_state.scaling_on && !g92) apply_scaling_to_axis(axis, &value);
  return value;
}

void store_point(const CurveRow& row, int32_t index, const int32_t* axes, double* previous) {
  NurbsBuffers& b = g_nurbs_buffers;
  for (int k = 0; k < 3; k++) {
    int32_t axis = axes[k];
    if (row.coordinate_given[k]) previous[axis] = coordinate_value(row.coordinates[k], k, axis);
    b.control_points[index][axis] = previous[axis];
  }
  b.weights[index] = row.weight_given ? row.weight : 1.0;
}

void fail_with_capacity_error() {
  NurbsBuffers& b = g_nurbs_buffers;
  b.point_count = 0;
  b.knot_count = 0;
  b.order = kNurbsDefaultOrder;
  set_nc_error(kNcErrorNurbsCapacity);
}

}  // namespace

void read_nc_point_list(const char* line, int32_t* position, char knot_letter) {
  if (allocate_nurbs_buffers() < 0) {
    set_nc_error(kNcErrorNurbsCapacity);
    return;
  }
  NurbsBuffers& b = g_nurbs_buffers;
  NcMove& move = g_nc_move;
  b.point_count = 0;
  b.knot_count = 0;
  b.order = kNurbsDefaultOrder;
  move.move_valid = 1;
  int32_t axes[3];
  letter_axes(axes);
  double previous[3] = {move.end[0], move.end[1], move.end[2]};
  const char* text = line;
  int32_t at = position ? *position : 0;
  if (!text || at < 0) return;
  bool points_ended = false;
  int32_t knots_wanted = 0;
  int32_t row_index = 0;
  double last_knot = 0.0;
  for (;;) {
    bool first = row_index == 0;
    CurveRow row = scan_row(text, at, first, knot_letter);
    if (first) {
      while (!at_line_end(text[at])) at++;
      if (position) *position = at;
      if (row.feed_given) {
        move.feed = row.feed;
        g_nc_modal_state.modal_feed = row.feed;
      }
      // The order is checked before it is stored: a refused order must not
      // outlive the block in the curve that a later element replays.
      if (row.order_given && (row.order < 1 || row.order > kNurbsMaxOrder)) {
        fail_with_capacity_error();
        return;
      }
      if (row.order_given) b.order = row.order;
    }
    if (!points_ended && !row.carries_point()) {
      points_ended = true;
      b.point_count = row_index;
      knots_wanted = row_index + b.order;
      if (knots_wanted > kNurbsMaxKnots) {
        fail_with_capacity_error();
        return;
      }
    }
    if (!points_ended) {
      if (row_index >= kNurbsMaxPoints) {
        fail_with_capacity_error();
        return;
      }
      store_point(row, row_index, axes, previous);
    }
    double knot = row.knot_given ? row.knot : last_knot;
    b.knots[row_index] = knot;
    last_knot = knot;
    row_index++;
    b.knot_count = row_index;
    if (points_ended && row_index == knots_wanted) break;
    if (read_nc_line() != 1 || g_nc_run_status.nc_error.load() > 0) break;
    text = g_nc_run_status.line;
    at = 0;
  }
  if (!points_ended) b.point_count = row_index;
  if (b.point_count == 0) return;
  for (int axis = 0; axis < 3; axis++) move.end[axis] = b.control_points[b.point_count - 1][axis];
}
