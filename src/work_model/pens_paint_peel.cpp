// Paint and peel of the attribute bytes of a model's current level, and the
// AttributeSnapshot mark arrays. Keeps no state of its own.
#include "work_model/pens_paint_peel.h"

#include <array>
#include <cstring>
#include <new>

#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

// A change of one attribute byte; `pen` is the argument of peel_pen_colour.
using AttributeChange = uint8_t (*)(uint8_t attribute, int pen);

static uint8_t set_paint(uint8_t attribute, int) { return attribute | kPaintMark; }
static uint8_t clear_paint(uint8_t attribute, int) { return attribute & ~kPaintMark; }
static uint8_t clear_pen(uint8_t attribute, int) { return attribute & ~kPenMask; }
// Clears the pen bits only when the upper four bits equal `pen`: attribute 0x35 gives 3, so
// peeling pen 3 changes it and peeling pen 5 returns it as it was.
static uint8_t clear_pen_if(uint8_t attribute, int pen) {
  return (attribute >> 4) == pen ? (attribute & ~kPenMask) : attribute;
}

// Applies `change` to every attribute byte of the Z, X and Y family of the
// current level, dexel by dexel.
static int change_attributes(WorkModel* model, AttributeChange change, int pen) {
  // A model without a grid is left alone and reported as 0.
  if (model->nx == 0) return 0;
  // One buffer serves every dexel, sized for the longest boundary list so that long dexels fit as
  // well.
  std::array<uint8_t, kMaxDexelBoundaries> attributes;
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int family : order) {
    DexelFamily* dexels = current_family(model, family);
    for (int64_t d = 0; d < dexels->dexel_count; d++) {
      int32_t n = get_dexel_attributes(*dexels, d, attributes.data());
      if (n <= 0) continue;
      for (int32_t i = 0; i < n; i++) attributes[i] = change(attributes[i], pen);
      put_dexel_attributes(dexels, d, attributes.data());
    }
  }
  // Returns 1 even when no byte changed, for example when every dexel is empty.
  return 1;
}

// The pen argument 0 is a filler here, since set_paint ignores it.
int paint_whole_work(WorkModel* model) { return change_attributes(model, set_paint, 0); }

int peel_paint(WorkModel* model) { return change_attributes(model, clear_paint, 0); }

int peel_all_pens(WorkModel* model) { return change_attributes(model, clear_pen, 0); }

int peel_pen_colour(WorkModel* model, int pen) {
  // Pen 0 is refused, as are numbers that four bits cannot hold; the result is then 0, the same as
  // for a model without a grid.
  if (pen < 1 || pen > 15) return 0;
  return change_attributes(model, clear_pen_if, pen);
}

// ---------------------------------------------------------------------------
// Attribute snapshots

static SnapshotFamily* snapshot_family(AttributeSnapshot* snapshot, int family) {
  if (family == kFamilyX) return &snapshot->x;
  if (family == kFamilyY) return &snapshot->y;
  return &snapshot->z;
}

static const SnapshotFamily* snapshot_family(const AttributeSnapshot& snapshot, int family) {
  if (family == kFamilyX) return &snapshot.x;
  if (family == kFamilyY) return &snapshot.y;
  return &snapshot.z;
}

// Leaves the family without slots, so matches_model rejects it until it is allocated again.
static void release_family(SnapshotFamily* marks) {
  marks->heap_marks.clear();
  marks->slots.reset();
  marks->counts.reset();
  marks->capacity = 0;
  marks->dexel_count = 0;
}

void free_attribute_snapshot(AttributeSnapshot* snapshot) {
  release_family(&snapshot->z);
  release_family(&snapshot->x);
  release_family(&snapshot->y);
  snapshot->cleared = 0;
}

// Slots lie end to end, `capacity` bytes each: with capacity 16, dexel 3 starts at byte 48. Both
// factors are widened first, so the product is formed in 64 bits.
static uint64_t slot_start(const SnapshotFamily& marks, int64_t d) {
  return static_cast<uint64_t>(d) * static_cast<uint64_t>(marks.capacity);
}

// Sizes the slots and counts to the model's current level. Since `cleared` stays 0, reads and
// writes of marks give -1 until clear_attribute_snapshot has run.
int allocate_attribute_snapshot(AttributeSnapshot* snapshot, const WorkModel& model) {
  free_attribute_snapshot(snapshot);
  if (model.nx == 0) return -1;
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int k = 0; k < 3; k++) {
    const DexelFamily& dexels = *current_family(model, order[k]);
    SnapshotFamily* marks = snapshot_family(snapshot, order[k]);
    uint64_t n = static_cast<uint64_t>(dexels.dexel_count);
    // A long dexel's slot must hold the index of its array.
    bool usable = dexels.capacity >= static_cast<int32_t>(sizeof(int64_t));
    if (!usable || !marks->slots.allocate(n * static_cast<uint64_t>(dexels.capacity)) ||
        !marks->counts.allocate(n)) {
      free_attribute_snapshot(snapshot);
      // The code tells which family failed: -1 for Z, -2 for X, -3 for Y. A model without a grid
      // also gives -1.
      return -(k + 1);
    }
    marks->capacity = dexels.capacity;
    marks->dexel_count = dexels.dexel_count;
  }
  return 1;
}

static bool matches_model(const SnapshotFamily& marks, const DexelFamily& dexels) {
  return marks.slots && marks.capacity == dexels.capacity && marks.dexel_count == dexels.dexel_count;
}

// Zeroes the marks of one family and records each dexel's present boundary count, which
// locate_marks later compares with the model.
static int clear_family(const DexelFamily& dexels, SnapshotFamily* marks) {
  if (marks->dexel_count > 0) std::memset(marks->slots.get(), 0, slot_start(*marks, marks->dexel_count));
  for (int64_t d = 0; d < dexels.dexel_count; d++) {
    int32_t n = dexels.counts[d];
    marks->counts[d] = n;
    // With capacity 16, a dexel of 16 boundaries keeps its marks in the slot, while one of 17 gets
    // an array of its own.
    if (n <= marks->capacity) continue;
    WorkArray<uint8_t> long_marks;
    if (!long_marks.allocate(static_cast<uint64_t>(n))) return -2;
    std::memset(long_marks.get(), 0, static_cast<uint64_t>(n));
    // Taken before the push, the size is the position that the new array will have.
    int64_t index = static_cast<int64_t>(marks->heap_marks.size());
    try {
      marks->heap_marks.push_back(std::move(long_marks));
    } catch (const std::bad_alloc&) {
      return -2;
    }
    // Copied bytewise because a slot need not be aligned for an int64_t: with capacity 10, dexel 1
    // starts at byte 10.
    std::memcpy(&marks->slots[slot_start(*marks, d)], &index, sizeof(index));
  }
  return 1;
}

int clear_attribute_snapshot(const WorkModel& model, AttributeSnapshot* snapshot) {
  // Stays 0 until all three families succeed, so a failure part way leaves a snapshot that
  // locate_marks refuses.
  snapshot->cleared = 0;
  if (model.nx == 0) return -1;
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  // All families are checked before any marks are touched.
  for (int family : order) {
    if (!matches_model(*snapshot_family(*snapshot, family), *current_family(model, family))) return -1;
  }
  // Arrays from an earlier clearing go first, so that the stored indices start again from 0.
  for (int family : order) snapshot_family(snapshot, family)->heap_marks.clear();
  for (int family : order) {
    int code = clear_family(*current_family(model, family), snapshot_family(snapshot, family));
    if (code != 1) {
      for (int f : order) snapshot_family(snapshot, f)->heap_marks.clear();
      return code;
    }
  }
  snapshot->cleared = 1;
  return 1;
}

// Where the marks of dexel `d` are, or null when the snapshot cannot answer
// for it; `*n` receives the count.
static uint8_t* locate_marks(const AttributeSnapshot& snapshot, const WorkModel& model, int family, int64_t d,
                             int32_t* n) {
  if (!snapshot.cleared || model.nx == 0) return nullptr;
  const SnapshotFamily& marks = *snapshot_family(snapshot, family);
  const DexelFamily& dexels = *current_family(model, family);
  if (!matches_model(marks, dexels) || d < 0 || d >= marks.dexel_count) return nullptr;
  *n = marks.counts[d];
  // A different count means the dexel's list has changed since the clearing, and the marks no
  // longer pair with its boundaries.
  if (dexels.counts[d] != *n) return nullptr;
  uint8_t* slot = &marks.slots[slot_start(marks, d)];
  if (*n <= marks.capacity) return slot;
  int64_t index;
  std::memcpy(&index, slot, sizeof(index));
  if (index < 0 || index >= static_cast<int64_t>(marks.heap_marks.size())) return nullptr;
  const WorkArray<uint8_t>& long_marks = marks.heap_marks[index];
  // The array must be exactly as long as the count, since the callers copy `n` bytes.
  if (long_marks.size() != static_cast<uint64_t>(*n)) return nullptr;
  return long_marks.get();
}

// Copies out one mark per boundary and returns their number, 0 for an empty dexel, or -1 when
// locate_marks finds no answer. `marks` needs room for the dexel's whole count, which may exceed
// the slot capacity.
int32_t get_snapshot_marks(const AttributeSnapshot& snapshot, const WorkModel& model, int family, int64_t d,
                           uint8_t* marks) {
  int32_t n = 0;
  uint8_t* from = locate_marks(snapshot, model, family, d, &n);
  if (!from) return -1;
  if (n > 0) std::memcpy(marks, from, static_cast<uint64_t>(n));
  return n > 0 ? n : 0;
}

// Overwrites all marks of the dexel at once, so `marks` must supply as many bytes as the recorded
// count. An empty dexel gives 0 and nothing is written.
int put_snapshot_marks(AttributeSnapshot* snapshot, const WorkModel& model, int family, int64_t d,
                       const uint8_t* marks) {
  int32_t n = 0;
  uint8_t* to = locate_marks(*snapshot, model, family, d, &n);
  if (!to) return -1;
  if (n <= 0) return 0;
  std::memcpy(to, marks, static_cast<uint64_t>(n));
  return 1;
}
