// The work's display lists, one per display block and history level: the
// table of list numbers, the state of one rebuild pass (display transform,
// plane marks, dexel end values) and the drawing of one block as outer-plane
// rectangles and cell triangles coloured by pens and paint. GL thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/cell_face_segments.h"
#include "work_files/surface_triangles.h"

struct WorkModel;

// Per history level a row of 1000 GL list numbers, indexed by block number.
struct WorkDisplayListIds {
  int32_t levels = 0;
  std::vector<int32_t> ids;
};

extern WorkDisplayListIds g_work_display_list_ids;  // work record 0

// Draw modes of draw_work_block: filled triangles or line loops.
constexpr int32_t kWorkDrawFilled = 0;
constexpr int32_t kWorkDrawOutline = 1;

// Allocates levels x 1000 ids for `model` (work record `work`) and fills
// row 0 with base + 34 + 20000 × work + block. Returns the number of blocks,
// or -1 when the table cannot be had (it is then empty).
int assign_work_display_list_ids(const WorkModel& model, int32_t work, WorkDisplayListIds* ids);

// Copies the row of the previous level (current - 1, or the highest level
// used when the current is 0) onto the current level's row. Called right
// after a history level is pushed. Nothing when the table is too small.
void copy_previous_display_list_row(const WorkModel& model, WorkDisplayListIds* ids);

// The state of one rebuild pass.
struct WorkDisplayPass {
  ExportTransform transform;
  std::vector<uint8_t> marks[6];      // per outer side, per dexel of its family
  DexelEndValues ends[3];             // per family X, Y, Z
};

extern WorkDisplayPass g_work_display_pass;

// Makes the pass state for `model`. Returns 1, or -1 when memory fails (the
// pass is then freed).
int prepare_work_display(const WorkModel& model);

// Frees the pass state.
void free_face_buffers();

// Applies the pass's display transform to `point` in place: rotation when
// `rotate`, then translation when `translate`.
void apply_work_display_transform(int rotate, int translate, double* point);

// The cell's border flags: side k is 1 when the cell lies on outer side k and
// that side's mark of the cell's dexel is 1 (covered by a rectangle).
void flag_border_cell_faces(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, int* flags);

// Drawing state of one block.
struct WorkBlockDrawing {
  int32_t mode = kWorkDrawFilled;
  uint32_t list = 0;
  int32_t counter = 0;      // primitives drawn
  int32_t colour = -1;      // current colour entry, -1 none
  int32_t open = 0;         // 1 while a glBegin is open
};

// One outer side's share of a block: plane `side` (0-5) over grid lines
// u0..u1 and v0..v1 of the plane's u and v axes. Draws its rectangles.
void draw_outer_face(const WorkModel& model, WorkBlockDrawing* drawing, int side, int32_t u0, int32_t u1, int32_t v0,
                     int32_t v1);

// Fans the loops of one cell's face segments (`keep_out` six flags or
// nullptr) into triangles.
void build_outline_display_lists(WorkBlockDrawing* drawing, const CellFaceSegments& segments, const int* keep_out);

// Draws the block of cells x0..x1-1, y0..y1-1, z0..z1-1 (grid lines) into
// list `list` with `mode`. Returns -1 when no row of the block holds an X
// boundary, else the number of primitives drawn (0: no list was made).
int draw_work_block(const WorkModel& model, int32_t mode, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0,
                    int32_t z1, uint32_t list);

// A recording layer for tests and tools: while set, every triangle that the
// work drawing issues is appended as nine doubles (the display-unit vertices
// given to GL). Owned by whoever sets it.
extern std::vector<double>* g_work_triangle_recorder;
