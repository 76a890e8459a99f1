// The .DME reader and writer.
#include "work_files/dme_file.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "work_files/placement_files.h"
#include "work_model/dexel_lists.h"
#include "work_model/grid_axes.h"
#include "work_model/work_extents.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

// Turns a byte stream into a work model and back, with a tag, a placement, the grid and then the
// dexels in family order Z, Y, X. read_dme_work runs the steps in stream order, because each one
// starts where the last stopped in the shared source, and the grid must be set up before dexels
// can be stored. Sizes are checked against the bytes left before memory is taken or lists are
// read. write_dme_work emits the same sequence, so a change to the layout on one side needs the
// same change on the other. Both sides pass one boundary buffer from dexel to dexel.
static const Transform3x4 kIdentityPlacement = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
// Where the box components start before the first dexel is read.
static constexpr double kDmeBoxStart = 99999999999.0;

int32_t dme_kind_of_bytes(const uint8_t* bytes, uint64_t size) {
  // The kind letter is the fifth byte, right after the four version characters, so "V1.0W" gives
  // the work kind.
  if (!bytes || size < 5) return kDmeKindNone;
  switch (bytes[4]) {
    case 'M': return kDmeKindMachine;
    case 'W': return kDmeKindWork;
    case 'N': return kDmeKindNeutral;
    default: return kDmeKindNone;
  }
}

int32_t read_dme_kind(const char* path) {
  ByteSource source;
  // A file that cannot be opened or is too short gives the same result as one without a letter, so
  // callers cannot tell these apart.
  if (open_byte_source_file(&source, path) != 1) return kDmeKindNone;
  uint8_t tag[5];
  if (!read_source_bytes(&source, tag, sizeof(tag))) return kDmeKindNone;
  return dme_kind_of_bytes(tag, sizeof(tag));
}

static bool tag_is_versioned(const uint8_t* tag) {
  // The kind letter plays no part here; only the four version characters count.
  return (tag[0] == 'V' || tag[0] == 'v') && tag[1] == '1' && tag[2] == '.' && tag[3] == '0';
}

// Reads the tag and the placement as `mode` says into *placement.
static int read_dme_placement(ByteSource* source, const DmeReadMode& mode, Transform3x4* placement) {
  uint8_t tag[kDmeTagSize];
  if (!read_source_bytes(source, tag, sizeof(tag))) return kWorkFileRefused;
  *placement = kIdentityPlacement;
  // With use_tag set and no version in the tag, no placement is read: the identity stays, and the
  // grid counts are taken from directly behind the tag bytes.
  bool tagged = !mode.use_tag || tag_is_versioned(tag);
  if (tagged && !read_le_doubles(source, placement->m, 12)) return kWorkFileRefused;
  if (mode.use_tag && tagged) clean_rotation_matrix(*placement, placement);
  if (!mode.use_tag && mode.in_work_coordinates && mode.frame) {
    const WorkCoordinateFrame& frame = *mode.frame;
    if (frame.rotated) {
      // Rotation comes before the origin shift, undoing choose_stored_placement, which subtracts
      // the origin and then rotates back. Without rotation, a stored x of 20 and an origin x of
      // 100 give 120.
      multiply_matrix3(placement->m, frame.rotation, placement->m);
      mat3_apply(frame.rotation, placement->m + 9, placement->m + 9);
    }
    vec3_add(placement->m + 9, frame.origin, placement->m + 9);
  }
  // Tested after the frame is applied, so the matrix that is judged is the one the model will get.
  return placement_is_rotation(*placement) ? 1 : kWorkFileRefused;
}

static int read_dme_grid(ByteSource* source, WorkModel* model) {
  int32_t counts[3];
  double pitch, origin[3];
  if (!read_le_int32s(source, counts, 3) || !read_le_double(source, &pitch) || !read_le_doubles(source, origin, 3)) {
    return kWorkFileRefused;
  }
  for (int axis = 0; axis < 3; axis++) {
    // At least two grid lines per axis also keeps the products below positive, which the unsigned
    // size test relies on.
    if (counts[axis] < 2 || !std::isfinite(origin[axis])) return kWorkFileRefused;
  }
  if (!work_file_pitch_allowed(pitch)) return kWorkFileRefused;
  // Widened before multiplying, since two 32-bit counts can overflow 32 bits but their product
  // fits in 64.
  int64_t z = static_cast<int64_t>(counts[0]) * counts[1];
  int64_t y = static_cast<int64_t>(counts[0]) * counts[2];
  int64_t x = static_cast<int64_t>(counts[1]) * counts[2];
  if (z > INT32_MAX || y > INT32_MAX || x > INT32_MAX) return kWorkFileRefused;
  // Even an empty dexel stores a 4-byte count. A 2 x 2 x 2 grid has 4 + 4 + 4 dexels and so needs
  // at least 48 more bytes; a tiny file claiming a huge grid is refused before allocation.
  if (4 * static_cast<uint64_t>(z + y + x) > bytes_remaining(*source)) return kWorkFileRefused;
  model->nx = counts[0];
  model->ny = counts[1];
  model->nz = counts[2];
  model->pitch = pitch;
  for (int axis = 0; axis < 3; axis++) model->origin[axis] = origin[axis];
  return 1;
}

static bool list_is_sound(const BoundaryBuffer& list) {
  for (int32_t i = 0; i < list.count; i++) {
    // Needed beside the order test, because comparisons with NaN are false and would let it
    // through. Equal neighbours are accepted.
    if (!std::isfinite(list.values[i])) return false;
    if (i > 0 && list.values[i] < list.values[i - 1]) return false;
  }
  return true;
}

// Drops the pairs wholly below `low` or above `high`, then moves the first
// and last value onto the limits they pass (their marks kept).
static void limit_to_grid(BoundaryBuffer* list, double low, double high) {
  int32_t kept = 0;
  // Compacts in place, as kept never runs ahead of i. With limits 0 and 10, the list -5 -2 -1 3 8
  // 12 loses its first pair and ends as 0 3 8 10. In an ascending list only the outermost values
  // can still pass a limit after the drop.
  for (int32_t i = 0; i + 1 < list->count; i += 2) {
    if (list->values[i + 1] < low || list->values[i] > high) continue;
    for (int32_t k = 0; k < 2; k++) {
      list->values[kept] = list->values[i + k];
      list->attributes[kept] = list->attributes[i + k];
      list->ids[kept] = list->ids[i + k];
      kept++;
    }
  }
  list->count = kept;
  if (kept == 0) return;
  if (list->values[0] < low) list->values[0] = low;
  if (list->values[kept - 1] > high) list->values[kept - 1] = high;
}

// Reads the dexels of one family and fills the box and side flags of that family's axis only.
// `dexels_after` is the number of dexels in the blocks still to come, used for the size test. A
// failure leaves the dexels stored so far in the model.
int read_dexel_block(ByteSource* source, WorkModel* model, int family, int64_t dexels_after,
                     BoundaryBuffer* buffer) {
  int axis = family;
  int32_t lines = grid_line_count(*model, axis);
  const double* grid = grid_line_coordinates(*model, axis);
  double low = grid[0], high = grid[lines - 1];
  model->box_max[axis] = -kDmeBoxStart;
  model->box_min[axis] = kDmeBoxStart;
  model->side_flags->side[2 * axis] = 0;
  model->side_flags->side[2 * axis + 1] = 0;
  DexelFamily* dexels = current_family(model, family);
  int64_t total = static_cast<int64_t>(grid_line_count(*model, family_axis_a(family))) *
                  grid_line_count(*model, family_axis_b(family));
  for (int64_t d = 0; d < total; d++) {
    uint64_t after = static_cast<uint64_t>(total - 1 - d + dexels_after);
    int32_t n;
    if (!read_le_int32(source, &n)) return kWorkFileRefused;
    // The upper limit must hold before the reads below, which fill the fixed buffer with n
    // entries; an odd count would leave a boundary without its partner.
    if (n < 0 || n > kMaxDexelBoundaries || n % 2 != 0) return kWorkFileRefused;
    // A boundary takes 13 bytes: 8 for the value, 1 for the attribute, 4 for the id. With n = 2
    // and 3 dexels to follow, 26 + 12 = 38 bytes must remain.
    if (13 * static_cast<uint64_t>(n) + 4 * after > bytes_remaining(*source)) return kWorkFileRefused;
    buffer->count = n;
    if (!read_le_doubles(source, buffer->values, n) || !read_source_bytes(source, buffer->attributes, n) ||
        !read_le_int32s(source, buffer->ids, n)) {
      return kWorkFileRefused;
    }
    if (!list_is_sound(*buffer)) return kWorkFileRefused;
    if (n > 0) {
      // Box and flags use the values as read, before limit_to_grid changes them. A flag becomes 1
      // once a non-empty dexel stops short of that end of the grid; empty dexels leave it alone.
      double first = buffer->values[0], last = buffer->values[n - 1];
      if (first < model->box_min[axis]) model->box_min[axis] = first;
      if (last > model->box_max[axis]) model->box_max[axis] = last;
      if (first > low) model->side_flags->side[2 * axis] = 1;
      if (last < high) model->side_flags->side[2 * axis + 1] = 1;
      limit_to_grid(buffer, low, high);
    }
    int code = store_dexel(dexels, d, buffer->values, buffer->attributes, buffer->ids, buffer->count);
    if (code != 1) return kWorkFileNoMemory;
  }
  return 1;
}

// On any code other than 1 the model may be partly filled, so the caller must not use it as a
// work.
int read_dme_work(ByteSource* source, WorkModel* model, const DmeReadMode& mode) {
  Transform3x4 placement;
  int code = read_dme_placement(source, mode, &placement);
  if (code != 1) return code;
  code = read_dme_grid(source, model);
  if (code != 1) return code;
  model->placement = placement;
  code = init_work_grid(model);
  if (code != 1) return code;
  code = allocate_work_model(model);
  if (code != 1) return code;
  std::unique_ptr<BoundaryBuffer> buffer;
  try {
    buffer = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kWorkFileNoMemory;
  }
  int64_t x = model->dexel_count[1], y = model->dexel_count[2];
  // The third argument shrinks block by block: Y and X dexels follow the Z block, X dexels follow
  // Y, and nothing follows X.
  code = read_dexel_block(source, model, kFamilyZ, y + x, buffer.get());
  if (code == 1) code = read_dexel_block(source, model, kFamilyY, x, buffer.get());
  if (code == 1) code = read_dexel_block(source, model, kFamilyX, 0, buffer.get());
  if (code != 1) return code;
  // Has to wait for the three blocks, as each supplies one axis of the box in grid coordinates and
  // the corners need them together.
  transform_work_box(*model, model->box_min, model->box_max);
  return 1;
}

void transform_work_box(const WorkModel& model, double* box_min, double* box_max) {
  double corners[8][3];
  make_box_corners(box_min, box_max, corners);
  double low[3] = {1e11, 1e11, 1e11}, high[3] = {-1e11, -1e11, -1e11};
  // Under rotation any corner may become an extreme, so the eight are compared. A box 0..2 by 0..1
  // turned 90 degrees counterclockwise about Z spans -1..0 by 0..2.
  for (auto& corner : corners) {
    double p[3];
    mat34_apply_point(&model.placement, corner, p);
    for (int axis = 0; axis < 3; axis++) {
      if (p[axis] < low[axis]) low[axis] = p[axis];
      if (p[axis] > high[axis]) high[axis] = p[axis];
    }
  }
  for (int axis = 0; axis < 3; axis++) {
    box_min[axis] = low[axis];
    box_max[axis] = high[axis];
  }
}

bool write_dexel_family(const WorkModel& model, int family, ByteSink* sink, BoundaryBuffer* buffer) {
  const DexelFamily* dexels = current_family(model, family);
  int64_t total = static_cast<int64_t>(grid_line_count(model, family_axis_a(family))) *
                  grid_line_count(model, family_axis_b(family));
  for (int64_t d = 0; d < total; d++) {
    load_dexel_into_buffer(*dexels, d, buffer);
    int32_t n = buffer->count;
    if (!write_le_int32(sink, n)) return false;
    // An empty dexel is its zero count alone, which is why the reader can budget 4 bytes for it.
    if (n <= 0) continue;
    if (!write_le_doubles(sink, buffer->values, n) || !write_sink_bytes(sink, buffer->attributes, n) ||
        !write_le_int32s(sink, buffer->ids, n)) {
      return false;
    }
  }
  return true;
}

// The tag and placement that `mode` stores.
static void choose_stored_placement(const WorkModel& model, const DmeWriteMode& mode, char* tag,
                                    Transform3x4* stored) {
  *stored = model.placement;
  std::memcpy(tag, "V1.0M       ", kDmeTagSize);
  // Without a frame the placement stays as the model has it, under the letter M.
  if (!mode.in_work_coordinates || !mode.frame) return;
  const WorkCoordinateFrame& frame = *mode.frame;
  bool at_zero = frame.origin[0] == 0 && frame.origin[1] == 0 && frame.origin[2] == 0;
  // With a zero origin and no rotation, work and machine coordinates coincide, so the placement
  // needs no conversion and the tag says neutral.
  if (at_zero && !frame.rotated) {
    tag[4] = 'N';
    return;
  }
  tag[4] = 'W';
  double* t = stored->m + 9;
  vec3_sub(t, frame.origin, t);
  if (frame.rotated) {
    multiply_matrix3(stored->m, frame.inverse_rotation, stored->m);
    mat3_apply(frame.inverse_rotation, t, t);
  }
}

int write_dme_work(const WorkModel& model, ByteSink* sink, const DmeWriteMode& mode) {
  std::unique_ptr<BoundaryBuffer> buffer;
  try {
    buffer = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kWorkFileNoMemory;
  }
  char tag[kDmeTagSize];
  Transform3x4 stored;
  choose_stored_placement(model, mode, tag, &stored);
  const int32_t counts[3] = {model.nx, model.ny, model.nz};
  // The chain stops at the first failed write, leaving a partial stream in the sink for the caller
  // to discard.
  bool ok = write_sink_bytes(sink, tag, kDmeTagSize) && write_le_doubles(sink, stored.m, 12) &&
            write_le_int32s(sink, counts, 3) && write_le_double(sink, model.pitch) &&
            write_le_doubles(sink, model.origin, 3) && write_dexel_family(model, kFamilyZ, sink, buffer.get()) &&
            write_dexel_family(model, kFamilyY, sink, buffer.get()) &&
            write_dexel_family(model, kFamilyX, sink, buffer.get());
  return ok ? 1 : kWorkSaveFailed;
}
