// Cutter shapes: the shape record of a pot, its shape codes, the shape
// keywords of a tool table pot line with their values and derived fields,
// the classification of the general CUTTER keyword, the bound on a taper's
// end diameter, tool names, and the two imported forms (a DXF profile and an
// STL mesh). Stateless apart from the imported mesh (imported_tool_mesh.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/arbor_file.h"
#include "machine/dxf_tool_profile.h"
#include "machine/tool_pot_records.h"

// Shape codes.
inline constexpr int32_t kShapeOther = 0;  // a CUTTER that fits no class
inline constexpr int32_t kShapeBall = 1;
inline constexpr int32_t kShapeFlat = 2;
inline constexpr int32_t kShapeBull = 3;
inline constexpr int32_t kShapeTaperBall = 4;
inline constexpr int32_t kShapeVertical = 5;
inline constexpr int32_t kShapeOval = 6;
inline constexpr int32_t kShapeTSlot = 7;
inline constexpr int32_t kShapeSphere = 8;
inline constexpr int32_t kShapeRadius = 9;
inline constexpr int32_t kShapeScribing = 99;
inline constexpr int32_t kShapeDxfProfile = 990;
inline constexpr int32_t kShapeStlMesh = 999;

// Degrees to radians for the tool angles.
inline constexpr double kToolDegreesToRadians = 0.0174532925199433;

// One pot's cutter. The name and the profile belong to the record: copying
// it copies them.
struct ToolShape {
  int32_t defined = 0;  // the pot has a MAGAZINE line (or the temporary tool was set)
  int32_t code = kShapeOther;
  float diameter = 0.0f;                // D
  float corner_radius = 0.0f;           // R (ball: D/2); T-THROW first corner; RADIUS concave radius
  float second_corner_radius = 0.0f;    // R2 (T-THROW)
  float flat_radius = 0.0f;             // E: flat-bottom radius; OVAL, OVALR as given
  float corner_height = 0.0f;           // F
  float bottom_angle = 0.0f;            // degrees
  float bottom_centre_diameter = 0.0f;  // the ';' value after the bottom angle
  float side_angle = 0.0f;              // degrees
  float taper_end_diameter = 0.0f;      // the ';' value after the side angle; T-THROW: after D
  float ring_width = 0.0f;              // VERTICAL
  float thickness = 0.0f;               // T-THROW disc
  float neck_diameter = 0.0f;           // T-THROW, SPHERE
  float length = 0.0f;                  // cutting part
  int32_t segment_count = 0;            // DXF profile segments
  ProfilePartIndices parts;             // first cutting, shank and holder segment
  std::vector<ToolProfileSegment> profile;
  double profile_extent[2] = {};        // largest radius and height of the profile
  int32_t named = 0;                    // 1 when `name` holds the tool's name
  std::string name;                     // bytes as in the file; for the imported forms the file name
  double import_offset[3] = {};         // STL tool: the offset of this pot's IMPORT line, z lowered
};

// The shape keywords, in the order they are tried.
enum ShapeKeyword {
  kKeywordCutter, kKeywordBall, kKeywordFlat, kKeywordBull, kKeywordKegaki, kKeywordTaperBall,
  kKeywordVertical, kKeywordOvalR, kKeywordOval, kKeywordTThrow, kKeywordSphere, kKeywordRadius,
  kKeywordImportTool, kKeywordImport, kShapeKeywordCount
};

// Returns the first shape keyword that starts (case-free) at `position` of
// the NUL-terminated `line`, with its length in *length (may be null); -1
// when none does.
int match_shape_keyword(const char* line, int32_t position, int32_t* length);

// What a shape keyword writes: the pot's shape, and for the DXF profile also
// the pot's length record and holder. `dxf_buffer` is the read's buffer of
// profile segments (null: one of the call's own). IMPORT sets
// `stl_tool_read` to 1.
struct ShapeReadTarget {
  ToolShape* shape = nullptr;
  ToolLengthRecord* length = nullptr;
  ArborRecord* arbor = nullptr;
  std::vector<ToolProfileSegment>* dxf_buffer = nullptr;
  int32_t stl_tool_read = 0;
};

// Reads shape keyword `keyword`, which starts at *position of `line`, with
// its values (the first just after the keyword, the others after commas, a
// missing value reading 0) and the tool's name, sets the fields the keyword
// gives and derives the others; the imported forms read their file (a DXF
// profile through read_dxf_tool_profile, an STL mesh into the one imported
// mesh). Fields the keyword does not name keep their values.
// Returns 1 with *position where the scanning stopped; 0 for an unknown
// keyword (nothing changed); -2 when memory runs out (the shape keeps the
// numbers read, and its name or profile may be missing).
int read_shape_keyword(int keyword, const char* line, int32_t* position, ShapeReadTarget* target);

// Reads a tool name from *position: the text between the first double quote
// and the next one (possibly empty) replaces the shape's name, and *position
// moves onto the closing quote. Without both quotes the shape has no name and
// *position moves to the next blank or tab, or to the line end.
// Returns 1 when a name was read, 0 when the shape has no name, -2 when
// memory runs out (no name then).
int scan_quoted_text(int32_t* position, const char* line, ToolShape* shape);

// The ';' rule: from the value at *position, finds the first ';' at or after
// it; when a number-start character follows the ';' directly and no ','
// lies between *position and the ';', stores that number in *value and moves
// *position onto it.
// Returns 1 then; 0 otherwise (*value and *position unchanged).
int scan_number_after_semicolon(int32_t* position, const char* line, float* value);

// The bound of a taper's end diameter `diameter` (all lengths, angles in
// degrees): at least the diameter where the corner arc of radius R meets
// the side, 2 (R sin a / tan((a + b)/2 + 45 degrees) + D/2), at most the
// side cone's diameter at `length`, 2 ((length - tan(b) D/2) tan(a) + D/2);
// a tangent of exactly 45 degrees is 1. Returns the bounded diameter.
double taper_tool_size(double D, double R, double bottom_angle, double side_angle, double length,
                       double diameter);

// a/2 - 2b when b <= c, otherwise a/2 - b - sqrt(max(0, b^2 - (b - c)^2));
// with a = D, b = R, c = F the flat-bottom radius of a radius mill.
double ball_tool_depth_formula(double a, double b, double c);

// The diameter at the tip plane of a taper ball of corner radius R and side
// angle `side_angle` degrees: 2R (sin a tan a - tan a + cos a).
double taper_ball_diameter(double R, double side_angle);

// The shape code of a CUTTER with the shape's D, R, E, F and angles:
// 1 ball (D = 2R, no angles); with D > 0 and no angles, 2 flat (R = 0) or
// 3 bull (R > 0); 4 taper ball (R > 0, F = R, E = 0, no bottom angle, a side
// angle, D within 0.00001 of taper_ball_diameter); else 0.
int32_t classify_cutter_shape(const ToolShape& shape);

// The tangent of `angle` degrees, exactly 1 at 45.
double tan_degrees(double angle);
