// The shape keywords of a tool table pot line: their values, derived fields,
// the CUTTER classification, the taper bound, tool names and the imported
// forms. Stateless; the imported mesh is changed through its own module.
#include "machine/tool_shapes.h"

#include <cmath>
#include <cstring>
#include <new>

#include "machine/imported_tool_mesh.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/number_scanners.h"
#include "platform/numbers.h"

namespace {

// Indexed by ShapeKeyword, so both lists must keep the same order. Matching is by prefix and the
// first hit wins: OVALR has to stand before OVAL, and IMPORT-TOOL before IMPORT, or the shorter
// word would take the longer one's lines.
constexpr const char* kShapeKeywordNames[kShapeKeywordCount] = {
    "CUTTER", "BALL", "FLAT", "BULL", "KEGAKI", "TAPERBALL", "VERTICAL",
    "OVALR", "OVAL", "T-THROW", "SPHERE", "RADIUS", "IMPORT-TOOL", "IMPORT"};

// The start values of the imported forms.
constexpr float kImportedStartDiameter = 10.0f;
constexpr float kImportedStartLength = 10.0f;
constexpr double kTaperBallTolerance = 0.00001;

// The values of one keyword: the first after the keyword, the others after
// commas.
struct ValueScan {
  const char* line;
  // The one cursor that every read below moves on, so the calls must follow the order of the
  // values in the line.
  int32_t position;
  float first() {
    float value;
    scan_next_float(&position, line, &value);
    return value;
  }
  float next() {
    float value;
    scan_float_after_comma(&position, line, &value);
    return value;
  }
  // The ';' value of the value just read, or 0.
  float semicolon_value() {
    // Preset to 0 because the scan leaves the value alone when it finds no number after a ';'.
    float value = 0.0f;
    scan_number_after_semicolon(&position, line, &value);
    return value;
  }
};

// Both angles, the bottom centre diameter and the ring width to 0.
void clear_angles_and_ring(ToolShape* s) {
  s->bottom_angle = 0.0f;
  s->side_angle = 0.0f;
  s->bottom_centre_diameter = 0.0f;
  s->ring_width = 0.0f;
}

void clear_corner(ToolShape* s) {
  s->corner_radius = 0.0f;
  s->flat_radius = 0.0f;
  s->corner_height = 0.0f;
}

bool name_begins_with_kegaki(const ToolShape& s) { return s.named && starts_with_case_free(s.name.c_str(), "KEGAKI"); }

void read_cutter(ValueScan* v, ToolShape* s) {
  s->diameter = v->first();
  s->corner_radius = v->next();
  s->flat_radius = v->next();
  s->corner_height = v->next();
  s->bottom_angle = v->next();
  // The ';' value belongs to the angle just read, so it has to be fetched before next() moves past
  // the comma. With an angle of 0 it is ignored.
  s->bottom_centre_diameter = s->bottom_angle > 0.0f ? v->semicolon_value() : 0.0f;
  s->side_angle = v->next();
  s->taper_end_diameter = s->side_angle > 0.0f ? v->semicolon_value() : 0.0f;
  s->length = v->next();
  if (s->taper_end_diameter > 0.0f) {
    // Waits until the length is read, because the upper bound depends on it. An end diameter of 0
    // means none was given and is left at 0 rather than raised to the lower bound.
    s->taper_end_diameter = round_double_to_float(taper_tool_size(s->diameter, s->corner_radius, s->bottom_angle,
                                                                  s->side_angle, s->length, s->taper_end_diameter));
  }
  // Comes last, since the class is worked out from the diameter, radii, corner height and angles
  // set above.
  s->code = classify_cutter_shape(*s);
}

void read_bull(ValueScan* v, ToolShape* s) {
  s->diameter = v->first();
  s->corner_radius = v->next();
  s->length = v->next();
  const float r = s->corner_radius;
  if (r > 0.0f) {
    // A diameter of 20 with radius 3 gives a flat radius of 10 - 3 = 7 and a corner height of 3.
    s->code = kShapeBull, s->flat_radius = s->diameter / 2.0f - r, s->corner_height = r;
  } else if (r == 0.0f) {
    s->code = kShapeFlat, s->flat_radius = 0.0f, s->corner_height = 0.0f;
  } else {
    // A negative radius is kept as given, while its size becomes the corner height: -2 gives a
    // height of 2.
    s->code = kShapeOther, s->flat_radius = 0.0f, s->corner_height = -r;
  }
  clear_angles_and_ring(s);
}

void read_taper_ball(ValueScan* v, ToolShape* s) {
  // The line starts with the corner radius, not a diameter; the diameter is derived further down,
  // once the side angle is known.
  s->corner_radius = v->first();
  s->side_angle = v->next();
  s->taper_end_diameter = v->semicolon_value();
  s->length = v->next();
  s->flat_radius = 0.0f;
  s->corner_height = 0.0f;
  s->bottom_angle = 0.0f;
  s->bottom_centre_diameter = 0.0f;
  s->ring_width = 0.0f;
  // Has to precede the bound on the end diameter, which takes this diameter as input.
  s->diameter = round_double_to_float(taper_ball_diameter(s->corner_radius, s->side_angle));
  if (s->taper_end_diameter > 0.0f) {
    s->taper_end_diameter = round_double_to_float(
        taper_tool_size(s->diameter, s->corner_radius, 0.0, s->side_angle, s->length, s->taper_end_diameter));
  }
  s->code = kShapeTaperBall;
}

void read_t_slot(ValueScan* v, ToolShape* s) {
  s->diameter = v->first();
  s->taper_end_diameter = v->semicolon_value();
  s->thickness = v->next();
  s->corner_radius = v->next();
  s->second_corner_radius = v->next();
  s->neck_diameter = v->next();
  // Uses the thickness as given, before it is raised below. A thickness of 4 gives a length of 20
  // even if the corners then raise the thickness to 6.
  s->length = 5.0f * s->thickness;
  // An end diameter that differs from the main one makes the disc's side a taper, and such a disc
  // gets no corner radii.
  if (s->taper_end_diameter != 0.0f && s->taper_end_diameter != s->diameter) {
    s->corner_radius = 0.0f;
    s->second_corner_radius = 0.0f;
  }
  const float r = s->corner_radius, r2 = s->second_corner_radius;
  // The three checks raise the thickness until it holds both corners together and twice the larger
  // one. With a thickness of 4 and radii 3 and 1, the sum 4 fits, but twice 3 raises it to 6.
  if (s->thickness < r + r2) s->thickness = r + r2;
  if (s->thickness < 2.0f * r) s->thickness = 2.0f * r;
  if (s->thickness < 2.0f * r2) s->thickness = 2.0f * r2;
  clear_angles_and_ring(s);
  s->code = kShapeTSlot;
}

// The values and derived fields of the built-in shapes; the name follows.
void read_builtin_values(int keyword, ValueScan* v, ToolShape* s) {
  switch (keyword) {
    case kKeywordCutter: read_cutter(v, s); break;
    case kKeywordBall:
      s->diameter = v->first();
      s->length = v->next();
      // A ball is all corner: diameter 10 gives radius 5, height 5 and no flat part.
      s->corner_radius = s->diameter / 2.0f, s->flat_radius = 0.0f, s->corner_height = s->diameter / 2.0f;
      clear_angles_and_ring(s);
      s->code = kShapeBall;
      break;
    case kKeywordFlat:
    case kKeywordKegaki:
      s->diameter = v->first();
      s->length = v->next();
      clear_corner(s);
      clear_angles_and_ring(s);
      s->code = keyword == kKeywordFlat ? kShapeFlat : kShapeScribing;
      break;
    case kKeywordBull: read_bull(v, s); break;
    case kKeywordTaperBall: read_taper_ball(v, s); break;
    case kKeywordVertical:
      s->diameter = v->first();
      s->ring_width = v->next();
      s->length = v->next();
      clear_corner(s);
      // The angles are zeroed by hand because clear_angles_and_ring would also wipe the ring width
      // just read.
      s->bottom_angle = s->side_angle = s->bottom_centre_diameter = 0.0f;
      s->code = kShapeVertical;
      break;
    case kKeywordOvalR:
    case kKeywordOval:
      s->diameter = v->first();
      s->corner_height = v->next();
      s->flat_radius = v->next();
      // OVAL has no radius value, so its fourth number is the length. Reading a radius for it
      // would shift the length by one value.
      s->corner_radius = keyword == kKeywordOvalR ? v->next() : 0.0f;
      s->length = v->next();
      clear_angles_and_ring(s);
      s->code = kShapeOval;
      break;
    case kKeywordTThrow: read_t_slot(v, s); break;
    case kKeywordSphere:
      s->diameter = v->first();
      s->neck_diameter = v->next();
      s->length = 5.0f * s->diameter;
      s->code = kShapeSphere;
      break;
    case kKeywordRadius:
      s->diameter = v->first();
      s->corner_radius = v->next();
      s->corner_height = v->next();
      // Needs all three values first. Diameter 20 with radius 3 and height 3 gives a flat radius
      // of 10 - 6 = 4.
      s->flat_radius = round_double_to_float(ball_tool_depth_formula(s->diameter, s->corner_radius, s->corner_height));
      s->length = s->corner_radius;
      clear_angles_and_ring(s);
      s->code = kShapeRadius;
      break;
    default: break;
  }
}

void set_imported_start_values(ToolShape* s) {
  s->diameter = kImportedStartDiameter;
  s->length = kImportedStartLength;
  clear_corner(s);
  clear_angles_and_ring(s);
}

int read_dxf_profile_tool(ValueScan* v, ShapeReadTarget* target) {
  ToolShape* s = target->shape;
  // Set before anything can fail, so that a line without a name or with an unreadable file still
  // leaves a cutter with a usable diameter and length.
  set_imported_start_values(s);
  int named = scan_quoted_text(&v->position, v->line, s);
  if (named < 0) return -2;
  // A missing name is not an error for the caller: the start values stand and the shape code is
  // not touched.
  if (named == 0) return 1;
  std::vector<ToolProfileSegment> own_buffer;
  std::vector<ToolProfileSegment>* buffer = target->dxf_buffer ? target->dxf_buffer : &own_buffer;
  // A profile that cannot be read must not reuse the segments of an earlier
  // IMPORT-TOOL line of the same read.
  buffer->clear();
  double extent[2] = {0.0, 0.0};
  int code = read_dxf_tool_profile(s->name.c_str(), buffer, extent);
  if (code == -2) return -2;
  // Only a lack of memory is passed on as a failure. Any other bad result, or a profile without
  // segments, ends like a missing name.
  if (code != 1 || buffer->empty()) return 1;
  try {
    // Copied, not moved, so the pot owns its segments while the buffer stays with the read that
    // supplied it.
    s->profile = *buffer;
  } catch (const std::bad_alloc&) {
    return -2;
  }
  // Set only after the copy has succeeded, so this function never marks a shape as a DXF profile
  // without giving it segments.
  s->code = kShapeDxfProfile;
  s->segment_count = static_cast<int32_t>(s->profile.size());
  // Fills the part indices that profile_extents takes below, so it has to run first.
  order_profile_segments(&s->profile, &s->parts);
  ProfileSizes sizes;
  // The sizes start from the present values of the shape, length record and holder. Whatever
  // profile_extents leaves alone is then written back unchanged.
  sizes.diameter = s->diameter;
  sizes.corner_radius = s->corner_radius;
  sizes.length = s->length;
  // The comma joins both assignments under the one null check. The length record and the holder
  // are optional, and the write-back below repeats the same tests.
  if (target->length) sizes.shank_diameter = target->length->shank_diameter, sizes.gauge_length = target->length->length;
  if (target->arbor) sizes.arbor_diameter = target->arbor->diameter[0], sizes.arbor_height = target->arbor->height[0];
  profile_extents(s->profile, s->parts, &sizes);
  s->diameter = sizes.diameter;
  s->corner_radius = sizes.corner_radius;
  s->length = sizes.length;
  if (target->length) target->length->shank_diameter = sizes.shank_diameter, target->length->length = sizes.gauge_length;
  if (target->arbor) target->arbor->diameter[0] = sizes.arbor_diameter, target->arbor->height[0] = sizes.arbor_height;
  s->profile_extent[0] = extent[0];
  s->profile_extent[1] = extent[1];
  return 1;
}

int read_stl_mesh_tool(ValueScan* v, ShapeReadTarget* target) {
  ToolShape* s = target->shape;
  set_imported_start_values(s);
  // Code and flag are set before the file is opened, so the pot counts as an STL tool even when
  // its mesh cannot be read.
  s->code = kShapeStlMesh;
  target->stl_tool_read = 1;
  int named = scan_quoted_text(&v->position, v->line, s);
  if (named < 0) return -2;
  double offset[3];
  // The name scan has left the position on the closing quote, so the three offsets are looked for
  // behind the file name.
  scan_next_double(&v->position, v->line, &offset[0]);
  scan_double_after_comma(&v->position, v->line, &offset[1]);
  scan_double_after_comma(&v->position, v->line, &offset[2]);
  // The length is the mesh's height only when the mesh was read; an
  // unreadable file keeps the start length rather than the empty box's.
  float length = s->length;
  int code = load_imported_tool_mesh(named == 1 ? s->name : std::string(), offset, &length);
  if (code == kStlNoMemory) return -2;
  s->length = length;
  // Copied after the load, which was handed the same array, so the pot keeps the offset as the
  // load left it.
  for (int axis = 0; axis < 3; axis++) s->import_offset[axis] = offset[axis];
  return 1;
}

}  // namespace

// The conversion factor is rounded, so std::tan would give only nearly 1 at 45 degrees.
// taper_tool_size reaches exactly 45 whenever both its angles are 0.
double tan_degrees(double angle) { return angle == 45.0 ? 1.0 : std::tan(angle * kToolDegreesToRadians); }

int match_shape_keyword(const char* line, int32_t position, int32_t* length) {
  if (!line) return -1;
  position = clamp_position(line, position);
  for (int k = 0; k < kShapeKeywordCount; k++) {
    if (!starts_with_case_free(line + position, kShapeKeywordNames[k])) continue;
    if (length) *length = static_cast<int32_t>(std::strlen(kShapeKeywordNames[k]));
    return k;
  }
  return -1;
}

int read_shape_keyword(int keyword, const char* line, int32_t* position, ShapeReadTarget* target) {
  if (keyword < 0 || keyword >= kShapeKeywordCount || !line || !position || !target || !target->shape) return 0;
  int32_t start = clamp_position(line, *position);
  // The keyword is skipped by its length alone and not compared with the line again, so `keyword`
  // should come from match_shape_keyword at this position. The second clamp covers a line shorter
  // than the keyword.
  ValueScan v{line, clamp_position(line, start + static_cast<int32_t>(std::strlen(kShapeKeywordNames[keyword])))};
  int code = 1;
  if (keyword == kKeywordImportTool) {
    code = read_dxf_profile_tool(&v, target);
  } else if (keyword == kKeywordImport) {
    code = read_stl_mesh_tool(&v, target);
  } else {
    read_builtin_values(keyword, &v, target->shape);
    // The name is searched from where the last value stopped, so it must follow the numbers. The
    // imported forms scan their file name themselves.
    if (scan_quoted_text(&v.position, line, target->shape) < 0) code = -2;
    // A FLAT whose name begins with KEGAKI becomes a scribing tool. The test needs the name, so it
    // can only run after the scan above.
    if (keyword == kKeywordFlat && name_begins_with_kegaki(*target->shape)) target->shape->code = kShapeScribing;
  }
  *position = v.position;
  return code;
}

int scan_quoted_text(int32_t* position, const char* line, ToolShape* shape) {
  int32_t p = clamp_position(line, *position);
  const char* open = std::strchr(line + p, '"');
  // An opening quote without a partner is treated just like no quote at all.
  const char* close = open ? std::strchr(open + 1, '"') : nullptr;
  if (!close) {
    shape->named = 0;
    shape->name.clear();
    while (line[p] != '\0' && line[p] != ' ' && line[p] != '\t' && line[p] != '\n') p++;
    *position = p;
    return 0;
  }
  *position = static_cast<int32_t>(close - line);
  try {
    // Two quotes with nothing between them give an empty name with `named` still 1, so test the
    // flag and not the text to learn whether a name was given.
    shape->name.assign(open + 1, close);
  } catch (const std::bad_alloc&) {
    shape->named = 0;
    shape->name.clear();
    return -2;
  }
  shape->named = 1;
  return 1;
}

int scan_number_after_semicolon(int32_t* position, const char* line, float* value) {
  if (!position || !line || !value) return 0;
  int32_t p = clamp_position(line, *position);
  const char* semicolon = std::strchr(line + p, ';');
  if (!semicolon) return 0;
  char follower = semicolon[1];
  // The NUL test is needed because strchr also finds the terminator of the character set, so a ';'
  // at the end of the line would otherwise pass as the start of a number.
  if (follower == '\0' || !std::strchr(kNumberStartCharacters, follower)) return 0;
  const char* comma = std::strchr(line + p, ',');
  // A comma in front means the ';' belongs to a later value. In "10,5;3" a scan from the 10
  // returns 0, while one from the 5 stores 3.
  if (comma && comma < semicolon) return 0;
  int32_t number_position = static_cast<int32_t>(semicolon + 1 - line);
  scan_next_float(&number_position, line, value);
  *position = number_position;
  return 1;
}

double taper_tool_size(double D, double R, double bottom_angle, double side_angle, double length,
                       double diameter) {
  const double a = side_angle * kToolDegreesToRadians;
  const double r = D / 2.0;
  // With D 20, R 2, bottom angle 0 and side angle 30 this is 2 x (1 / 1.732 + 10), about 21.15. At
  // length 20 the upper bound is 2 x (11.55 + 10), about 43.09, so a given 15 becomes 21.15 and a
  // given 50 becomes 43.09.
  const double lower = 2.0 * (R * std::sin(a) / tan_degrees((side_angle + bottom_angle) / 2.0 + 45.0) + r);
  const double upper = 2.0 * ((length - tan_degrees(bottom_angle) * r) * tan_degrees(side_angle) + r);
  // The upper bound is applied last, so it wins when a short length puts it below the lower one.
  return std::fmin(std::fmax(diameter, lower), upper);
}

double ball_tool_depth_formula(double a, double b, double c) {
  // Both branches agree at b = c, where the root below is b itself. For a 20, b 5, c 2 the second
  // one gives 10 - 5 - sqrt(25 - 9) = 1.
  if (b <= c) return a / 2.0 - 2.0 * b;
  // The fmax keeps the root real: with a positive b, a negative c would make the difference of
  // squares negative.
  return a / 2.0 - b - std::sqrt(std::fmax(0.0, b * b - (b - c) * (b - c)));
}

double taper_ball_diameter(double R, double side_angle) {
  const double a = side_angle * kToolDegreesToRadians;
  // At angle 0 this is the plain ball diameter 2R. For R 5 and 30 degrees it shrinks to about
  // 5.7735.
  return 2.0 * R * (std::sin(a) * std::tan(a) - std::tan(a) + std::cos(a));
}

int32_t classify_cutter_shape(const ToolShape& s) {
  const bool no_angles = s.bottom_angle == 0.0f && s.side_angle == 0.0f;
  // Tested before the bull case, which a ball with a positive radius would also meet. The
  // comparison is exact: D 10 with R 5 is a ball, D 10 with R 4.999 a bull.
  if (s.diameter == 2.0f * s.corner_radius && no_angles) return kShapeBall;
  if (s.diameter > 0.0f && no_angles) {
    if (s.corner_radius == 0.0f) return kShapeFlat;
    if (s.corner_radius > 0.0f) return kShapeBull;
  }
  if (s.corner_radius > 0.0f && s.corner_height == s.corner_radius && s.flat_radius == 0.0f &&
      s.bottom_angle == 0.0f && s.side_angle > 0.0f) {
    double nominal = taper_ball_diameter(s.corner_radius, s.side_angle);
    // The diameter comes from the line as a rounded number, so an exact match cannot be expected.
    // For R 5 and 30 degrees, 5.7735 is close enough, while 5.773 is off by about 0.0005 and gives
    // the other code.
    return std::fabs(s.diameter - nominal) < kTaperBallTolerance ? kShapeTaperBall : kShapeOther;
  }
  return kShapeOther;
}
