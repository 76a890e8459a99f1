// Disused-part removal: run counts, the mark storage, the depth-first flood
// fill over touching segments of the three families, the removal of the
// marked or unmarked segments and the Delete-key command around them. Keeps
// no state beyond one command's PieceMarks.
#include "work_model/disused_part_removal.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "host/abort_key.h"
#include "host/messages.h"
#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "work_model/dexel_lists.h"
#include "work_model/display_blocks.h"
#include "work_model/grid_axes.h"
#include "work_model/work_history.h"
#include "work_model/work_model.h"

namespace {

const int kRemovalFamilyOrder[3] = {kFamilyX, kFamilyY, kFamilyZ};

// The command's texts: Japanese, then English.
const char* const kSearchingUnused[2] = {"削除部検索中", "Searching Unused"};
const char* const kSearchingRemain[2] = {"残す部分検索中", "Searching Remain"};
const char* const kDeleting[2] = {"削除処理中", "Deleting"};
const char* const kGeneratingFacets[2] = {"描画データ作成中", "Generating Facets"};
const char* const kWholeForDisused[2] = {"全てが削除対象になっています。", "The Whole is selected for disused part."};
const char* const kWholeForUsed[2] = {"全てが残る対象になっています。", "The Whole is selected for used part"};
const char* const kInvalidCaption[2] = {"無効", "Invalid"};
// Shown in English in both interfaces.
const char* const kMemoryOverText = "Memory over!";
const char* const kMemoryOverCaption = "Data size error";

const char* text_of(const char* const (&twins)[2]) { return ui_text(twins[0], twins[1]); }

// Boundaries come in pairs of start and end, so half their count is the number of segments.
int32_t segment_count(const WorkModel& work, int family, int64_t d) {
  return dexel_boundary_count(*current_family(work, family), d) / 2;
}

// The marks form one row of max_segments bytes per dexel, whatever number of segments the dexel
// really has. With max_segments 3, segment 2 of dexel 5 is byte 5 * 3 + 2 = 17. The product is
// taken in 64 bits because it can exceed 32.
uint8_t* mark_of(const PieceMarks& marks, int family, int64_t d, int32_t segment) {
  const PieceMarkFamily& f = marks.family[family];
  return &f.marks[static_cast<uint64_t>(d) * static_cast<uint64_t>(f.max_segments) + segment];
}

// The grid lines of the dexel's own axis that the segment [s0, s1] covers,
// kept inside the grid. Returns false when it covers none.
bool covered_lines(const WorkModel& work, int axis, double s0, double s1, int32_t* first, int32_t* last) {
  const double* lines = grid_line_coordinates(work, axis);
  const int32_t n = grid_line_count(work, axis);
  double from = s0 == lines[0] ? 0.0 : std::ceil((s0 - lines[0]) / work.pitch);
  double to = s1 == lines[n - 1] ? n - 1.0 : std::trunc((s1 - lines[0]) / work.pitch);
  // The negated comparison also rejects NaN, and the range tests come before the casts to int32_t.
  if (!(from <= to) || to < 0 || from > n - 1) return false;
  *first = from < 0 ? 0 : static_cast<int32_t>(from);
  *last = to > n - 1 ? n - 1 : static_cast<int32_t>(to);
  return *first <= *last;
}

// Working lists of the fill.
struct FillBuffers {
  std::vector<double> current, neighbour;
};

// The segment of dexel `d` of `family` that contains `coordinate`: the only
// one when the dexel has one, else the first with start <= coordinate <= end.
// Returns its index, or -1 when none touches.
int32_t touching_segment(const WorkModel& work, int family, int64_t d, double coordinate, FillBuffers* buffers) {
  int32_t n = load_dexel_values(*current_family(work, family), d, buffers->neighbour.data());
  // A single segment is accepted without comparing the coordinate, so it counts as touching even
  // where the coordinate lies just outside its ends. An empty dexel has n = 0, skips the loop and
  // gives -1.
  if (n == 2) return 0;
  for (int32_t k = 0; 2 * k + 1 < n; k++) {
    double start = buffers->neighbour[2 * k], end = buffers->neighbour[2 * k + 1];
    // Segments ascend, so once one starts beyond the coordinate no later one can contain it.
    if (start > coordinate) return -1;
    if (coordinate <= end) return k;
  }
  return -1;
}

// Finds the segments that touch the given one. Each grid line it covers on its own axis is a grid
// point inside the material, and one dexel of each of the other two families passes through that
// point. The segment found there is marked as waiting and put on the stack for
// flood_fill_connected_piece.
void push_neighbour_runs(const WorkModel& work, const PieceStackEntry& entry, PieceMarks* marks,
                         FillBuffers* buffers) {
  const int family = entry.family;
  load_dexel_values(*current_family(work, family), entry.dexel, buffers->current.data());
  double s0 = buffers->current[2 * entry.segment], s1 = buffers->current[2 * entry.segment + 1];
  int32_t first, last;
  if (!covered_lines(work, family, s0, s1, &first, &last)) return;
  int32_t line[3];
  // Two of the three line numbers are fixed by the dexel's position; the third, along its own
  // axis, changes in the loop below.
  line[family_axis_a(family)] = entry.a;
  line[family_axis_b(family)] = entry.b;
  const int others[2] = {family_axis_b(family), family_axis_a(family)};
  for (int32_t i = first; i <= last; i++) {
    line[family] = i;
    for (int other : others) {
      int64_t d = dexel_through(work, other, line);
      PieceMarkFamily& marked = marks->family[other];
      // Skips dexels that are empty or have every segment reached already, which saves loading and
      // searching their values.
      if (marked.unreached[d] <= 0) continue;
      // The grid point's position along the neighbour's own axis, which is what its segments'
      // starts and ends are compared with.
      double coordinate = grid_line_coordinates(work, other)[line[other]];
      int32_t k = touching_segment(work, other, d, coordinate, buffers);
      if (k < 0) continue;
      uint8_t* mark = mark_of(*marks, other, d, k);
      // The mark changes as soon as a segment is pushed, not when it is popped, so no segment
      // enters the stack twice. A capacity equal to the total number of segments is therefore
      // enough.
      if (*mark != kSegmentUnreached || marks->stack_size >= marks->stack_capacity) continue;
      *mark = kSegmentWaiting;
      marked.unreached[d]--;
      marks->stack[marks->stack_size++] = {other, line[family_axis_a(other)], line[family_axis_b(other)],
                                           static_cast<int32_t>(d), k};
    }
  }
}

bool seed_is_valid(const WorkModel& work, const PieceStart& seed) {
  // The family is tested first because the tests after it use it to look up axes and dexels.
  // Likewise, the dexel number must be confirmed before its segments are counted.
  if (seed.family < 0 || seed.family > 2) return false;
  if (seed.a < 0 || seed.a >= grid_line_count(work, family_axis_a(seed.family))) return false;
  if (seed.b < 0 || seed.b >= grid_line_count(work, family_axis_b(seed.family))) return false;
  if (seed.dexel != dexel_index(work, seed.family, seed.a, seed.b)) return false;
  return seed.segment >= 0 && seed.segment < segment_count(work, seed.family, seed.dexel);
}

// Compares the counters with the work's present dexel counts, so that marks allocated for a grid
// of another size are refused before anything is written to them.
bool marks_fit(const WorkModel& work, const PieceMarks& marks) {
  for (int family = 0; family < 3; family++) {
    const PieceMarkFamily& f = marks.family[family];
    int64_t dexels = current_family(work, family)->dexel_count;
    if (!f.marks || !f.unreached || f.unreached.size() != static_cast<uint64_t>(dexels)) return false;
  }
  return static_cast<bool>(marks.stack);
}

// The meaning of a and b depends on the family: Y and Z for the X family, Z and X for Y, X and Y
// for Z. Each branch must pass its block ranges in that same order.
void mark_removed_blocks(WorkModel* work, int family, int32_t a, int32_t b, const double* pieces, int32_t n) {
  const DisplayBlockGrid& blocks = work->display_blocks;
  if (family == kFamilyX)
    mark_changed_display_blocks_x(work, blocks.line_low_y[a], blocks.line_high_y[a], blocks.line_low_z[b],
                                  blocks.line_high_z[b], pieces, n);
  else if (family == kFamilyY)
    mark_changed_display_blocks_y(work, blocks.line_low_z[a], blocks.line_high_z[a], blocks.line_low_x[b],
                                  blocks.line_high_x[b], pieces, n);
  else
    mark_changed_display_blocks_z(work, blocks.line_low_x[a], blocks.line_high_x[a], blocks.line_low_y[b],
                                  blocks.line_high_y[b], pieces, n);
}

// Returns the code itself, so that callers can report the failure and leave in one statement.
int fail_for_memory() {
  set_status_text("");
  show_message(kMemoryOverText, kMemoryOverCaption);
  return kPieceMemory;
}

}  // namespace

// The three maxima become the row widths of the mark arrays and the total becomes the stack
// capacity, so the work must not change between this count and the end of the removal.
int64_t count_dexel_runs(const WorkModel& work, int32_t* max_x, int32_t* max_y, int32_t* max_z) {
  int32_t* maxima[3] = {max_x, max_y, max_z};
  int64_t total = 0;
  for (int family = 0; family < 3; family++) {
    *maxima[family] = 0;
    // Continues rather than returns, so that all three maxima are set to 0 for an empty work.
    if (work.nx == 0) continue;
    const DexelFamily& dexels = *current_family(work, family);
    for (int64_t d = 0; d < dexels.dexel_count; d++) {
      int32_t segments = dexel_boundary_count(dexels, d) / 2;
      if (segments > *maxima[family]) *maxima[family] = segments;
      total += segments;
    }
  }
  return total;
}

void free_piece_marks(PieceMarks* marks) {
  for (PieceMarkFamily& family : marks->family) {
    family.marks.reset();
    family.unreached.reset();
    family.max_segments = 0;
  }
  marks->stack.reset();
  marks->stack_capacity = 0;
  marks->stack_size = 0;
}

int allocate_piece_marks(const WorkModel& work, int32_t max_x, int32_t max_y, int32_t max_z, int64_t total,
                         PieceMarks* marks) {
  free_piece_marks(marks);
  if (work.nx == 0 || max_x < 0 || max_y < 0 || max_z < 0 || total < 0) return kPieceMemory;
  const int32_t maxima[3] = {max_x, max_y, max_z};
  for (int family = 0; family < 3; family++) {
    uint64_t dexels = static_cast<uint64_t>(current_family(work, family)->dexel_count);
    PieceMarkFamily& f = marks->family[family];
    f.max_segments = maxima[family];
    // On a failure everything is released, so the caller gets either the complete storage or none
    // of it.
    if (!f.marks.allocate(dexels * static_cast<uint64_t>(maxima[family])) || !f.unreached.allocate(dexels)) {
      free_piece_marks(marks);
      return kPieceMemory;
    }
  }
  if (!marks->stack.allocate(static_cast<uint64_t>(total))) {
    free_piece_marks(marks);
    return kPieceMemory;
  }
  marks->stack_capacity = total;
  return 1;
}

void init_piece_marks(const WorkModel& work, PieceMarks* marks) {
  for (int family = 0; family < 3; family++) {
    PieceMarkFamily& f = marks->family[family];
    const DexelFamily& dexels = *current_family(work, family);
    std::memset(f.marks.get(), 0, f.marks.size());
    // Must run before each fill: the fill counts these numbers down and relies on every mark being
    // unreached at the start.
    for (int64_t d = 0; d < dexels.dexel_count; d++) f.unreached[d] = dexel_boundary_count(dexels, d) / 2;
  }
  marks->stack_size = 0;
}

int flood_fill_connected_piece(const WorkModel& work, const PieceStart& seed, PieceMarks* marks) {
  if (work.nx == 0 || !seed_is_valid(work, seed)) return kPieceStartInvalid;
  if (!marks_fit(work, *marks)) return kPieceMemory;
  FillBuffers buffers;
  try {
    buffers.current.resize(kMaxDexelBoundaries);
    buffers.neighbour.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return kPieceMemory;
  }
  // The seed never passes through the stack, so its dexel's counter is lowered here instead of in
  // push_neighbour_runs.
  marks->family[seed.family].unreached[seed.dexel]--;
  PieceStackEntry current{seed.family, seed.a, seed.b, static_cast<int32_t>(seed.dexel), seed.segment};
  // Depth-first, with an explicit stack in place of recursion, so the size of a piece does not
  // load the call stack. The current segment is marked before its neighbours are searched, which
  // keeps them from leading back to it.
  for (;;) {
    *mark_of(*marks, current.family, current.dexel, current.segment) = kSegmentProcessed;
    push_neighbour_runs(work, current, marks, &buffers);
    add_progress(1);
    update_progress_display(0);
    // An abort leaves the work as it was, since the fill writes only to the marks.
    if (abort_key_pressed(g_define_settings.escape_key)) return kPieceAborted;
    if (g_long_work_pump_enabled) pump_messages();
    // With the stack empty no segment is still waiting: each is either processed, and so connected
    // to the seed, or unreached. One unreached segment is enough to show that the work has another
    // piece.
    if (marks->stack_size == 0) return find_unmarked_runs(work, *marks) ? kPieceFound : kPieceIsWhole;
    current = marks->stack[--marks->stack_size];
  }
}

int find_unmarked_runs(const WorkModel& work, const PieceMarks& marks) {
  for (int family : kRemovalFamilyOrder) {
    const DexelFamily& dexels = *current_family(work, family);
    for (int64_t d = 0; d < dexels.dexel_count; d++) {
      int32_t segments = dexel_boundary_count(dexels, d) / 2;
      for (int32_t k = 0; k < segments; k++)
        if (*mark_of(marks, family, d, k) == kSegmentUnreached) return 1;
    }
  }
  return 0;
}

int remove_marked_runs(WorkModel* work, int32_t mode, const PieceMarks& marks) {
  // After a completed fill only these two marks remain, so keeping the picked piece removes the
  // unreached segments and deleting it removes the processed ones.
  const uint8_t removed_mark = mode == kKeepPickedPiece ? kSegmentUnreached : kSegmentProcessed;
  std::unique_ptr<BoundaryBuffer> list;
  std::vector<double> pieces;
  try {
    list = std::make_unique<BoundaryBuffer>();
    pieces.resize(kMaxDexelBoundaries);
  } catch (const std::bad_alloc&) {
    return kPieceMemory;
  }
  for (int family : kRemovalFamilyOrder) {
    const int32_t lines_a = grid_line_count(*work, family_axis_a(family));
    const int32_t lines_b = grid_line_count(*work, family_axis_b(family));
    DexelFamily* dexels = current_family(work, family);
    for (int32_t b = 0; b < lines_b; b++) {
      for (int32_t a = 0; a < lines_a; a++) {
        int64_t d = dexel_index(*work, family, a, b);
        int32_t segments = dexel_boundary_count(*dexels, d) / 2;
        bool any = false;
        // Dexels that lose nothing are skipped, so they are neither stored again nor do they mark
        // display blocks.
        for (int32_t k = 0; k < segments && !any; k++) any = *mark_of(marks, family, d, k) == removed_mark;
        if (!any) continue;
        load_dexel_into_buffer(*dexels, d, list.get());
        // Kept segments are moved down within the same buffer. `kept` never exceeds 2 * k, so no
        // value is overwritten before it is read. If the middle one of three segments goes, values
        // 2 and 3 are copied to `pieces`, values 4 and 5 move to places 2 and 3, and `kept` ends
        // at 4.
        int32_t kept = 0, removed = 0;
        for (int32_t k = 0; k < segments; k++) {
          int32_t i = 2 * k;
          if (*mark_of(marks, family, d, k) == removed_mark) {
            pieces[removed++] = list->values[i];
            pieces[removed++] = list->values[i + 1];
            continue;
          }
          for (int32_t j = i; j < i + 2; j++, kept++) {
            list->values[kept] = list->values[j];
            list->attributes[kept] = list->attributes[j];
            list->ids[kept] = list->ids[j];
          }
        }
        // `kept` is 0 when the whole dexel goes. On a failure the dexels stored earlier stay
        // changed; remove_disused_part then steps the history back if it had pushed a level.
        if (store_dexel(dexels, d, list->values, list->attributes, list->ids, kept) != 1) return kPieceMemory;
        mark_removed_blocks(work, family, a, b, pieces.data(), removed);
      }
    }
  }
  return 1;
}

int remove_disused_part(WorkModel* work, const PieceStart& seed, int32_t mode) {
  if (!g_work_exists_flag.load() || work->nx == 0) return 0;
  ModelOperationScope busy;
  // Any mode other than kKeepPickedPiece is treated as deleting the picked piece.
  const bool keep = mode == kKeepPickedPiece;
  const char* const(&caption)[2] = keep ? kSearchingRemain : kSearchingUnused;
  int32_t max_x, max_y, max_z;
  int64_t total = count_dexel_runs(*work, &max_x, &max_y, &max_z);
  set_status_text(text_of(caption));
  // The total serves as the length of the progress because the fill adds 1 for each segment it
  // processes. A fill that ends with other pieces left stops short of it.
  begin_progress(1, total, nullptr, 1.0, caption[0], caption[1]);
  PieceMarks marks;
  if (allocate_piece_marks(*work, max_x, max_y, max_z, total, &marks) != 1) {
    end_progress();
    return fail_for_memory();
  }
  init_piece_marks(*work, &marks);
  int result = flood_fill_connected_piece(*work, seed, &marks);
  // Closed before the result is looked at, so that every outcome of the fill, an abort included,
  // ends the progress.
  end_progress();
  if (result == kPieceFound) {
    set_status_text(text_of(kDeleting));
    // The level is pushed only once the fill has found something to remove, and before the first
    // dexel changes, so that a failed removal can be undone. With a single level nothing is pushed
    // and there is nothing to step back to.
    int pushed = effective_level_count(*work) > 1 ? push_work_history(work) : 0;
    if (pushed < 0) return fail_for_memory();
    if (remove_marked_runs(work, keep ? kKeepPickedPiece : kDeletePickedPiece, marks) != 1) {
      if (pushed == 1) step_back_work_history(work);
      return fail_for_memory();
    }
    set_status_text(text_of(kGeneratingFacets));
  } else if (result == kPieceIsWhole) {
    // The picked piece is the whole work, so nothing is removed in either mode; the mode only
    // selects the message.
    set_status_text("");
    show_message(text_of(keep ? kWholeForUsed : kWholeForDisused), text_of(kInvalidCaption));
  } else if (result == kPieceMemory) {
    return fail_for_memory();
  } else {
    // An abort or an invalid start only clears the status text, without a message; the caller
    // learns which it was from the returned code.
    set_status_text("");
  }
  return result;
}
