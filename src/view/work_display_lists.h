// The work's display lists, one per display block and history level: the
// table of list numbers, the state of one rebuild pass (display transform,
// plane marks, dexel end values) and the drawing of one block as outer-plane
// rectangles and cell triangles coloured by pens and paint. GL thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/cell_face_segments.h"
#include "work_files/surface_cell_walk.h"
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

// The state of one rebuild pass. The marks are indexed by dexel, but a block
// reads only those of its own plane cells, which draw_outer_face clears
// before it draws: they are kept from pass to pass, so that a pass costs
// what its blocks cost.
struct WorkDisplayPass {
  ExportTransform transform;
  std::vector<uint8_t> marks[6];  // per outer side, per dexel of its family
};

extern WorkDisplayPass g_work_display_pass;

// Makes the pass state for `model`: its display transform, and buffers sized
// to its dexel families (those of the previous pass are kept when the sizes
// agree). Returns 1, or -1 when memory fails (the marks are then freed).
int prepare_work_display(const WorkModel& model);

// Ends a rebuild pass: the display transform is cleared; the marks are kept
// for the next pass (a pass for a work of other sizes makes them anew).
void free_face_buffers();

// Applies the pass's display transform to `point` in place: rotation when
// `rotate`, then translation when `translate`.
void apply_work_display_transform(int rotate, int translate, double* point);

// The cell's border flags: side k is 1 when the cell lies on outer side k and
// that side's mark of the cell's dexel is 1 (covered by a rectangle).
void flag_border_cell_faces(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, int* flags);

// One primitive of a block in display units: an outer-plane rectangle
// (points 0-3, drawn as the triangles P0 P1 P3 and P2 P3 P1) or a fan
// triangle (points 0-2), with its colour entry and normal.
struct WorkPrimitive {
  int32_t rectangle = 0;
  int32_t colour = 0;
  double normal[3];
  double points[4][3];
};

// Drawing state of one block: the primitives recorded for it, and while they
// are put into the list, the GL state.
struct WorkBlockDrawing {
  int32_t mode = kWorkDrawFilled;
  uint32_t list = 0;
  int32_t counter = 0;       // primitives put into the list
  int32_t colour = -1;       // current colour entry, -1 none
  int32_t open = 0;          // 1 while a glBegin is open
  int32_t fans_started = 0;  // 1 once the first fan triangle was put in
  std::vector<WorkPrimitive> primitives;
};

// One outer side's share of a block: plane `side` (0-5) over grid lines
// u0..u1 and v0..v1 of the plane's u and v axes. Reads the end values of the
// range's dexels (corner lines u0..u1 by v0..v1) and clears the marks of its
// plane cells, then records its rectangles into `drawing` and marks what
// they cover. Safe on several threads for blocks that do not overlap.
// Returns 1, or -1 when memory fails (the rectangles then incomplete).
int draw_outer_face(const WorkModel& model, WorkBlockDrawing* drawing, int side, int32_t u0, int32_t u1, int32_t v0,
                     int32_t v1);

// Fans the loops of one cell's face segments (`keep_out` six flags or
// nullptr) into triangles recorded into `drawing`. Safe on any thread.
void build_outline_display_lists(WorkBlockDrawing* drawing, const CellFaceSegments& segments, const int* keep_out);

// The cell visitor of a block's walk (a SurfaceCellVisitor over a
// WorkBlockCells): the cell's border flags, face segments and fans. Reads
// the pass's marks; safe on several threads at once.
struct WorkBlockCells {
  const WorkModel* model = nullptr;
  WorkBlockDrawing* drawing = nullptr;
  CellFaceSegments segments;
};
int record_work_block_cell(void* context, int32_t ix, int32_t iy, int32_t iz, const EdgeCrossings* edges);

// Puts `primitives` into the block's list through GL, starting the list
// before the first one (the rectangles must come before the fan triangles).
// GL thread only.
void issue_work_primitives(WorkBlockDrawing* drawing, const std::vector<WorkPrimitive>& primitives);

// Ends the open primitive and, when anything was put in, the list.
void close_work_block(WorkBlockDrawing* drawing);

// Draws the block of cells x0..x1-1, y0..y1-1, z0..z1-1 (grid lines) into
// list `list` with `mode` (draw_work_blocks with one block). Returns -1 when
// no cell of the block has material on an X edge and nothing was drawn,
// else the number of primitives drawn (0: no list was made).
int draw_work_block(const WorkModel& model, int32_t mode, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0,
                    int32_t z1, uint32_t list);

// A recording layer for tests and tools: while set, every triangle that the
// work drawing issues is appended as nine doubles (the display-unit vertices
// given to GL). Owned by whoever sets it.
extern std::vector<double>* g_work_triangle_recorder;
