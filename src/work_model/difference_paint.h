// Difference painting: colours the work's faces outside ("PLUS") or inside
// ("MINUS") the basic model grown or shrunk by a margin, with paint or a pen,
// optionally within an emphasis distance. This file builds and caches
// g_difference_basic_model (defined in work_model.cpp) and owns its cache
// keys, rebuilding it when the area or the margin changes.
#pragma once

#include <cstdint>

struct AttributeSnapshot;
struct DifferenceSettings;
struct WorkModel;

// The basic model's grid does not pair with the work's: another pitch, a
// grid line 0 of the work not on a line of the basic model, or work grid
// lines outside the basic model's grid (BasicModelGridOffsets).
constexpr int kDifferenceGridMismatch = -10201;
// The mark array for the work could not be had.
constexpr int kDifferenceMarksUnavailable = -10202;

// The area and the margin that g_difference_basic_model was built for.
struct DifferenceModelKeys {
  int32_t area = 0;
  double margin = 0;
};
extern DifferenceModelKeys g_difference_model_keys;

// How faces are coloured: `pen` 0 sets the paint mark, 1-15 that pen;
// `target_pen` 0 colours every face, 1-15 only faces of that pen (in the
// clearing and in apply_difference_marks).
struct DifferenceColouring {
  int32_t pen;
  int32_t target_pen;
};

// The colouring that `settings` ask for: a colour above 15 or below 0 gives
// pen 1, a target pen above 15 or below 0 gives pen 1.
DifferenceColouring difference_colouring_of(const DifferenceSettings& settings);

// The whole command with g_difference_settings: rebuilds the difference
// model when it is not built, was built for another area or margin, or no
// longer has the basic model's grid (a margin of exactly 0 copies the basic
// model; otherwise the copy is offset by ceil(|margin| / pitch) cells and
// area × margin, with the progress "Creating Difference"); marks every work
// boundary outside (PLUS, bounds included in the model) or strictly inside
// (MINUS) the difference model's runs on the same ray, with the progress
// "Painting Difference"; clears the existing colours unless "DIFFERENCE KEEP
// SAME COLOR" is YES; then colours the marked faces, or with an emphasis
// distance above 0 every face within it of a marked face. Marks a model
// operation as in progress while it runs.
// Returns 1; 0 when the work or the basic model holds nothing; and, with the
// work's colours unchanged: kDifferenceGridMismatch; a code of
// init_work_grid or allocate_work_model, kOffsetMemory or
// kOffsetTooManyBoundaries while the difference model is built (it is then
// released, nx 0); kDifferenceMarksUnavailable.
int paint_difference(WorkModel* work, const WorkModel& basic);

// Sets every attribute byte of every dexel of `model`'s current level to 0.
// Returns 1, or 0 when the model holds nothing.
int clear_difference_marks(WorkModel* model);

// Clears the paint bit of every boundary of `work` whose pen is
// `target_pen`. Returns 1, or 0 when the work holds nothing or the pen is not
// 1-15 (nothing changed).
int reset_work_colours(WorkModel* work, int32_t target_pen);

// Colours every boundary whose mark in `marks` is not 0: with a target pen
// only boundaries of that pen; a pen colouring replaces the pen (the paint
// bit kept), a paint colouring sets the paint bit.
// Returns 1; 0 when the work holds nothing; -1 when `marks` does not belong
// to the work's current lists (nothing changed).
int apply_difference_marks(WorkModel* work, const AttributeSnapshot& marks, const DifferenceColouring& colouring);

// For every marked boundary, paint_emphasis_sphere around its point, with
// the progress "Painting emphasis". Returns as apply_difference_marks.
int paint_difference_emphasis(WorkModel* work, double distance, const AttributeSnapshot& marks,
                              const DifferenceColouring& colouring);

// Colours every boundary of `work` whose point (the dexel's two grid-line
// coordinates and the boundary value, model frame) lies within `distance` of
// `point` (squared distance at most distance²), without a target-pen test.
void paint_emphasis_sphere(WorkModel* work, const double* point, double distance,
                           const DifferenceColouring& colouring);
