// The tidy after casting, the data matching, the derivation of families from
// heights and the basic model's grid. Working buffers follow the dexels'
// counts: no list longer than a dexel may hold is ever copied.
#include "work_model/dexel_tidy.h"

#include <algorithm>
#include <memory>
#include <new>

#include "host/progress.h"
#include "work_model/grid_axes.h"
#include "work_model/work_model.h"

// Called after a whole family is done, when no dexel is between its load and its store.
static void pump_between_families() {
  if (g_long_work_pump_enabled) pump_messages();
}

static int64_t family_dexels(const WorkModel& model, int family) {
  // The first factor is widened so that the product of two line counts is formed in 64 bits.
  return static_cast<int64_t>(grid_line_count(model, family_axis_a(family))) *
         grid_line_count(model, family_axis_b(family));
}

// Value, attribute and id of a crossing must move together, since they belong to each other only
// by their shared index.
static void swap_crossings(double* values, uint8_t* attributes, int32_t* ids, int32_t i, int32_t j) {
  std::swap(values[i], values[j]);
  std::swap(attributes[i], attributes[j]);
  std::swap(ids[i], ids[j]);
}

// A selection sort: it makes at most n - 1 swaps, each moving three arrays, but its comparisons
// grow with the square of n. The values 5, 2, 9 need one swap. A list of 0 or 1 passes through
// unchanged.
void sort_crossings(int32_t n, double* values, uint8_t* attributes, int32_t* ids) {
  if (n == 2) {
    if (values[1] < values[0]) swap_crossings(values, attributes, ids, 0, 1);
    return;
  }
  for (int32_t i = 0; i + 1 < n; i++) {
    int32_t smallest = i;
    for (int32_t j = i + 1; j < n; j++) {
      if (values[j] < values[smallest]) smallest = j;
    }
    if (smallest != i) swap_crossings(values, attributes, ids, i, smallest);
  }
}

static void put_boundary(BoundaryBuffer* to, int32_t at, double value, uint8_t attribute, int32_t id) {
  to->values[at] = value;
  to->attributes[at] = attribute;
  to->ids[at] = id;
}

// Expects ascending values, as the two early tests look only at the first and last. With the range
// 2 to 10, the list 1, 4, 6, 12 becomes 2, 4, 6, 10; the ends moved to 2 and 10 get attribute 0
// and id 0, while 4 and 6 keep theirs.
void clip_dexel_to_grid(BoundaryBuffer* list, double low, double high) {
  int32_t n = list->count;
  if (n <= 0) return;
  if (list->values[0] >= low && list->values[n - 1] <= high) return;
  if (list->values[0] >= high || list->values[n - 1] <= low) {
    list->count = 0;
    return;
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < n; i += 2) {
    // The unpaired last boundary of an odd list has no segment to trim, so it is kept or dropped
    // by its own position.
    if (i + 1 >= n) {
      double v = list->values[i];
      if (v >= low && v <= high) put_boundary(list, kept++, v, list->attributes[i], list->ids[i]);
      break;
    }
    double start = list->values[i];
    double end = list->values[i + 1];
    // A segment that only touches the range goes too: with low at 2, the segment 1 to 2 would
    // otherwise shrink to no length.
    if (end <= low || start >= high) continue;
    uint8_t start_attribute = list->attributes[i], end_attribute = list->attributes[i + 1];
    int32_t start_id = list->ids[i], end_id = list->ids[i + 1];
    if (start < low) {
      start = low;
      start_attribute = 0;
      start_id = 0;
    }
    if (end > high) {
      end = high;
      end_attribute = 0;
      end_id = 0;
    }
    // `kept` never runs ahead of i, and both ends were read into locals first, so writing into the
    // same buffer loses no unread boundary.
    put_boundary(list, kept++, start, start_attribute, start_id);
    put_boundary(list, kept++, end, end_attribute, end_id);
  }
  list->count = kept;
}

// Merges runs of equal values of a sorted list into their first.
static void merge_equal_crossings(BoundaryBuffer* list) {
  int32_t kept = 0;
  for (int32_t i = 0; i < list->count; i++) {
    // Only exactly equal values merge. The first one's id grows by 1 for each value merged into
    // it, and its attribute collects their bits: values 3, 3, 5 with ids 0, 0, 0 become 3, 5 with
    // ids 1, 0.
    if (kept > 0 && list->values[i] == list->values[kept - 1]) {
      list->ids[kept - 1] += 1;
      list->attributes[kept - 1] |= list->attributes[i];
      continue;
    }
    put_boundary(list, kept++, list->values[i], list->attributes[i], list->ids[i]);
  }
  list->count = kept;
}

static void tidy_one_list(BoundaryBuffer* list) {
  // The sort must come first, since the merge compares neighbours only.
  sort_crossings(list->count, list->values, list->attributes, list->ids);
  // Two equal crossings are left as a segment of no length; merging them would leave a single one,
  // which the next step would double again.
  if (list->count > 2) merge_equal_crossings(list);
  if (list->count == 1) {
    put_boundary(list, 1, list->values[0], list->attributes[0], list->ids[0]);
    list->count = 2;
  } else if (list->count == 3) {
    // Of three crossings the outer two stay. The list 1, 4, 4, 9 first merges to 1, 4, 9 and then
    // becomes 1, 9. Longer odd lists are left odd here.
    put_boundary(list, 1, list->values[2], list->attributes[2], list->ids[2]);
    list->count = 2;
  }
}

static int tidy_families(WorkModel* model, bool clipped) {
  if (model->nx == 0) return 0;
  std::unique_ptr<BoundaryBuffer> list;
  try {
    list = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kTidyNoMemory;
  }
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int family : order) {
    DexelFamily* dexels = current_family(model, family);
    // A family's number is also the number of the axis its dexels run along, so these are the grid
    // lines that cross the dexel.
    int32_t lines = grid_line_count(*model, family);
    const double* grid = grid_line_coordinates(*model, family);
    int64_t total = family_dexels(*model, family);
    for (int64_t d = 0; d < total; d++) {
      if (dexel_boundary_count(*dexels, d) <= 0) continue;
      load_dexel_into_buffer(*dexels, d, list.get());
      tidy_one_list(list.get());
      // Clipping follows the tidy because it relies on sorted values.
      if (clipped) clip_dexel_to_grid(list.get(), grid[0], grid[lines - 1]);
      int code = store_dexel(dexels, d, list->values, list->attributes, list->ids, list->count);
      // Stopping here leaves the dexels handled so far tidied and the others as they were.
      if (code != 1) return kTidyNoMemory;
    }
    pump_between_families();
  }
  return 1;
}

int tidy_cast_dexels(WorkModel* model) { return tidy_families(model, false); }

int tidy_cast_dexels_clipped(WorkModel* model) { return tidy_families(model, true); }

int begin_dexel_matching(const WorkModel& model, DexelMatchScratch* scratch) {
  for (int family = 0; family < 3; family++) scratch->problem[family] = 0;
  try {
    for (int family = 0; family < 3; family++) {
      const DexelFamily* dexels = current_family(model, family);
      int64_t total = family_dexels(model, family);
      // The matching rewrites lists as it goes, so the counts from before are kept here;
      // decide_interval uses them to settle ties.
      scratch->counts[family].assign(dexels->counts.get(), dexels->counts.get() + total);
    }
  } catch (const std::bad_alloc&) {
    // Swapping with an empty vector gives the memory back, which clear() alone would not do.
    for (auto& counts : scratch->counts) std::vector<int32_t>().swap(counts);
    return kTidyNoMemory;
  }
  return 1;
}

// What one interval of a list holds according to the crossing families.
enum class IntervalState { kMaterial, kEmpty, kNoGridLine, kUndecided };

// The working state of the matching of one dexel.
struct MatchContext {
  const WorkModel* model;
  const DexelMatchScratch* scratch;
  int family;          // the family being matched, along axis `family`
  int crossing[2];     // the first and second crossing family
  int32_t line[3];     // this dexel's grid lines (line[family] is the walk)
  BoundaryBuffer* other;  // a crossing dexel's list
};

static bool point_in_segments(const BoundaryBuffer& list, double c) {
  for (int32_t j = 0; j + 1 < list.count; j += 2) {
    // Both ends count as inside, so a point lying exactly on a boundary is taken as material.
    if (list.values[j] <= c && c <= list.values[j + 1]) return true;
  }
  return false;
}

// Chooses, among the grid lines first..last of the walk axis, the dexel of
// crossing family `which` with the fewest boundaries among those with an even
// count. Returns its dexel index, or -1 when none has an even count.
static int64_t choose_crossing_dexel(MatchContext* context, int which, int32_t first, int32_t last,
                                     int32_t* count_out) {
  int family = context->crossing[which];
  const DexelFamily* dexels = current_family(*context->model, family);
  int32_t line[3] = {context->line[0], context->line[1], context->line[2]};
  int64_t best = -1;
  int32_t best_count = 0;
  for (int32_t i = first; i <= last; i++) {
    line[context->family] = i;
    int64_t d = dexel_through(*context->model, family, line);
    int32_t n = dexel_boundary_count(*dexels, d);
    // An odd list does not pair up into segments, so it cannot say whether a point is in material.
    if (n % 2 != 0) continue;
    bool before_middle = 2 * static_cast<int64_t>(i) < static_cast<int64_t>(first) + last;
    if (best < 0 || n < best_count || (n == best_count && before_middle)) {
      best = d;
      best_count = n;
    }
    // A count of 2 past the first line ends the search. Lines beyond it are not looked at, even
    // one with no boundaries, and an earlier dexel with 0 remains the choice.
    if (n == 2 && i > first) break;
  }
  *count_out = best_count;
  return best;
}

static bool crossing_test(MatchContext* context, int which, int64_t d) {
  int family = context->crossing[which];
  load_dexel_into_buffer(*current_family(*context->model, family), d, context->other);
  // The crossing dexel runs along axis `family`, and the dexel being matched meets it at its own
  // grid line on that axis.
  double c = grid_line_coordinates(*context->model, family)[context->line[family]];
  return point_in_segments(*context->other, c);
}

static IntervalState decide_interval(MatchContext* context, double start, double end) {
  const double* grid = grid_line_coordinates(*context->model, context->family);
  int32_t lines = grid_line_count(*context->model, context->family);
  int32_t first = static_cast<int32_t>(std::upper_bound(grid, grid + lines, start) - grid);
  int32_t last = static_cast<int32_t>(std::lower_bound(grid, grid + lines, end) - grid) - 1;
  if (last < first) return IntervalState::kNoGridLine;
  int32_t a = 0, b = 0;
  int64_t first_dexel = choose_crossing_dexel(context, 0, first, last, &a);
  int64_t second_dexel = choose_crossing_dexel(context, 1, first, last, &b);
  bool found_a = first_dexel >= 0, found_b = second_dexel >= 0;
  int which = -1;
  int64_t chosen = -1;
  // A list of at most 2 boundaries is preferred, the first crossing family before the second.
  // After that the shorter list wins, so 6 against 4 picks the second. Equal lengths go by the
  // counts from before the matching, and the first family wins if those are equal too.
  if (found_a && a <= 2) {
    which = 0;
  } else if (found_b && b <= 2) {
    which = 1;
  } else if (found_a && found_b && a == b) {
    int32_t before_a = context->scratch->counts[context->crossing[0]][first_dexel];
    int32_t before_b = context->scratch->counts[context->crossing[1]][second_dexel];
    which = before_b < before_a ? 1 : 0;
  } else if (found_a && (!found_b || a <= b)) {
    which = 0;
  } else if (found_b) {
    which = 1;
  }
  // Reached without a choice only when neither crossing family has an even list on any of the
  // lines.
  if (which < 0) return IntervalState::kUndecided;
  chosen = which == 0 ? first_dexel : second_dexel;
  return crossing_test(context, which, chosen) ? IntervalState::kMaterial : IntervalState::kEmpty;
}

static void append_boundary(BoundaryBuffer* to, const BoundaryBuffer& from, int32_t i) {
  put_boundary(to, to->count++, from.values[i], from.attributes[i], from.ids[i]);
}

static void replace_last_boundary(BoundaryBuffer* to, const BoundaryBuffer& from, int32_t i) {
  put_boundary(to, to->count - 1, from.values[i], from.attributes[i], from.ids[i]);
}

static void close_or_extend(BoundaryBuffer* out, const BoundaryBuffer& list, int32_t end) {
  // An even count means the last segment is closed, so its end moves outward: 1, 4 with a new end
  // of 6 becomes 1, 6. An odd count means a segment is open, and the boundary closes it.
  if (out->count % 2 == 0) replace_last_boundary(out, list, end);
  else append_boundary(out, list, end);
}

// Rebuilds `list` into `out` interval by interval.
static void rebuild_matched_list(MatchContext* context, const BoundaryBuffer& list, BoundaryBuffer* out) {
  out->count = 0;
  // The first boundary opens a segment before anything is tested. From here on, an odd
  // `out->count` means that a segment is open.
  append_boundary(out, list, 0);
  for (int32_t u = 0; u + 1 < list.count; u++) {
    int32_t end = u + 1;
    bool last = end == list.count - 1;
    // For the list 1, 4, 6, 9, the states material, empty, material give the same list back. If
    // all three intervals are material, the end moves from 4 to 6 to 9 and the result is 1, 9.
    IntervalState state = decide_interval(context, list.values[u], list.values[end]);
    if (state == IntervalState::kMaterial) {
      close_or_extend(out, list, end);
    } else if (state == IntervalState::kEmpty) {
      // Nothing follows the last interval, so no new segment is opened at its end.
      if (last) continue;
      if (out->count % 2 == 0) {
        // The previous segment is closed, and material can begin again only where this empty
        // interval ends.
        append_boundary(out, list, end);
      } else if (out->count == 1 && u > 0) {
        // The very first segment is still open after earlier intervals, so it is closed where the
        // empty interval begins and another is opened where it ends.
        append_boundary(out, list, u);
        append_boundary(out, list, end);
      } else {
        // The open segment has no material before this interval's end, so its start moves there.
        replace_last_boundary(out, list, end);
      }
    } else if (last) {
      close_or_extend(out, list, end);
    } else if (list.attributes[end] == 0) {
      // Without a verdict on an inner interval, its end is carried over only if its attribute is
      // 0. A boundary with any other attribute is left out, which leaves the open or closed state
      // of `out` as it was.
      append_boundary(out, list, end);
      out->attributes[out->count - 1] = 0;
    }
  }
}

static int match_family(WorkModel* model, int family, int pass, DexelMatchScratch* scratch,
                        BoundaryBuffer* list, BoundaryBuffer* out, BoundaryBuffer* other) {
  // The crossing families of X, Y and Z in turn. Their order matters, because decide_interval
  // favours the first one on ties.
  static const int kCrossing[3][2] = {{kFamilyZ, kFamilyY}, {kFamilyZ, kFamilyX}, {kFamilyX, kFamilyY}};
  MatchContext context{model, scratch, family, {kCrossing[family][0], kCrossing[family][1]}, {0, 0, 0}, other};
  DexelFamily* dexels = current_family(model, family);
  int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
  int32_t count_a = grid_line_count(*model, axis_a), count_b = grid_line_count(*model, axis_b);
  for (int32_t b = 0; b < count_b; b++) {
    for (int32_t a = 0; a < count_a; a++) {
      int64_t d = dexel_index(*model, family, a, b);
      int32_t n = dexel_boundary_count(*dexels, d);
      // Pass 0 looks at every list longer than 2, even or odd; pass 1 only at lists that are odd.
      if (pass == 0 ? n <= 2 : n % 2 == 0) continue;
      context.line[axis_a] = a;
      context.line[axis_b] = b;
      load_dexel_into_buffer(*dexels, d, list);
      rebuild_matched_list(&context, *list, out);
      // An odd result is stored as it is in pass 0 and marks the family for another pass. In pass
      // 1 the dexel is emptied instead, so no list handled there stays odd.
      if (out->count % 2 != 0) {
        if (pass == 0) scratch->problem[family] = 1;
        else out->count = 0;
      }
      if (store_dexel(dexels, d, out->values, out->attributes, out->ids, out->count) != 1) return kTidyNoMemory;
    }
  }
  return 1;
}

int match_dexel_directions(WorkModel* model, int pass, DexelMatchScratch* scratch) {
  if (model->nx == 0) return 0;
  std::unique_ptr<BoundaryBuffer> list, out, other;
  try {
    list = std::make_unique<BoundaryBuffer>();
    out = std::make_unique<BoundaryBuffer>();
    other = std::make_unique<BoundaryBuffer>();
  } catch (const std::bad_alloc&) {
    return kTidyNoMemory;
  }
  // Each family is matched against the others as they stand at that moment: X meets unmatched Y
  // and Z lists, whereas Z meets X and Y lists already rebuilt.
  const int order[3] = {kFamilyX, kFamilyY, kFamilyZ};
  for (int family : order) {
    if (pass != 0 && !scratch->problem[family]) continue;
    int code = match_family(model, family, pass, scratch, list.get(), out.get(), other.get());
    if (code != 1) return code;
    pump_between_families();
  }
  return 1;
}

int match_cast_dexel_families(WorkModel* model) {
  if (model->nx == 0) return 0;
  DexelMatchScratch scratch;
  // The counts must be taken before pass 0 changes them; this call also clears the problem marks
  // that decide whether pass 1 runs.
  int code = begin_dexel_matching(*model, &scratch);
  if (code != 1) return code;
  code = match_dexel_directions(model, 0, &scratch);
  if (code != 1) return code;
  if (scratch.problem[0] || scratch.problem[1] || scratch.problem[2]) code = match_dexel_directions(model, 1, &scratch);
  return code;
}

// Writes the stretches where the height is at or above `level`, as ascending pairs of positions.
// Heights 1, 3, 1 at positions 0, 1, 2 with pitch 1 and level 2 give 0.5 and 1.5. A level above
// the maximum gives nothing, and one below the minimum gives the whole width.
int32_t slice_profile_below_heights(const HeightProfile& profile, double level, double* out) {
  int32_t n = profile.n;
  if (n <= 0 || level > profile.maximum) return 0;
  if (level < profile.minimum) {
    out[0] = profile.positions[0];
    out[1] = profile.positions[n - 1];
    return 2;
  }
  const double* h = profile.heights;
  const double* x = profile.positions;
  int32_t count = 0;
  // A profile that already starts at or above the level has no rising crossing there, so its first
  // position opens the pair; the matching test after the loop closes one still open at the far
  // end.
  if (level <= h[0]) out[count++] = x[0];
  for (int32_t i = 0; i + 1 < n; i++) {
    if (h[i] < level && level <= h[i + 1]) {
      // A level equal to a sample takes that sample's position exactly, free of interpolation
      // rounding. Heights 1, 2, 1 at level 2 thus give the middle position twice, a segment of no
      // length.
      out[count++] = level == h[i + 1] ? x[i + 1] : x[i] + (level - h[i]) / (h[i + 1] - h[i]) * profile.pitch;
    } else if (h[i] >= level && level > h[i + 1]) {
      out[count++] = level == h[i] ? x[i] : x[i] + (h[i] - level) / (h[i] - h[i + 1]) * profile.pitch;
    }
  }
  if (level <= h[n - 1]) out[count++] = x[n - 1];
  return count;
}

// The mirror image of slice_profile_below_heights: it writes the stretches where the height is at
// or below `level`. Heights 3, 1, 3 at positions 0, 1, 2 with pitch 1 and level 2 give 0.5 and
// 1.5.
int32_t slice_profile_above_heights(const HeightProfile& profile, double level, double* out) {
  int32_t n = profile.n;
  if (n <= 0 || level < profile.minimum) return 0;
  if (level > profile.maximum) {
    out[0] = profile.positions[0];
    out[1] = profile.positions[n - 1];
    return 2;
  }
  const double* h = profile.heights;
  const double* x = profile.positions;
  int32_t count = 0;
  if (level >= h[0]) out[count++] = x[0];
  for (int32_t i = 0; i + 1 < n; i++) {
    if (h[i] > level && level >= h[i + 1]) {
      out[count++] = level == h[i + 1] ? x[i + 1] : x[i] + (h[i] - level) / (h[i] - h[i + 1]) * profile.pitch;
    } else if (h[i] <= level && level < h[i + 1]) {
      out[count++] = level == h[i] ? x[i] : x[i] + (level - h[i]) / (h[i + 1] - h[i]) * profile.pitch;
    }
  }
  if (level >= h[n - 1]) out[count++] = x[n - 1];
  return count;
}

// Rebuilds the family along `along` from the heights of `cast_family`.
static int derive_family(WorkModel* model, int cast_family, int along, bool use_top, std::vector<double>* heights,
                         std::vector<double>* segments) {
  // The axis numbers 0, 1 and 2 add up to 3, so this is the one axis that is neither of the two
  // given.
  int third = 3 - cast_family - along;
  int32_t n = grid_line_count(*model, along);
  int32_t levels = grid_line_count(*model, cast_family);
  int32_t rows = grid_line_count(*model, third);
  const double* level_lines = grid_line_coordinates(*model, cast_family);
  // A dexel without material: a top below every level, a bottom above.
  double missing = use_top ? level_lines[0] - model->pitch : level_lines[levels - 1] + model->pitch;
  const DexelFamily* cast = current_family(*model, cast_family);
  DexelFamily* target = current_family(model, along);
  // Two values are enough because only dexels with exactly 2 boundaries are loaded into it.
  double pair[2];
  int32_t line[3] = {0, 0, 0};
  for (int32_t row = 0; row < rows; row++) {
    line[third] = row;
    for (int32_t i = 0; i < n; i++) {
      line[along] = i;
      int64_t d = dexel_through(*model, cast_family, line);
      double h = missing;
      // A cast dexel with any other count, longer lists included, is treated as having no
      // material.
      if (dexel_boundary_count(*cast, d) == 2) {
        load_dexel_values(*cast, d, pair);
        // The second boundary is the top of the segment and the first its bottom.
        h = pair[use_top ? 1 : 0];
      }
      (*heights)[i] = h;
    }
    // The range covers only the first n heights, since the buffer is sized for the longest axis
    // and may hold values of another row beyond them.
    auto [low, high] = std::minmax_element(heights->begin(), heights->begin() + n);
    HeightProfile profile{n, heights->data(), grid_line_coordinates(*model, along), model->pitch, *low, *high};
    for (int32_t level = 0; level < levels; level++) {
      int32_t count = use_top ? slice_profile_below_heights(profile, level_lines[level], segments->data())
                              : slice_profile_above_heights(profile, level_lines[level], segments->data());
      if (count > kMaxDexelBoundaries) return kTidyTooManyBoundaries;
      // Each level of the profile yields one whole dexel of the target family, which replaces
      // whatever list that dexel held.
      line[cast_family] = level;
      int64_t target_dexel = dexel_through(*model, along, line);
      int code = store_dexel(target, target_dexel, segments->data(), kZeroBoundaryAttributes, kZeroBoundaryIds, count);
      if (code != 1) return kTidyNoMemory;
    }
  }
  return 1;
}

int derive_perpendicular_dexels(WorkModel* model, int cast_family, int use_top) {
  if (model->nx == 0) return 0;
  std::vector<double> heights, segments;
  try {
    size_t longest = static_cast<size_t>(std::max({model->nx, model->ny, model->nz}));
    heights.resize(longest);
    // A profile of n heights gives at most one crossing for each of its n - 1 gaps plus its two
    // ends, so n + 1 values.
    segments.resize(longest + 2);
  } catch (const std::bad_alloc&) {
    return kTidyNoMemory;
  }
  for (int along = 0; along < 3; along++) {
    // The cast family is the source of the heights and stays unchanged; the other two are rebuilt
    // from it.
    if (along == cast_family) continue;
    int code = derive_family(model, cast_family, along, use_top != 0, &heights, &segments);
    if (code != 1) return code;
    pump_between_families();
  }
  return 1;
}

int derive_dexels_from_height_map(WorkModel* model, int use_top) {
  return derive_perpendicular_dexels(model, kFamilyZ, use_top);
}

int64_t drop_inverted_dexels(WorkModel* model, int family) {
  if (model->nx == 0) return 0;
  DexelFamily* dexels = current_family(model, family);
  int64_t total = family_dexels(*model, family);
  int64_t dropped = 0;
  double pair[2];
  for (int64_t d = 0; d < total; d++) {
    if (dexel_boundary_count(*dexels, d) != 2) continue;
    load_dexel_values(*dexels, d, pair);
    // A pair of equal values stays: 4, 4 is kept and 5, 3 is emptied.
    if (pair[0] <= pair[1]) continue;
    store_dexel(dexels, d, nullptr, nullptr, nullptr, 0);  // emptying cannot fail
    dropped++;
  }
  return dropped;
}

int clear_all_dexel_attributes(WorkModel* model) {
  if (model->nx == 0) return 0;
  std::vector<double> values;
  try {
    // Sized for the longest list a dexel may hold, because the load copies the whole list whatever
    // its length.
    values.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return kTidyNoMemory;
  }
  const int order[3] = {kFamilyZ, kFamilyX, kFamilyY};
  for (int family : order) {
    DexelFamily* dexels = current_family(model, family);
    int64_t total = family_dexels(*model, family);
    for (int64_t d = 0; d < total; d++) {
      int32_t n = load_dexel_values(*dexels, d, values.data());
      // Same count: rewritten in place, which cannot fail.
      if (n > 0) store_dexel(dexels, d, values.data(), kZeroBoundaryAttributes, kZeroBoundaryIds, n);
    }
    pump_between_families();
  }
  return 1;
}

int make_basic_model_grid(const WorkModel& work, WorkModel* basic, BasicModelGridMargin* margin, double* maximum) {
  if (work.nx == 0) return 0;
  int32_t cells = kBasicModelGridMarginCells;
  basic->level_count = 1;
  basic->pitch = work.pitch;
  // The margin is added on both sides. With a margin of 2 cells, for example, 10 lines would
  // become 14.
  basic->nx = work.nx + 2 * cells;
  basic->ny = work.ny + 2 * cells;
  basic->nz = work.nz + 2 * cells;
  const int32_t counts[3] = {basic->nx, basic->ny, basic->nz};
  for (int axis = 0; axis < 3; axis++) {
    basic->inline_capacity[axis] = work.inline_capacity[axis];
    // The origin moves down by the margin, so line i of the work grid lies on line i + cells of
    // the basic one. Only the grid's figures are set here; no dexel arrays are allocated.
    basic->origin[axis] = grid_line_coordinates(work, axis)[0] - cells * work.pitch;
    if (margin) margin->cells[axis] = cells;
    // The counts are of lines, not cells, so the last line lies count - 1 pitches above the
    // origin.
    if (maximum) maximum[axis] = (counts[axis] - 1) * work.pitch + basic->origin[axis];
  }
  return 1;
}
