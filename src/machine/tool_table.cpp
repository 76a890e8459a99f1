// The tool table: allocation, the reset before a read, the line rules of the
// tool table file, the pot content keywords and the final steps of a read.
// This file owns `g_tool_table` and `g_tool_layout`.
#include "machine/tool_table.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "host/alarm_position_snapshot.h"
#include "host/mesh_tool_buffers.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/imported_tool_mesh.h"
#include "machine/tool_file_reading.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_solid_model.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/number_scanners.h"
#include "platform/line_reader.h"
#include "platform/numbers.h"
#include "work_model/automatic_pitch.h"

// Reads the tool table file into per-pot records. A read resets the pots, takes the lines in file
// order, and then runs final steps that need every pot in place. The line loop keeps a current
// pot: lines before the first MAGAZINE line may set an arbor that later pots inherit, and lines
// after it add to that pot through a keyword scanner that can also be called for a single line.
// Order matters within a pot, since lengths and limits use the shape already stored. Running out
// of memory is noted in a shared context and reported at the end, so reading continues.
ToolTable g_tool_table;
ToolLayout g_tool_layout;

namespace {

constexpr int kToolTableLineLimit = 1023;
constexpr int kMagazineNumberPosition = 8;   // the pot number follows "MAGAZINE"
constexpr int kMagazineContentPosition = 10; // the pot content starts at the eleventh character
constexpr int kMaxPen = 15;
constexpr double kPercentAreaFactor = 3.1415927;

// The other keywords of the pot content, in the order they are tried.
enum PotKeyword {
  // The order decides the match, because keywords are compared as prefixes: LENGTH2A must come
  // before LENGTH2 and that before LENGTH, likewise ARBOR3 before ARBOR and LIMITS before LIMIT.
  kLength2A, kLength2, kLength3A, kLength3, kLength, kArbor3, kArbor2, kArbor, kAtl, kShift, kPen,
  kLimits, kLimit, kOptF, kLayout1, kNameEquals, kPotKeywordCount
};

// Indexed by PotKeyword, so both lists must keep the same order.
constexpr const char* kPotKeywordNames[kPotKeywordCount] = {
    "LENGTH2A", "LENGTH2", "LENGTH3A", "LENGTH3", "LENGTH", "ARBOR3", "ARBOR2", "ARBOR",
    "ATL",      "SHIFT",   "PEN",      "LIMITS",  "LIMIT",  "OPT-F",  "LAYOUT1", "NAME="};

// What one read shares between its lines.
struct TableReadContext {
  std::vector<ToolProfileSegment> dxf_buffer;
  int32_t stl_tool_read = 0;
  // Once set it stays set for the whole read, and turns the final result into -3.
  bool out_of_memory = false;
};

// Needs no word end after the keyword, so "PEN5" matches as "PEN". `length` is written only on a
// match.
int match_pot_keyword(const char* line, int32_t position, int32_t* length) {
  for (int k = 0; k < kPotKeywordCount; k++) {
    if (!starts_with_case_free(line + position, kPotKeywordNames[k])) continue;
    *length = static_cast<int32_t>(std::strlen(kPotKeywordNames[k]));
    return k;
  }
  return -1;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The position of the next letter or '(' at or after `position`, or of the
// line end.
int32_t next_letter(const char* line, int32_t position) {
  int32_t p = clamp_position(line, position);
  while (!is_line_end(line[p]) && !is_letter(line[p]) && line[p] != '(') p++;
  return p;
}

// The file name of an ATL entry: after blanks, tabs, '=' and full-width
// blanks, to the line end, without trailing blanks (which Windows drops).
std::string atl_file_name(const char* line, int32_t position) {
  int32_t p = clamp_position(line, position);
  while (true) {
    unsigned char c = static_cast<unsigned char>(line[p]);
    if (c == ' ' || c == '\t' || c == '=') {
      p++;
    } else if (c == 0x81 && static_cast<unsigned char>(line[p + 1]) == 0x40) {
      p += 2;  // Shift-JIS full-width blank
    } else if (c == 0xE3 && static_cast<unsigned char>(line[p + 1]) == 0x80 &&
               static_cast<unsigned char>(line[p + 2]) == 0x80) {
      p += 3;  // UTF-8 full-width blank
    } else {
      break;
    }
  }
  // Stops at `p`, so an entry of blanks alone gives an empty name. Building the string can throw,
  // which the callers catch.
  size_t end = std::strlen(line);
  while (end > static_cast<size_t>(p) && std::strchr(" \t\r\n", line[end - 1])) end--;
  return std::string(line + p, line + end);
}

// Scribing pots end up without a length kind or an arbor. The readers below therefore store their
// values but leave the kind alone, and finish_read settles both.
bool scribing(int32_t pot) { return g_tool_table.shapes[pot].code == kShapeScribing; }

// LENGTH2 and LENGTH3 carry values after semicolons, the first of which is read and discarded; the
// forms ending in A have commas only. Each scan moves `p` on, so the scans must stay in the order
// of the written values.
void read_length(int keyword, const char* line, int32_t* p, int32_t pot) {
  ToolLengthRecord& len = g_tool_table.lengths[pot];
  ToolShape& shape = g_tool_table.shapes[pot];
  scan_next_float(p, line, &len.length);
  // -1 marks a neck value that was not given, so a value from an earlier line of this pot does not
  // remain.
  len.neck_value = -1.0f;
  if (keyword == kLength) {
    scan_number_after_semicolon(p, line, &len.neck_value);
    if (!scribing(pot)) len.kind = kLengthPlain;
    return;
  }
  const bool with_neck = keyword == kLength2 || keyword == kLength3;
  if (with_neck) {
    float passed_over;
    scan_number_after_semicolon(p, line, &passed_over);
  }
  scan_float_after_comma(p, line, &len.a);
  if (with_neck) scan_number_after_semicolon(p, line, &len.neck_value);
  scan_float_after_comma(p, line, &len.b);
  const bool taper = keyword == kLength3 || keyword == kLength3A;
  if (taper) {
    scan_float_after_comma(p, line, &len.c);
    scan_float_after_comma(p, line, &len.d);
  }
  scan_float_after_comma(p, line, &len.shank_diameter);
  if (scribing(pot)) return;
  if (with_neck) {
    len.kind = taper ? kLengthTaperNeck : kLengthNeck;
    return;
  }
  // The A forms choose their kind by the shape code stored at this moment: four shapes keep a neck
  // that does not cut, the others get a cutting one. The order of shape and length keywords
  // therefore matters.
  const int32_t code = shape.code;
  const bool plain_kind = code == kShapeVertical || code == kShapeTSlot || code == kShapeSphere || code == kShapeRadius;
  if (taper) {
    len.kind = plain_kind ? kLengthTaperNeck : kLengthTaperNeckCut;
  } else {
    len.kind = plain_kind ? kLengthNeck : kLengthNeckCut;
    // The cutting length is raised to cover both neck lengths: a = 10 and b = 15 turn a length of
    // 20 into 25, while 30 stays.
    if (shape.length < len.a + len.b) shape.length = len.a + len.b;
  }
}

void read_pen(const char* line, int32_t* p, int32_t pot) {
  double value;
  scan_next_double(p, line, &value);
  int32_t pen = truncate_to_int32(value);
  // The fraction is cut off before the limits apply, so 2.9 gives pen 2, 0.5 gives 0 and 20 gives
  // 15.
  g_tool_table.pens[pot] = pen < 1 ? 0 : (pen > kMaxPen ? kMaxPen : pen);
}

// True when a '%' lies in [from, to) of `line` (to < 0: to the line's end).
bool percent_between(const char* line, int32_t from, int32_t to) {
  const char* percent = std::strchr(line + from, '%');
  return percent && (to < 0 || percent < line + to);
}

// The result -1 for no comma is also what percent_between takes as "to the line's end", so the two
// can be chained.
int32_t comma_after(const char* line, int32_t from) {
  const char* comma = std::strchr(line + from, ',');
  return comma ? static_cast<int32_t>(comma - line) : -1;
}

// A list follows the first value when a ',' comes after its number, blanks
// and '%' before anything else.
bool limit_list_follows(const char* line, int32_t position) {
  // Parses the number again only to learn its length; the caller's position does not move. In
  // "50%, 40" the scan passes "50" and '%' and finds the comma.
  int consumed = 0;
  parse_double_prefix(line + position, &consumed);
  int32_t p = position + consumed;
  while (line[p] == ' ' || line[p] == '\t' || line[p] == '%') p++;
  return line[p] == ',';
}

void read_limit(int keyword, const char* line, int32_t keyword_end, int32_t pot) {
  ToolFeedLimit& limit = g_tool_table.feed_limits[pot];
  const char after = char_at(line, keyword_end);
  const bool by_p = after == 'P' || after == 'p';
  if (keyword == kLimits) limit.mode = by_p ? kFeedLimitSP : kFeedLimitS;
  if (keyword == kLimit) limit.mode = by_p ? kFeedLimitP : kFeedLimit;
  int32_t p = keyword_end;
  float values[4];
  bool percent[4];
  scan_next_float(&p, line, &values[0]);
  if (!limit_list_follows(line, p)) {
    percent[0] = percent_between(line, p, -1);
    // A single value stands for all four limits and takes its percent mark along.
    for (int i = 1; i < 4; i++) values[i] = values[0], percent[i] = percent[0];
  } else {
    for (int i = 0; i < 4; i++) {
      if (i > 0) scan_float_after_comma(&p, line, &values[i]);
      // Looks for '%' only up to the next comma, so in "50%,30" the mark belongs to the first
      // value alone. The fourth value is searched to the line's end.
      percent[i] = percent_between(line, p, i < 3 ? comma_after(line, p) : -1);
    }
  }
  const double D = g_tool_table.shapes[pot].diameter;
  for (int i = 0; i < 4; i++) {
    double value = values[i];
    // Turns a percentage into that share of the circle area of the tool's diameter: D = 10 and 50
    // percent give 10 * 50 * 10 / 400 = 12.5, times pi about 39.27, half of 78.54. The diameter
    // must have been read before the limit.
    if (percent[i]) value = D * value * D / 400.0 * kPercentAreaFactor;
    limit.limits[i] = round_double_to_float(value);
  }
}

void read_opt_f(const char* line, int32_t keyword_end, int32_t pot) {
  ToolFeedOptimizeRecord& opt = g_tool_table.feed_optimize[pot];
  // Passes over one character after the keyword and takes the next as the letter; anything other
  // than V, U or D selects index 0.
  int32_t p = clamp_position(line, keyword_end + 1);
  const char letter = line[p];
  int index = 0;
  if (letter == 'V' || letter == 'v') index = 1;
  if (letter == 'U' || letter == 'u') index = 2;
  if (letter == 'D' || letter == 'd') index = 3;
  opt.present[index] = 1;
  scan_next_float(&p, line, &opt.values[index][0]);
  int pairs = 0;
  while (pairs < kMaxFeedOptimizePairs) {
    float first, second;
    scan_float_after_comma(&p, line, &first);
    // A zero in either place ends the list, and an incomplete pair is not stored. For 100, 5, 80,
    // 10, 60 the values become 100, 80, 60, the first members 5, 10, and the count 2.
    if (first == 0.0f) break;
    scan_float_after_comma(&p, line, &second);
    if (second == 0.0f) break;
    opt.first_members[index][pairs] = first;
    opt.values[index][pairs + 1] = second;
    pairs++;
  }
  opt.pair_count[index] = pairs;
}

void read_layout(const char* line, int32_t* p, int32_t pot) {
  double position[3];
  scan_next_double(p, line, &position[0]);
  scan_double_after_comma(p, line, &position[1]);
  scan_double_after_comma(p, line, &position[2]);
  ToolLayout& layout = g_tool_layout;
  // Tested after the scans, so `p` has passed the three values even when the line is ignored.
  if (pot >= kLayoutPotCount) {
    layout.ignored_lines++;
    return;
  }
  layout.flags[pot] = 1;
  for (int axis = 0; axis < 3; axis++) layout.positions[pot][axis] = position[axis];
  if (layout.count >= kMaxLayoutListEntries) {
    layout.ignored_lines++;
    return;
  }
  // The count is raised first, so entries stand at 1 to `count` and place 0 is not filled here.
  layout.list[++layout.count] = pot;
}

void read_pot_arbor_file(const char* line, int32_t position, int32_t pot, TableReadContext* context) {
  try {
    std::string name = atl_file_name(line, position);
    // Only -2 is handled here, as lack of memory; other results of the arbor reader do not change
    // the outcome of the read.
    if (read_arbor_definition_file(&name, &g_tool_table.arbors[pot]) == -2) context->out_of_memory = true;
  } catch (const std::bad_alloc&) {
    context->out_of_memory = true;
  }
}

// One keyword other than a shape, its values starting at *p. Returns false
// when the keyword ends the line.
bool read_pot_keyword(int keyword, const char* line, int32_t keyword_start, int32_t* p, int32_t pot,
                      TableReadContext* context) {
  ToolTable& table = g_tool_table;
  switch (keyword) {
    case kLength2A: case kLength2: case kLength3A: case kLength3: case kLength:
      read_length(keyword, line, p, pot);
      return true;
    case kArbor3: case kArbor2: case kArbor:
      *p = keyword_start;
      // The arbor reader needs the keyword itself to tell its forms apart, which is why the
      // position was set back to its start.
      read_arbor_line_form(line, p, &table.arbors[pot]);
      if (scribing(pot)) table.arbors[pot].defined = 0;
      return true;
    case kAtl:
      read_pot_arbor_file(line, *p, pot, context);
      // The file name runs to the line's end, so nothing after it can be another keyword.
      return false;
    case kShift: scan_next_float(p, line, &table.shifts[pot]); return true;
    case kPen: read_pen(line, p, pot); return true;
    // LIMIT, LIMITS and OPT-F get the position by value, so the scan for the next keyword resumes
    // directly behind the keyword and steps over their numbers.
    case kLimits: case kLimit: read_limit(keyword, line, *p, pot); return true;
    case kOptF: read_opt_f(line, *p, pot); return true;
    case kLayout1: read_layout(line, p, pot); return true;
    default: return false;  // "NAME=": the rest is a comment
  }
}

void read_content(const char* line, int32_t position, int32_t pot, TableReadContext* context) {
  int32_t p = clamp_position(line, position);
  skip_blanks_and_equals(&p, line);
  bool shape_found = false;
  while (!is_line_end(line[p])) {
    int32_t length = 0;
    // At most one shape is taken per call. Setting the flag also keeps the loop from matching the
    // same shape again if its reader did not move the position.
    if (!shape_found) {
      int shape_keyword = match_shape_keyword(line, p, &length);
      if (shape_keyword >= 0) {
        ShapeReadTarget target;
        target.shape = &g_tool_table.shapes[pot];
        target.length = &g_tool_table.lengths[pot];
        target.arbor = &g_tool_table.arbors[pot];
        target.dxf_buffer = &context->dxf_buffer;
        if (read_shape_keyword(shape_keyword, line, &p, &target) < 0) context->out_of_memory = true;
        if (target.stl_tool_read) context->stl_tool_read = 1;
        shape_found = true;
        p = next_letter(line, p);
        continue;
      }
    }
    int keyword = match_pot_keyword(line, p, &length);
    if (keyword < 0) {
      // Moves on a single character, so a keyword is also found in the middle of other text.
      p++;
      continue;
    }
    int32_t values = p + length;
    if (!read_pot_keyword(keyword, line, p, &values, pot, context)) return;
    // If the reader left the position at or before the keyword, the scan continues behind the
    // keyword, which guarantees progress.
    p = next_letter(line, values > p ? values : p + length);
  }
}

void reset_before_read() {
  ToolTable& table = g_tool_table;
  g_tool_layout = ToolLayout{};
  for (int32_t pot = 0; pot < table.pot_count; pot++) {
    table.shapes[pot] = ToolShape{};
    // Only the kind and the neck value of a length are reset, and only the presence marks of
    // OPT-F. The other numbers may be left from an earlier read and count only when the kind or
    // mark is set.
    table.lengths[pot].kind = kLengthNone;
    table.lengths[pot].neck_value = -1.0f;
    table.arbors[pot] = ArborRecord{};
    table.feed_limits[pot] = ToolFeedLimit{};
    table.shifts[pot] = 0.0f;
    table.pens[pot] = 0;
    for (int letter = 0; letter < kFeedOptimizeLetters; letter++) table.feed_optimize[pot].present[letter] = 0;
  }
  g_arbor_file_state.state = kArborFileNotRead;
  free_imported_tool_mesh();
  g_alarm_position_snapshot.pot.store(-1);
  table.highest_pot = kToolTableHighestPotAtReset;
  table.current_pot.store(1);
  table.initial_pot = 1;
}

void read_initial_pot_line(const char* line) {
  int32_t p = 1;
  double value;
  scan_next_double(&p, line, &value);
  // Written as a negated range so that a value that is not a number is refused too, and tested
  // before the cast. A refused value leaves the initial pot as it was; pot 0 is accepted.
  if (!(value >= 0.0 && value <= max_tool_pot())) return;
  int32_t pot = static_cast<int32_t>(value);
  g_tool_table.current_pot.store(pot);
  g_tool_table.initial_pot = pot;
}

void read_arbor_in_force(const char* line, TableReadContext* context) {
  if (starts_with_case_free(line, "ATL")) {
    try {
      // The name is kept in the shared state as well, and not just passed on, as it is for an ATL
      // entry inside a pot.
      g_arbor_file_state.file_name = atl_file_name(line, 3);
      if (read_arbor_definition_file(&g_arbor_file_state.file_name, &g_arbor_in_force) == -2) {
        context->out_of_memory = true;
      }
    } catch (const std::bad_alloc&) {
      context->out_of_memory = true;
    }
    return;
  }
  int32_t position = 0;
  read_arbor_line_form(line, &position, &g_arbor_in_force);
}

// Starts pot `pot` of a MAGAZINE line.
void begin_pot(int32_t pot) {
  ToolTable& table = g_tool_table;
  if (pot > table.highest_pot) table.highest_pot = pot;
  table.shapes[pot].defined = 1;
  table.lengths[pot].kind = kLengthNone;
  // The pot starts with a copy of the arbor in force, which an ARBOR or ATL entry of its own can
  // replace later. The shape and feed limits are not cleared here, so a second MAGAZINE line for
  // the same pot builds on the first.
  if (g_arbor_in_force.defined) {
    table.arbors[pot] = g_arbor_in_force;
  } else {
    table.arbors[pot].defined = 0;
  }
  table.shifts[pot] = 0.0f;
  table.pens[pot] = 0;
  for (int letter = 0; letter < kFeedOptimizeLetters; letter++) table.feed_optimize[pot].present[letter] = 0;
}

void read_lines(LineReader& reader, TableReadContext* context) {
  char line[kToolTableLineLimit + 1];
  int32_t pot = 0;  // the pot being read; 0 before the first MAGAZINE line
  while (read_cut_line(reader, line, kToolTableLineLimit) > 0) {
    if (line[0] == 'I') {
      read_initial_pot_line(line);
    } else if (line[0] == '#') {
      continue;
    } else if (pot == 0 && (starts_with_case_free(line, "ATL") || starts_with_case_free(line, "ARBOR"))) {
      read_arbor_in_force(line, context);
    } else if (starts_with_case_free(line, "MAGAZINE")) {
      int32_t number = parse_int_prefix(line + clamp_position(line, kMagazineNumberPosition), nullptr);
      // A pot number outside the table ends the reading of the whole file. Pots read so far stay,
      // and the number never reaches the per-pot vectors.
      if (number < 1 || number > max_tool_pot()) return;
      pot = number;
      begin_pot(pot);
      read_content(line, kMagazineContentPosition, pot, context);
    } else if (pot > 0) {
      read_content(line, 0, pot, context);
    }
  }
}

void apply_tool_base_point() {
  const int32_t setting = g_define_settings.tool_base_point;
  if (setting < kToolBasePointBallCenter || setting > kToolBasePointArborTop) return;
  ToolTable& table = g_tool_table;
  for (int32_t pot = 0; pot < table.pot_count; pot++) {
    if (table.lengths[pot].kind == kLengthNone) continue;
    const ToolShape& shape = table.shapes[pot];
    double added = 0.0;
    if (setting == kToolBasePointBallCenter) {
      if (shape.code == kShapeBall || shape.code == kShapeTaperBall) added = shape.corner_radius;
    } else if (setting == kToolBasePointFCenter) {
      // Selecting a pot replaces the current tool geometry, so finish_read must select the real
      // current pot after this loop.
      select_tool_geometry(pot, 0.0);
      added = g_current_tool_geometry.f_centre_height;
    } else if (setting == kToolBasePointLengthTop) {
      added = table.lengths[pot].length;
    } else {
      select_tool_geometry(pot, 0.0);
      // The gauge length comes from the tool solid, which is not built while the ring tables are
      // missing; finish_read therefore allocates them first.
      added = g_tool_solid_mesh.gauge_length;
    }
    // Added to the pot's own SHIFT value: a shift of 2 on a ball tool of corner radius 5 becomes 7
    // with the ball centre setting.
    table.shifts[pot] = round_double_to_float(table.shifts[pot] + added);
  }
}

void finish_read(TableReadContext* context) {
  ToolTable& table = g_tool_table;
  for (int32_t pot = 0; pot < table.pot_count; pot++) {
    // Must come before the next line, which takes the arbor from every pot without a length kind
    // and so from scribing pots too, even if the arbor was inherited.
    if (table.shapes[pot].code == kShapeScribing) table.lengths[pot].kind = kLengthNone;
    if (table.lengths[pot].kind == kLengthNone) table.arbors[pot].defined = 0;
  }
  if (allocate_tool_mesh_tables() < 0) context->out_of_memory = true;
  // A layout with a single entry is discarded, but the number of ignored lines is carried over
  // because the message at the end depends on it.
  if (g_tool_layout.count == 1) {
    const int32_t ignored = g_tool_layout.ignored_lines;
    g_tool_layout = ToolLayout{};
    g_tool_layout.ignored_lines = ignored;
  }
  apply_tool_base_point();
  const int32_t start_pot = g_startup_request.start_pot;
  // A start pot from the startup request overrides the one the file named, provided it lies in the
  // table; 0 or less means none.
  if (start_pot > 0 && start_pot <= max_tool_pot()) {
    table.current_pot.store(start_pot);
    table.initial_pot = start_pot;
  }
  select_tool_geometry(table.current_pot.load(), g_pitch_settings.work_pitch);
  g_tool_display_panel.view_mode.store(0);
  g_nccom_changed_tool_flag.store(0);
  if (context->stl_tool_read && g_work_exists_flag.load()) allocate_mesh_tool_dexel_buffers();
  std::vector<ToolProfileSegment>().swap(context->dxf_buffer);
  if (g_tool_layout.ignored_lines > 0) show_message(kLayoutLinesIgnoredText, kLayoutLinesIgnoredCaption);
}

template <typename T>
void release(std::vector<T>* v) {
  std::vector<T>().swap(*v);
}

}  // namespace

// Gives -1 while no table is allocated, so range checks against it refuse every pot.
int32_t max_tool_pot() { return g_tool_table.pot_count - 1; }

void free_tool_table() {
  ToolTable& table = g_tool_table;
  table.pot_count = 0;
  release(&table.used_flags);
  release(&table.shapes);
  release(&table.lengths);
  release(&table.arbors);
  release(&table.feed_optimize);
  release(&table.feed_limits);
  release(&table.shifts);
  release(&table.pens);
  free_imported_tool_mesh();
}

int alloc_tool_table() {
  free_tool_table();
  const int64_t max_magazine = g_define_settings.max_magazine < 0 ? 0 : g_define_settings.max_magazine;
  // Computed in 64 bits, because the highest setting plus the extra pot 0 would overflow 32 bits.
  // A setting of 24 gives 25 pots, numbered 0 to 24.
  if (max_magazine + 1 > INT32_MAX) return -1;
  const size_t pots = static_cast<size_t>(max_magazine + 1);
  ToolTable& table = g_tool_table;
  try {
    table.used_flags.assign(pots, 0);
    table.shapes.resize(pots);
    table.lengths.assign(pots, ToolLengthRecord{});
    table.arbors.assign(pots, ArborRecord{});
    table.feed_optimize.assign(pots, ToolFeedOptimizeRecord{});
    table.feed_limits.assign(pots, ToolFeedLimit{});
    table.shifts.assign(pots, 0.0f);
    table.pens.assign(pots, 0);
  } catch (const std::bad_alloc&) {
    free_tool_table();
    return -1;
  } catch (const std::length_error&) {
    free_tool_table();
    return -1;
  }
  // Set only after every vector has its size, so a failed allocation leaves the count at 0 and the
  // table empty.
  table.pot_count = static_cast<int32_t>(pots);
  return 1;
}

// Adds one line to a pot without the reset or the final steps of a full read. Returns 0 for a
// missing line or a pot outside the table, and -3 when memory ran out. `stl_tool_read` is only
// ever set to 1, so the caller must clear it beforehand.
int read_pot_content(const char* line, int32_t position, int32_t pot, int32_t* stl_tool_read) {
  if (!line || pot < 0 || pot > max_tool_pot()) return 0;
  TableReadContext context;
  read_content(line, position, pot, &context);
  if (stl_tool_read && context.stl_tool_read) *stl_tool_read = 1;
  return context.out_of_memory ? -3 : 1;
}

int read_tool_table() {
  ToolTable& table = g_tool_table;
  if (table.pot_count < 1) return -2;
  // Runs before the file is opened, so a missing file leaves the pots empty and not filled with
  // the previous tools.
  reset_before_read();
  query_file_write_time(g_file_names.tool_table, &table.file_time);
  LineReader reader;
  if (open_line_reader(reader, g_file_names.tool_table) < 0) {
    table.file_state = kToolTableMissing;
    report_drive_letter_name(g_file_names.tool_table);
    return -1;
  }
  table.file_state = kToolTableRead;
  // Without this, pots of a file that names no arbor would inherit the one from the previous read.
  g_arbor_in_force.defined = 0;
  TableReadContext context;
  try {
    // Reserving up front is not essential: a failure is noted for the result, and the lines are
    // read all the same.
    context.dxf_buffer.reserve(kMaxProfileSegments);
  } catch (const std::bad_alloc&) {
    context.out_of_memory = true;
  }
  read_lines(reader, &context);
  close_line_reader(reader);
  finish_read(&context);
  return context.out_of_memory ? -3 : 1;
}

void reset_tool_layout() {
  g_tool_layout = ToolLayout{};
}
