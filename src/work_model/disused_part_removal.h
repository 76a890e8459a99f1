// Disused-part removal: finds, by a flood fill over the material runs of the
// three dexel families, the piece of the work connected to a picked face,
// and deletes that piece or keeps only it. The mark storage belongs to one
// command (PieceMarks); the work belongs to the caller. The view picks the
// seed and shows the picked point; this file does the rest of the command.
#pragma once

#include <cstdint>

#include "work_model/work_arrays.h"

struct WorkModel;

// Results of flood_fill_connected_piece.
constexpr int kPieceFound = 1;         // the fill ended with segments unreached
constexpr int kPieceIsWhole = -1;      // every segment was reached
constexpr int kPieceStartInvalid = -2;  // the seed names nothing of the work
constexpr int kPieceAborted = -3;      // the abort key was pressed
// The mark storage (or a heap list, or the history push) could not be had.
constexpr int kPieceMemory = -4;

// Modes of the removal.
constexpr int32_t kKeepPickedPiece = 0;    // Shift held: everything else goes
constexpr int32_t kDeletePickedPiece = 1;  // the picked piece goes

// The seed as the pick gives it: family (0 X, 1 Y, 2 Z), the dexel's two
// grid-line indices (X (iy, iz), Y (iz, ix), Z (ix, iy)), its dexel index and
// the segment index (the picked boundary index halved).
struct PieceStart {
  int32_t family;
  int32_t a, b;
  int64_t dexel;
  int32_t segment;
};

// One stack entry: a reached segment waiting to be processed.
struct PieceStackEntry {
  int32_t family;
  int32_t a, b;
  int32_t dexel;
  int32_t segment;
};

// Segment marks: 0 unreached, 1 reached and waiting, 2 processed.
constexpr uint8_t kSegmentUnreached = 0;
constexpr uint8_t kSegmentWaiting = 1;
constexpr uint8_t kSegmentProcessed = 2;

// The marks of one family: `max_segments` mark bytes per dexel (dexel d's
// start at d·max_segments) and per dexel the number of its segments not yet
// reached.
struct PieceMarkFamily {
  int32_t max_segments = 0;
  WorkArray<uint8_t> marks;
  WorkArray<int32_t> unreached;
};

// The working storage of one command.
struct PieceMarks {
  PieceMarkFamily family[3];  // by family number
  WorkArray<PieceStackEntry> stack;
  int64_t stack_capacity = 0;
  int64_t stack_size = 0;
};

// Writes the largest number of segments in one dexel of the X, Y and Z
// family and returns the total number of segments of all three families
// (0, with all outputs 0, when the model holds nothing).
int64_t count_dexel_runs(const WorkModel& work, int32_t* max_x, int32_t* max_y, int32_t* max_z);

// Allocates `marks` for the counts of count_dexel_runs: per family
// max × dexel count mark bytes and one counter per dexel, and a stack of
// `total` entries. Whatever `marks` held is released first.
// Returns 1, or kPieceMemory (then `marks` holds nothing).
int allocate_piece_marks(const WorkModel& work, int32_t max_x, int32_t max_y, int32_t max_z, int64_t total,
                         PieceMarks* marks);

// Releases everything `marks` holds.
void free_piece_marks(PieceMarks* marks);

// Sets every mark to unreached, every counter to its dexel's segment count
// and empties the stack. `marks` must have been allocated for `work`'s
// current runs (allocate_piece_marks after count_dexel_runs).
void init_piece_marks(const WorkModel& work, PieceMarks* marks);

// Fills the piece connected to the seed's segment, depth first: a segment
// touches the segments of the two other families that contain one of the
// grid points it covers. After each processed segment the progress grows by
// 1, the abort key of "ESCAPE KEY" is polled and, while
// g_long_work_pump_enabled is set, messages are pumped.
// Returns kPieceFound, kPieceIsWhole, kPieceStartInvalid (a family other than
// 0-2, grid lines outside the model, a dexel index that is not theirs, a
// segment the dexel does not have; nothing marked) or kPieceAborted.
int flood_fill_connected_piece(const WorkModel& work, const PieceStart& seed, PieceMarks* marks);

// Returns 1 when some segment of the X, Y or Z family is still unreached,
// else 0.
int find_unmarked_runs(const WorkModel& work, const PieceMarks& marks);

// Removes, in the X, then the Y, then the Z family of the current level, the
// processed segments (mode kDeletePickedPiece) or the unreached ones
// (kKeepPickedPiece); kept segments keep their values, attributes and ids in
// order. Only dexels that lose a segment are rewritten, and the display
// blocks each removed segment touched are flagged as changed.
// Returns 1, or kPieceMemory when a heap list cannot be had (the dexels
// rewritten so far stay rewritten).
int remove_marked_runs(WorkModel* work, int32_t mode, const PieceMarks& marks);

// The Delete-key command on the picked seed (mode kDeletePickedPiece, or
// kKeepPickedPiece with Shift): counts the runs, shows "Searching Unused" or
// "Searching Remain" as status and progress, allocates the marks, fills the
// piece; when a piece is found shows "Deleting", pushes a history level
// (when the work has several), removes the runs and shows "Generating
// Facets"; when the fill reached everything, shows "The Whole is selected
// for disused part." (keep mode: "The Whole is selected for used part") with
// the caption "Invalid"; otherwise clears the status. Texts follow
// UiLanguage. Marks a model operation as in progress while it runs.
// Any mode other than kKeepPickedPiece deletes.
// Returns the fill's result (the work unchanged unless kPieceFound), 0 when
// no work exists (g_work_exists_flag clear, or the work holds nothing), or
// kPieceMemory after showing "Memory over!" with the caption "Data size
// error": the marks or the history push could not be had (the work
// unchanged), or a heap list failed during the removal (the pushed level is
// stepped back, so the work shows what it held; without history levels the
// dexels rewritten so far stay rewritten).
int remove_disused_part(WorkModel* work, const PieceStart& seed, int32_t mode);
