// Tool profiles drawn in DXF files: the profile segment record, the reader of
// LINE and ARC entities with the linetype table, the split of the chained
// outline into cutting part, shank and holder, and the sizes derived from
// the parts. Stateless: the caller owns the segment buffers.
#pragma once

#include <cstdint>
#include <vector>

// The most segments a profile holds.
inline constexpr int kMaxProfileSegments = 300;
// The most linetype table entries a file contributes, and the longest name.
inline constexpr int kMaxProfileLinetypes = 200;
inline constexpr int kMaxLinetypeNameLength = 63;
// The most distinct line kinds that decide the parts.
inline constexpr int kMaxProfileLineKinds = 20;

// Segment kinds.
inline constexpr int32_t kProfileLine = 1;
inline constexpr int32_t kProfileClockwiseArc = 2;
inline constexpr int32_t kProfileCounterClockwiseArc = 3;

// Parts of the profile.
inline constexpr int32_t kProfilePartNone = 0;
inline constexpr int32_t kProfilePartCutting = 1;
inline constexpr int32_t kProfilePartShank = 2;
inline constexpr int32_t kProfilePartHolder = 3;

// One segment of the right half of a tool's section: x is the radius, y the
// height. (linetype_index, linetype_elements, colour) is the segment's line
// kind.
struct ToolProfileSegment {
  int32_t kind = kProfileLine;
  int32_t linetype_index = 0;     // 0-based position of its linetype in the file's table; 0 when not found
  int32_t linetype_elements = 0;  // group 73 of that linetype; 0 for a continuous line
  int32_t colour = 0;             // group 62; 0 when absent
  double start_x = 0.0;
  double start_y = 0.0;
  double end_x = 0.0;
  double end_y = 0.0;
  double centre_x = 0.0;
  double centre_y = 0.0;
  double radius = 0.0;
  double start_angle = 0.0;  // degrees
  double end_angle = 0.0;
  int32_t chain_index = -1;  // -1 until chained, then the position in the chain
  int32_t part = kProfilePartNone;
};

// The first segment of each part, -1 when the part is absent.
struct ProfilePartIndices {
  int32_t first_cutting = -1;
  int32_t first_shank = -1;
  int32_t first_holder = -1;
};

// The sizes a profile gives its tool. The fields not set by
// profile_extents keep what the caller put in.
struct ProfileSizes {
  float diameter = 0.0f;
  float corner_radius = 0.0f;
  float length = 0.0f;
  float shank_diameter = 0.0f;
  float gauge_length = 0.0f;
  float arbor_diameter = 0.0f;  // first diameter and first height of the holder
  float arbor_height = 0.0f;
};

// Reads the profile drawn in the DXF file `file_name` (resolved as open_file
// does) into *segments: the LINE and ARC entities (at most 300) with their
// line kinds from the file's LTYPE entries, every line on the axis dropped,
// the rest moved so that the smallest x and y are 0, then chained from the
// lowest continuous end point upward; segments that do not join the chain
// are left out, and the chained ones stand in chain order. `extent` gets the
// largest x and y after the move (0, 0 for an empty profile). Lines longer
// than 255 characters are cut there; a group 0 ends any entity still open.
// Returns 1 with *segments holding the chain (possibly empty); -1 when the
// file cannot be opened, -2 when memory runs out (*segments and `extent` are
// then left as they were).
int read_dxf_tool_profile(const char* file_name, std::vector<ToolProfileSegment>* segments, double extent[2]);

// Sets the part of every segment of the chain `segments` by its line kind
// and writes the first segment of each part to *indices. Segments whose line
// kind is none of the parts' kinds get part 0. Never fails.
void order_profile_segments(std::vector<ToolProfileSegment>* segments, ProfilePartIndices* indices);

// Derives from the parts of the ordered chain `segments` the diameter, corner
// radius and length of the cutting part, the shank diameter and gauge length
// (only when the profile has no shank, or its shank comes before its holder)
// and the first holder diameter and height (0 without a holder) into *sizes.
// Never fails; an empty chain leaves *sizes as it was.
void profile_extents(const std::vector<ToolProfileSegment>& segments, const ProfilePartIndices& indices,
                     ProfileSizes* sizes);

// Writes the smallest (min) and largest (max) x and y over all start and end
// points, starting from 1e9 and -1e9. Never fails.
void profile_bounding_box(const std::vector<ToolProfileSegment>& segments, double min[2], double max[2]);

// Writes the cosine and sine of `angle` degrees: exactly (1, 0) at 0 and
// +-360, (0, 1) at 90 and -270, (0, -1) at -90 and 270, (-1, 0) at +-180;
// otherwise those of angle x 3.141592653589793 / 180. Never fails.
void angle_to_cos_sin(double angle, double* cos_out, double* sin_out);

// Returns 0 for an angle whose magnitude is below 0.00001, else the angle.
double snap_small_angle(double angle);
