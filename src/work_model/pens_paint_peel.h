// The colour marks of a model's faces: painting and peeling the paint bit and
// the pen numbers of every boundary of the current level, and the mark array
// (AttributeSnapshot) that holds one byte per boundary of a model. The models
// belong to their callers; a snapshot belongs to whoever allocated it.
#pragma once

#include <cstdint>
#include <vector>

#include "work_model/work_arrays.h"

struct WorkModel;

// The paint bit and the pen bits of a BoundaryAttribute.
constexpr uint8_t kPaintMark = 0x01;
constexpr uint8_t kPenMask = 0xF0;

// Each of these changes only the attribute bytes of the current level of
// `model` (values, ids and counts stay). Each returns 1, or 0 when the model
// holds nothing.

// Sets the paint bit of every boundary.
int paint_whole_work(WorkModel* model);

// Clears the paint bit of every boundary.
int peel_paint(WorkModel* model);

// Clears the pen bits of every boundary; the low four bits stay.
int peel_all_pens(WorkModel* model);

// Clears the pen bits of every boundary whose pen, read as an unsigned number
// 0-15, is `pen`; other boundaries stay. Returns 1, or 0 when the model holds
// nothing or `pen` is not 1-15 (nothing changed).
int peel_pen_colour(WorkModel* model, int pen);

// The marks of one family: `capacity` bytes per dexel laid out like the
// model's attribute slots; a dexel whose count exceeds the capacity keeps its
// marks in one of `heap_marks`, whose index is in the first 8 bytes of its
// slot. `counts` keeps each dexel's boundary count at the last clear, so that
// a snapshot that no longer matches its model is refused rather than misread.
struct SnapshotFamily {
  int32_t capacity = 0;
  int32_t dexel_count = 0;
  WorkArray<uint8_t> slots;
  WorkArray<int32_t> counts;
  std::vector<WorkArray<uint8_t>> heap_marks;
};

// One mark byte per boundary of a model, for the Z, X and Y family. Usable for
// marks only after a successful clear_attribute_snapshot, and only while the
// model's dexel counts stay as they were then.
struct AttributeSnapshot {
  SnapshotFamily z, x, y;
  int32_t cleared = 0;  // 1 after a successful clear
};

// Allocates the Z, X and Y mark arrays of `snapshot` for `model`'s grid (the
// dexel count times the inline capacity bytes each, and the counts), with no
// marks kept yet. Whatever the snapshot held is released first.
// Returns 1, or -1, -2, -3 when the Z, X or Y arrays cannot be had (then the
// snapshot holds nothing).
int allocate_attribute_snapshot(AttributeSnapshot* snapshot, const WorkModel& model);

// Makes every mark of `snapshot` 0, one per boundary of `model`'s current
// level: inline for a dexel of at most the capacity, else in an array of its
// own; the counts are recorded. The model's own bytes are not copied.
// Returns 1; -1 when the snapshot was not allocated for this model's grid;
// -2 when an array of a long dexel cannot be had (then the snapshot keeps its
// arrays but holds no usable marks until a clear succeeds).
int clear_attribute_snapshot(const WorkModel& model, AttributeSnapshot* snapshot);

// Releases every array of `snapshot`, the long dexels' arrays included. Does
// not depend on the model's counts.
void free_attribute_snapshot(AttributeSnapshot* snapshot);

// Copies the marks of dexel `d` of `family` (0 X, 1 Y, 2 Z) to `marks` (room
// for its count) and returns their number; -1 when the snapshot is not
// cleared, `d` is out of range, or the dexel's count in `model` is no longer
// the one recorded (nothing copied).
int32_t get_snapshot_marks(const AttributeSnapshot& snapshot, const WorkModel& model, int family, int64_t d,
                           uint8_t* marks);

// Overwrites the marks of dexel `d` of `family` with `marks` (one per
// boundary). Returns 1, 0 for a dexel without boundaries, or -1 as above
// (nothing written).
int put_snapshot_marks(AttributeSnapshot* snapshot, const WorkModel& model, int family, int64_t d,
                       const uint8_t* marks);
