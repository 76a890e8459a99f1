// The .DMF reader.
#include "work_files/dmf_height_map.h"

#include <cmath>
#include <new>
#include <vector>

#include "platform/numbers.h"
#include "work_files/work_file_records.h"
#include "work_model/dexel_lists.h"
#include "work_model/dexel_tidy.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

// The header fields that are used.
struct DmfHeader {
  // Read in one of two layouts by dmf_grid_origin, which picks the grid's x and y from it; no
  // other entry reaches the grid.
  double d[12];
  int32_t nx, ny;
  double pitch;
  double scale;       // 0: float32 heights; else int32 heights times scale
  int32_t level;      // 0 none, 1 attribute bytes, 2 or more also ids
  int32_t uniform;    // not 0: one height for all points
};

// The body as read: heights rounded to float32, ids of the upper boundaries
// and the base height.
struct DmfBody {
  std::vector<float> heights;
  std::vector<int32_t> ids;
  uint8_t attribute = 0;  // uniform files only
  double base = 0;        // as read (the product in double precision)
  double highest = -99999999999.0;
};

// Reads the fields in file order, the && chain stopping at the first short read. The sizes add up
// to the fixed header: 16 skipped, 96 for d, 12 for three integers, 24 for three doubles and 8 for
// two integers make 156 bytes, so the source then stands at the first height. The values in d are
// not checked here; set_up_dmf_grid tests the two it uses.
static int read_dmf_header(ByteSource* source, DmfHeader* header) {
  int32_t unused_int;
  double unused_double;
  bool ok = skip_source_bytes(source, 16) && read_le_doubles(source, header->d, 12) &&
            read_le_int32(source, &header->nx) && read_le_int32(source, &header->ny) &&
            read_le_int32(source, &unused_int) && read_le_double(source, &header->pitch) &&
            read_le_double(source, &unused_double) && read_le_double(source, &header->scale) &&
            read_le_int32(source, &header->level) && read_le_int32(source, &header->uniform);
  if (!ok) return kWorkFileRefused;
  if (header->nx < 2 || header->ny < 2 || header->level < 0) return kWorkFileRefused;
  if (!work_file_pitch_allowed(header->pitch) || !std::isfinite(header->scale)) return kWorkFileRefused;
  return 1;
}

// The match with the identity is exact. If d starts 1,0,0,0,1,0,0,0,1, the origin follows the nine
// values, at d[9] and d[10]. Otherwise d is taken as rows of four with the origin at the end of
// each row: 1,0,0,10,0,1,0,20 gives x 10 and y 20.
static void dmf_grid_origin(const DmfHeader& header, double* x, double* y) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool identity = true;
  for (int i = 0; i < 9; i++) identity = identity && header.d[i] == kIdentity[i];
  *x = identity ? header.d[9] : header.d[3];
  *y = identity ? header.d[10] : header.d[7];
}

// Reads one stored height or base: float32, or int32 times the scale.
static bool read_dmf_value(ByteSource* source, double scale, double* out) {
  if (scale == 0) {
    float value;
    if (!read_le_float(source, &value)) return false;
    *out = value;
  } else {
    int32_t value;
    if (!read_le_int32(source, &value)) return false;
    *out = static_cast<double>(value) * scale;
  }
  // The product of an int32 and a finite scale can still overflow, so the result is tested and not
  // only the scale.
  return std::isfinite(*out);
}

// The body holds all heights, then all attribute bytes, then all ids, then 8 unused bytes and the
// base. Each part must be read or skipped in full for the next one to be found.
static int read_dmf_body(ByteSource* source, const DmfHeader& header, DmfBody* body) {
  uint64_t points = header.uniform ? 1 : static_cast<uint64_t>(header.nx) * static_cast<uint64_t>(header.ny);
  // At level 0 a point takes 4 bytes, at level 1 it takes 5 and from level 2 on 9. The 12 added
  // below are the 8 skipped bytes and the 4-byte base at the end.
  uint64_t per_point = 4 + (header.level >= 1 ? 1 : 0) + (header.level >= 2 ? 4 : 0);
  if (points * per_point + 12 > bytes_remaining(*source)) return kWorkFileRefused;
  try {
    body->heights.resize(points);
    if (header.level >= 2) body->ids.resize(points);
  } catch (const std::bad_alloc&) {
    return kWorkFileNoMemory;
  }
  for (uint64_t i = 0; i < points; i++) {
    double value;
    if (!read_dmf_value(source, header.scale, &value)) return kWorkFileRefused;
    // A value can be finite as a double and still lie outside the float range, hence the second
    // test after rounding.
    float height = round_double_to_float(value);
    if (!std::isfinite(height)) return kWorkFileRefused;
    body->heights[i] = height;
    if (height > body->highest) body->highest = height;
  }
  // Only a uniform file's attribute byte is kept. Per-point bytes are passed over, and those
  // dexels get attribute 0 in fill_height_dexels.
  if (header.level >= 1) {
    if (header.uniform) {
      if (!read_source_bytes(source, &body->attribute, 1)) return kWorkFileRefused;
    } else if (!skip_source_bytes(source, points)) {
      return kWorkFileRefused;
    }
  }
  if (header.level >= 2 && !read_le_int32s(source, body->ids.data(), points)) return kWorkFileRefused;
  if (!skip_source_bytes(source, 8) || !read_dmf_value(source, header.scale, &body->base)) return kWorkFileRefused;
  // The base stays in double precision for the grid and the box, but fill_height_dexels stores it
  // rounded, so the rounded value must be finite too.
  if (!std::isfinite(round_double_to_float(body->base))) return kWorkFileRefused;
  return 1;
}

static int set_up_dmf_grid(WorkModel* model, const DmfHeader& header, const DmfBody& body) {
  double x, y;
  dmf_grid_origin(header, &x, &y);
  if (!std::isfinite(x) || !std::isfinite(y)) return kWorkFileRefused;
  // Enough Z lines to reach the highest point from the base: for heights up to 10, base 0 and
  // pitch 3, ceil(3.33) + 1 gives 5 lines, the last at 12. A flat map gives 1, which is raised to
  // 2 below.
  double cells = std::ceil((body.highest - body.base) / header.pitch) + 1;
  // Written as a negated comparison so that a NaN is refused as well; it also keeps the cast to
  // int32_t in range.
  if (!(cells < 1e9)) return kAllocZCounts;
  model->nx = header.nx;
  model->ny = header.ny;
  model->nz = cells < 2 ? 2 : static_cast<int32_t>(cells);
  model->pitch = header.pitch;
  model->origin[0] = x;
  model->origin[1] = y;
  model->origin[2] = body.base;
  int code = init_work_grid(model);
  if (code != 1) return code;
  return allocate_work_model(model);
}

// Gives each Z dexel the pair (base, height), d serving as the index of both the dexel and its
// height, or 0 for a uniform file. The lower boundary has attribute and id 0; only the upper one
// takes values from the file.
static int fill_height_dexels(WorkModel* model, const DmfHeader& header, const DmfBody& body) {
  // Rounded like the heights, so that the comparison of base and height at the end is between
  // values of the same precision.
  double base = round_double_to_float(body.base);
  DexelFamily* z_family = model->z_family;
  int64_t total = model->dexel_count[0];
  for (int64_t d = 0; d < total; d++) {
    int64_t point = header.uniform ? 0 : d;
    double values[2] = {base, body.heights[point]};
    uint8_t attributes[2] = {0, 0};
    int32_t ids[2] = {0, 0};
    if (header.uniform && header.level >= 1) attributes[1] = body.attribute;
    if (header.level >= 2) ids[1] = body.ids[point];
    store_dexel(z_family, d, values, attributes, ids, 2);  // inline: cannot fail
  }
  model->box_min[0] = model->origin[0];
  model->box_min[1] = model->origin[1];
  model->box_min[2] = body.base;
  model->box_max[0] = model->origin[0] + (model->nx - 1) * model->pitch;
  model->box_max[1] = model->origin[1] + (model->ny - 1) * model->pitch;
  model->box_max[2] = body.highest;
  // Must come before the loop below: the X and Y dexels are derived from the tops, and an emptied
  // Z dexel has no top left.
  int code = derive_dexels_from_height_map(model, 1);
  if (code == kTidyTooManyBoundaries) return kWorkFileRefused;
  if (code != 1) return kWorkFileNoMemory;
  double pair[2];
  for (int64_t d = 0; d < total; d++) {
    load_dexel_values(*z_family, d, pair);
    // A height below the base would leave a descending pair, so the dexel is emptied. A height
    // equal to the base keeps its pair.
    if (pair[0] > pair[1]) store_dexel(z_family, d, nullptr, nullptr, nullptr, 0);
  }
  const uint8_t flags[6] = {1, 1, 1, 1, 0, 1};
  for (int i = 0; i < 6; i++) model->side_flags->side[i] = flags[i];
  return 1;
}

int read_dmf_work(ByteSource* source, WorkModel* model, const Transform3x4& placement) {
  DmfHeader header;
  int code = read_dmf_header(source, &header);
  if (code != 1) return code;
  DmfBody body;
  code = read_dmf_body(source, header, &body);
  if (code != 1) return code;
  // The model is first touched here, after the whole file has been read and checked. A failure in
  // a later step leaves it partly filled for the caller to free.
  model->placement = placement;
  code = set_up_dmf_grid(model, header, body);
  if (code != 1) return code;
  return fill_height_dexels(model, header, body);
}
