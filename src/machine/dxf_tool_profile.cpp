// The DXF tool profile: reading LINE and ARC entities with their linetypes,
// cleaning and chaining the outline, splitting it into parts and deriving
// the tool's sizes. Stateless.
#include "machine/dxf_tool_profile.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "machine/tool_file_reading.h"
#include "platform/line_reader.h"
#include "platform/numbers.h"

namespace {

// The buffers in read_group_pairs are one character longer than this, which leaves room for the
// terminating zero that value_text relies on.
constexpr int kDxfLineLimit = 255;
// Applied to x and y separately, so a gap of 0.0001 along both axes at once still joins two
// segments.
constexpr double kChainTolerance = 0.0001;
constexpr double kDegreesToRadians = 3.141592653589793 / 180.0;

// Zero elements stand for a continuous line: chain_segments accepts only such segments when it
// looks for the start of the outline.
struct LinetypeEntry {
  std::string name;
  int32_t elements = 0;
};

enum class DxfEntity { kNone, kLinetype, kLine, kArc };

// What the reader knows while it walks the group pairs.
struct DxfReadState {
  DxfEntity entity = DxfEntity::kNone;
  // Filled from group 2 inside LTYPE and from group 6 inside LINE and ARC; every group 0 clears
  // it, so a name never carries over to the next entity.
  std::string linetype_name;  // of the entry or entity in progress
  ToolProfileSegment segment;
  std::vector<LinetypeEntry> linetypes;
  std::vector<ToolProfileSegment> segments;
};

// The value line without its line end.
std::string value_text(const char* line) {
  size_t length = std::strlen(line);
  // With the line end left on, the exact comparisons in begin_entity would never match.
  if (length > 0 && line[length - 1] == '\n') length--;
  return std::string(line, length);
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool names_equal_case_free(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

// The lookup uses the entries read so far, so a linetype has to precede its segments in the file.
// The first match wins, and a name that is not in the list leaves 0 elements, which makes the
// segment count as continuous.
void set_line_kind(DxfReadState* state, ToolProfileSegment* segment) {
  segment->linetype_index = 0;
  segment->linetype_elements = 0;
  for (size_t i = 0; i < state->linetypes.size(); i++) {
    if (names_equal_case_free(state->linetypes[i].name, state->linetype_name)) {
      segment->linetype_index = static_cast<int32_t>(i);
      segment->linetype_elements = state->linetypes[i].elements;
      return;
    }
  }
}

// Each group 0 discards whatever entity was still incomplete. An entity other than these three
// sets kNone, so its groups are skipped up to the next group 0.
void begin_entity(DxfReadState* state, const std::string& value) {
  state->entity = DxfEntity::kNone;
  if (value == "LTYPE") state->entity = DxfEntity::kLinetype;
  if (value == "LINE") state->entity = DxfEntity::kLine;
  if (value == "ARC") state->entity = DxfEntity::kArc;
  state->linetype_name.clear();
  state->segment = ToolProfileSegment{};
}

// Going through float removes tiny differences between coordinates that should be equal, which
// matters because drop_axis_lines compares x values with ==.
double to_float_precision(double value) { return static_cast<double>(round_double_to_float(value)); }

// Runs on the group that completes an entity (21 for a line, 51 for an arc). Linetype and colour
// must have arrived by then, since setting kNone makes the reader ignore the entity's remaining
// groups.
void finish_segment(DxfReadState* state) {
  ToolProfileSegment& s = state->segment;
  set_line_kind(state, &s);
  s.chain_index = -1;
  state->segments.push_back(s);
  state->entity = DxfEntity::kNone;
}

void read_linetype_group(DxfReadState* state, int group, const std::string& value) {
  // Cut to the same length as the group 6 names, so an overlong name still matches its entry.
  if (group == 2) state->linetype_name = value.substr(0, kMaxLinetypeNameLength);
  if (group != 73) return;
  // Entries past the limit are dropped; segments that name them are then treated like those with
  // an unknown linetype.
  if (static_cast<int>(state->linetypes.size()) < kMaxProfileLinetypes) {
    state->linetypes.push_back({state->linetype_name, parse_int_prefix(value.c_str(), nullptr)});
  }
  state->entity = DxfEntity::kNone;
}

void read_line_group(DxfReadState* state, int group, const std::string& value) {
  ToolProfileSegment& s = state->segment;
  double number = parse_double_prefix(value.c_str(), nullptr);
  switch (group) {
    case 6: state->linetype_name = value.substr(0, kMaxLinetypeNameLength); break;
    case 62: s.colour = parse_int_prefix(value.c_str(), nullptr); break;
    case 10: s.start_x = to_float_precision(number); break;
    case 20: s.start_y = to_float_precision(number); break;
    case 11: s.end_x = to_float_precision(number); break;
    case 21:
      s.end_y = to_float_precision(number);
      s.kind = kProfileLine;
      finish_segment(state);
      break;
    default: break;
  }
}

void read_arc_group(DxfReadState* state, int group, const std::string& value) {
  ToolProfileSegment& s = state->segment;
  double number = parse_double_prefix(value.c_str(), nullptr);
  switch (group) {
    case 6: state->linetype_name = value.substr(0, kMaxLinetypeNameLength); break;
    case 62: s.colour = parse_int_prefix(value.c_str(), nullptr); break;
    case 10: s.centre_x = number; break;
    case 20: s.centre_y = number; break;
    // Truncated to four decimals, not rounded: 2.99999 becomes 29999.9, then 29999, and is stored
    // as 2.9999.
    case 40: s.radius = std::trunc(number * 10000.0) / 10000.0; break;
    case 50: s.start_angle = snap_small_angle(number); break;
    case 51: {
      s.end_angle = snap_small_angle(number);
      // DXF arcs run counter-clockwise from start to end angle; only reverse_segment changes this
      // kind later. The end points are computed from the truncated radius: centre (0, 5), radius
      // 5, angles 270 to 0 give a start of (0, 0) and an end of (5, 5).
      s.kind = kProfileCounterClockwiseArc;
      double c, sn;
      angle_to_cos_sin(s.start_angle, &c, &sn);
      s.start_x = to_float_precision(s.centre_x + s.radius * c);
      s.start_y = to_float_precision(s.centre_y + s.radius * sn);
      angle_to_cos_sin(s.end_angle, &c, &sn);
      s.end_x = to_float_precision(s.centre_x + s.radius * c);
      s.end_y = to_float_precision(s.centre_y + s.radius * sn);
      finish_segment(state);
      break;
    }
    default: break;
  }
}

void read_group_pair(DxfReadState* state, int group, const std::string& value) {
  if (group == 0) {
    begin_entity(state, value);
    return;
  }
  switch (state->entity) {
    case DxfEntity::kLinetype: read_linetype_group(state, group, value); break;
    case DxfEntity::kLine: read_line_group(state, group, value); break;
    case DxfEntity::kArc: read_arc_group(state, group, value); break;
    case DxfEntity::kNone: break;
  }
}

void read_group_pairs(LineReader& reader, DxfReadState* state) {
  char code_line[kDxfLineLimit + 1];
  char value_line[kDxfLineLimit + 1];
  // Reading stops quietly at the segment limit or at the end of the file; a group code without its
  // value line is dropped.
  while (static_cast<int>(state->segments.size()) < kMaxProfileSegments) {
    if (read_cut_line(reader, code_line, kDxfLineLimit) < 0) return;
    if (read_cut_line(reader, value_line, kDxfLineLimit) < 0) return;
    read_group_pair(state, parse_int_prefix(code_line, nullptr), value_text(value_line));
  }
}

// Removes lines lying entirely on the smallest x, which are taken as the tool's axis. This has to
// come before move_to_origin: an axis line drawn below the tip would otherwise set the lowest y
// and shift the outline up.
void drop_axis_lines(std::vector<ToolProfileSegment>* segments) {
  if (segments->empty()) return;
  double min[2], max[2];
  profile_bounding_box(*segments, min, max);
  std::vector<ToolProfileSegment> kept;
  kept.reserve(segments->size());
  for (const ToolProfileSegment& s : *segments) {
    bool on_axis = s.kind == kProfileLine && s.start_x == min[0] && s.end_x == min[0];
    if (!on_axis) kept.push_back(s);
  }
  segments->swap(kept);
}

void move_to_origin(std::vector<ToolProfileSegment>* segments, double extent[2]) {
  extent[0] = 0.0;
  extent[1] = 0.0;
  // An empty list would give an inverted box, so the extent stays 0 by 0 instead.
  if (segments->empty()) return;
  double min[2], max[2];
  profile_bounding_box(*segments, min, max);
  for (ToolProfileSegment& s : *segments) {
    s.start_x -= min[0];
    s.start_y -= min[1];
    s.end_x -= min[0];
    s.end_y -= min[1];
    if (s.kind != kProfileLine) {
      s.centre_x -= min[0];
      s.centre_y -= min[1];
    }
  }
  profile_bounding_box(*segments, min, max);
  extent[0] = max[0];
  extent[1] = max[1];
}

bool near_point(double x, double y, double px, double py) {
  return std::fabs(x - px) <= kChainTolerance && std::fabs(y - py) <= kChainTolerance;
}

// Expects a segment as the reader made it, with any arc counter-clockwise. chain_segments keeps to
// this by moving each segment it turns into the finished front part, where it is not visited
// again.
void reverse_segment(ToolProfileSegment* s) {
  std::swap(s->start_x, s->end_x);
  std::swap(s->start_y, s->end_y);
  if (s->kind != kProfileLine) {
    std::swap(s->start_angle, s->end_angle);
    s->kind = kProfileClockwiseArc;
  }
}

// Chains the segments from the lowest continuous end point; the chained ones
// end up at the front in chain order and the rest are dropped.
void chain_segments(std::vector<ToolProfileSegment>* segments) {
  std::vector<ToolProfileSegment>& list = *segments;
  double x = 1e8, y = 1e8;
  for (const ToolProfileSegment& s : list) {
    if (s.linetype_elements != 0) continue;
    // A point replaces the current one only if neither coordinate is larger, so (1, 0) does not
    // displace (0, 2). If no segment is continuous, the start stays at 1e8, 1e8 and an outline
    // with no end point there comes out empty.
    if (s.start_x <= x && s.start_y <= y) x = s.start_x, y = s.start_y;
    if (s.end_x <= x && s.end_y <= y) x = s.end_x, y = s.end_y;
  }
  size_t position = 0;
  bool joined = true;
  // Entries before `position` are chained and the rest are candidates. From (0, 0) with the list
  // (5,0)-(5,10), (5,0)-(0,0), the first pass turns the second segment round and moves it to the
  // front; the next pass joins the other at (5, 0). The first gap ends the chain.
  while (joined && position < list.size()) {
    joined = false;
    for (size_t i = position; i < list.size(); i++) {
      bool at_start = near_point(list[i].start_x, list[i].start_y, x, y);
      if (!at_start && !near_point(list[i].end_x, list[i].end_y, x, y)) continue;
      if (!at_start) reverse_segment(&list[i]);
      std::swap(list[i], list[position]);
      list[position].chain_index = static_cast<int32_t>(position);
      x = list[position].end_x;
      y = list[position].end_y;
      position++;
      joined = true;
      break;
    }
  }
  list.resize(position);
}

struct LineKind {
  int32_t index;
  int32_t elements;
  int32_t colour;
};

LineKind line_kind(const ToolProfileSegment& s) { return {s.linetype_index, s.linetype_elements, s.colour}; }

bool same_kind(const LineKind& a, const LineKind& b) {
  return a.index == b.index && a.elements == b.elements && a.colour == b.colour;
}

// A part's line kind, or none.
struct PartKind {
  bool present = false;
  LineKind kind{};
  // Without the `present` test, an absent part's zeroed kind would match a continuous segment of
  // index 0 and colour 0.
  bool matches(const ToolProfileSegment& s) const { return present && same_kind(kind, line_kind(s)); }
};

// The walk only moves forward through these states, and kHolder can be entered only from kShank.
enum class WalkState { kNone, kCutting, kShank, kHolder };

}  // namespace

// Quarter turns give exact values because std::cos of 90 degrees in radians is a tiny non-zero
// number, which would move arc ends slightly off the lines they meet.
void angle_to_cos_sin(double angle, double* cos_out, double* sin_out) {
  double c, s;
  if (angle == 0.0 || angle == 360.0 || angle == -360.0) {
    c = 1.0, s = 0.0;
  } else if (angle == 90.0 || angle == -270.0) {
    c = 0.0, s = 1.0;
  } else if (angle == -90.0 || angle == 270.0) {
    c = 0.0, s = -1.0;
  } else if (angle == 180.0 || angle == -180.0) {
    c = -1.0, s = 0.0;
  } else {
    c = std::cos(angle * kDegreesToRadians);
    s = std::sin(angle * kDegreesToRadians);
  }
  *cos_out = c;
  *sin_out = s;
}

double snap_small_angle(double angle) { return std::fabs(angle) < 0.00001 ? 0.0 : angle; }

// Only end points count, so an arc bulging past its ends does not enlarge the box. An empty list
// returns min 1e9 and max -1e9.
void profile_bounding_box(const std::vector<ToolProfileSegment>& segments, double min[2], double max[2]) {
  min[0] = min[1] = 1e9;
  max[0] = max[1] = -1e9;
  for (const ToolProfileSegment& s : segments) {
    min[0] = std::fmin(min[0], std::fmin(s.start_x, s.end_x));
    min[1] = std::fmin(min[1], std::fmin(s.start_y, s.end_y));
    max[0] = std::fmax(max[0], std::fmax(s.start_x, s.end_x));
    max[1] = std::fmax(max[1], std::fmax(s.start_y, s.end_y));
  }
}

// Returns 1 on success, -1 for a null argument or a file that does not open, and -2 when memory
// runs out. The outputs are written only after the last step, so a failure leaves the caller's
// data as it was.
int read_dxf_tool_profile(const char* file_name, std::vector<ToolProfileSegment>* segments, double extent[2]) {
  if (!file_name || !segments || !extent) return -1;
  try {
    LineReader reader;
    if (open_line_reader(reader, file_name) < 0) {
      report_drive_letter_name(file_name);
      return -1;
    }
    DxfReadState state;
    state.segments.reserve(kMaxProfileSegments);
    read_group_pairs(reader, &state);
    close_line_reader(reader);
    drop_axis_lines(&state.segments);
    double moved_extent[2];
    // The extent is measured before chaining, so it includes segments that chain_segments then
    // drops.
    move_to_origin(&state.segments, moved_extent);
    chain_segments(&state.segments);
    segments->swap(state.segments);
    extent[0] = moved_extent[0];
    extent[1] = moved_extent[1];
    return 1;
  } catch (const std::bad_alloc&) {
    return -2;
  }
}

// Needs the chained order, because line kinds are numbered by first appearance along the outline
// and parts follow from what came before. Segments keep their places; only `part` is written.
void order_profile_segments(std::vector<ToolProfileSegment>* segments, ProfilePartIndices* indices) {
  std::vector<ToolProfileSegment>& list = *segments;
  *indices = ProfilePartIndices{};
  LineKind kinds[kMaxProfileLineKinds];
  int kind_count = 0;
  for (const ToolProfileSegment& s : list) {
    bool known = false;
    for (int k = 0; k < kind_count; k++) known = known || same_kind(kinds[k], line_kind(s));
    // Kinds beyond the limit are not recorded, and their segments keep kProfilePartNone.
    if (!known && kind_count < kMaxProfileLineKinds) kinds[kind_count++] = line_kind(s);
  }
  PartKind cutting, shank, holder;
  // Normally the first kind met is the cutting part. With exactly two kinds, a first one that is
  // not continuous and differs in element count is the shank instead: element counts 4 then 0 make
  // the second kind the cutting part.
  if (kind_count == 2 && kinds[0].elements != 0 && kinds[0].elements != kinds[1].elements) {
    cutting = {true, kinds[1]};
    shank = {true, kinds[0]};
  } else {
    if (kind_count > 0) cutting = {true, kinds[0]};
    if (kind_count > 1) shank = {true, kinds[1]};
    if (kind_count > 2) holder = {true, kinds[2]};
  }
  WalkState state = WalkState::kNone;
  const int count = static_cast<int>(list.size());
  for (int i = 0; i < count; i++) {
    ToolProfileSegment& s = list[i];
    s.part = kProfilePartNone;
    if (cutting.matches(s)) {
      if (state == WalkState::kNone || state == WalkState::kCutting) {
        s.part = kProfilePartCutting;
        if (indices->first_cutting < 0) indices->first_cutting = i;
        state = WalkState::kCutting;
        continue;
      }
      // The cutting kind can return above the shank. One such segment between two shank segments
      // belongs to the shank; otherwise it starts or continues the holder. For kinds C C S S C C,
      // first_shank becomes 2 and first_holder 4.
      bool between_shank = i > 0 && i < count - 1 && shank.matches(list[i - 1]) && shank.matches(list[i + 1]);
      if (between_shank) {
        s.part = kProfilePartShank;
        continue;
      }
      s.part = kProfilePartHolder;
      if (state == WalkState::kShank) {
        indices->first_holder = i;
        state = WalkState::kHolder;
      }
    } else if (shank.matches(s)) {
      // Shank lines met before any cutting segment, or after the holder has begun, keep
      // kProfilePartNone.
      if (state != WalkState::kCutting && state != WalkState::kShank) continue;
      s.part = kProfilePartShank;
      if (state == WalkState::kCutting && indices->first_shank < 0) indices->first_shank = i;
      state = WalkState::kShank;
    } else if (holder.matches(s)) {
      s.part = kProfilePartHolder;
      if (state == WalkState::kShank) {
        indices->first_holder = i;
        state = WalkState::kHolder;
      }
    }
  }
}

// Takes the indices from order_profile_segments and the chained list at the origin, where x is a
// radius and y a height. An empty list leaves *sizes untouched.
void profile_extents(const std::vector<ToolProfileSegment>& segments, const ProfilePartIndices& indices,
                     ProfileSizes* sizes) {
  const int count = static_cast<int>(segments.size());
  if (count == 0) return;
  // Cutting sizes come from the segments before the shank, or from the whole outline when there is
  // none.
  int range_end = indices.first_shank > 0 && indices.first_shank < count ? indices.first_shank : count;
  double largest_x = segments[0].end_x, largest_y = segments[0].end_y, corner = 0.0;
  bool arc_found = false;
  for (int i = 0; i < range_end; i++) {
    const ToolProfileSegment& s = segments[i];
    largest_x = std::fmax(largest_x, s.end_x);
    largest_y = std::fmax(largest_y, s.end_y);
    if (!arc_found && s.kind != kProfileLine) {
      // The first arc alone sets the corner radius, and its direction along the chain sets the
      // sign. A single arc from (0, 0) to (5, 5) about (0, 5) gives diameter 10, length 5 and
      // corner radius +5; a clockwise arc gives a negative one.
      corner = s.kind == kProfileCounterClockwiseArc ? s.radius : -s.radius;
      arc_found = true;
    }
  }
  sizes->diameter = round_double_to_float(2.0 * largest_x);
  sizes->length = round_double_to_float(largest_y);
  sizes->corner_radius = round_double_to_float(corner);

  const int holder = indices.first_holder;
  if (indices.first_shank < 0) {
    const ToolProfileSegment& last = segments[count - 1];
    sizes->shank_diameter = round_double_to_float(2.0 * std::fmax(last.start_x, last.end_x));
    sizes->gauge_length = round_double_to_float(last.end_y);
  } else if (holder >= 0 && holder < count && indices.first_shank < holder) {
    sizes->shank_diameter = round_double_to_float(2.0 * segments[holder].end_x);
    sizes->gauge_length = round_double_to_float(segments[holder].end_y);
  }

  sizes->arbor_diameter = 0.0f;
  sizes->arbor_height = 0.0f;
  if (holder > 0 && holder < count) {
    double holder_x = segments[holder].end_x, holder_y = segments[holder].end_y;
    // The height counts from the end of the first holder segment: if that lies at 60 and the
    // highest end point at 100, arbor_height is 40.
    for (int i = holder; i < count; i++) {
      holder_x = std::fmax(holder_x, segments[i].end_x);
      holder_y = std::fmax(holder_y, segments[i].end_y);
    }
    sizes->arbor_diameter = round_double_to_float(2.0 * holder_x);
    sizes->arbor_height = round_double_to_float(holder_y - segments[holder].end_y);
  }
}
