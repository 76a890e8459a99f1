// Surface triangles of a whole work model in the machine frame: large
// rectangles on the six outer grid planes, then the cell walk whose face
// segments are chained into loops and fanned. Each export is one call; its
// transform, marks and buffers live for that call only, and the threads it
// starts end before it returns. Array mode hands the triangle arrays to the
// caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "work_files/cell_face_segments.h"

struct WorkModel;

// Three vertices (x, y, z float32 each) in the order the fan gives them.
struct SurfaceTriangle {
  float vertices[3][3];
};
// The BoundaryAttribute bytes of the three vertices.
struct SurfaceTriangleAttributes {
  uint8_t attributes[3];
};

// Output modes, chosen by the entry count of export_work_triangles.
constexpr int64_t kTriangleFileMode = -200;
enum TriangleOutputMode { kTriangleOutputNone, kTriangleOutputFile, kTriangleOutputArray };

// Model frame to machine frame: rotation (by the stored matrix, see
// transform_point_for_export) and translation.
struct ExportTransform {
  int32_t rotate = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t translate = 0;
  double offset[3] = {0, 0, 0};
};

// The triangles of an array-mode export, owned by the caller.
struct SurfaceTriangleArrays {
  std::vector<SurfaceTriangle> triangles;
  std::vector<SurfaceTriangleAttributes> attributes;
};

// One export. `count` on entry selects the mode: kTriangleFileMode writes
// every facet through the STL facet writers (an STL save must be in
// progress), 0 or more collects into `arrays`, any other negative value runs
// the walk and emits nothing. With `region_mode` 1 the cell walk is limited to
// the box region[0..2] (minimum) to region[3..5] (maximum), model frame.
// `walk_every_cell` 1 makes the cell walk visit every cell of its range, the
// reference that the walk of the cells with boundaries on their edges must
// equal. On return `cells_visited` holds the cells the walk handed to the cell
// step, and `walk_result` is -1 when no cell of the walked range has material
// on an X edge, else 0 (the result a display block of those cells keeps).
struct SurfaceExportRequest {
  int64_t count = 0;
  SurfaceTriangleArrays* arrays = nullptr;
  int32_t region_mode = 0;
  double region[6] = {0, 0, 0, 0, 0, 0};
  int32_t walk_every_cell = 0;
  int64_t cells_visited = 0;
  int32_t walk_result = -1;
};

// Threads an export walks the cells on: 0 (the default) one per processor
// (std::thread::hardware_concurrency), fewer for a small region; n > 0
// exactly n, 1 meaning wholly on the calling thread. Whatever the number, the
// output is the same bytes.
// Owned by surface_triangles.cpp; set it between exports.
extern std::atomic<int32_t> g_surface_export_threads;

constexpr int kSurfaceNoMemory = -1;      // a buffer or a growth of the arrays failed
constexpr int kSurfaceWriteFailed = -2;   // an STL facet write failed

// Turns `model` (which must hold a grid) into surface triangles as `request`
// says: the cell walk's fans first (walked in slabs of Z on the threads of
// g_surface_export_threads, the slabs' results taken in order by the calling
// thread, which alone writes the STL file), then the boundary rectangles, each split
// into a fan from its centre through the grid points of its sides that other
// facets use (so the mesh has no T-junction); an uncut box gives 12 facets. On return `request->count` holds the number of facets written (file
// mode) or of triangles in `arrays` (array mode, whose vectors then hold
// exactly that many records); mode none leaves it as it was.
// Returns 1; 0 when the record holds no grid, or when in array mode the first
// allocation fails (nothing done either way);
// kSurfaceNoMemory when a later buffer cannot be had (the arrays are then
// emptied); kSurfaceWriteFailed when a facet write failed (the export stops).
int export_work_triangles(const WorkModel& model, SurfaceExportRequest* request);

// The ExportTransform of `model`'s placement: no rotation when the placement's
// 3x3 part is the identity, else the inverse of it as invert_matrix3 stores
// it; a translation when any translation component is not 0.
ExportTransform make_export_transform(const WorkModel& model);

// Applies `transform` to `point` in place: x' = x*r0 + y*r1 + z*r2 and so on
// with the stored matrix when rotating, then adds the offset when translating.
void transform_point_for_export(const ExportTransform& transform, double* point);

// The first and last boundary (with attributes) of every dexel of `family`
// (0 X, 1 Y, 2 Z) in index order, into vectors of the family's dexel count. An
// empty dexel gives first = the axis' last grid coordinate, last = its first,
// and attributes 0. Returns 1, or kSurfaceNoMemory (outputs then unspecified).
struct DexelEndValues {
  std::vector<double> first, last;
  std::vector<uint8_t> first_attributes, last_attributes;
};
int collect_dexel_end_values(const WorkModel& model, int family, DexelEndValues* out);

// Initial capacity of an array-mode export over cx x cy x cz cells:
// 8 x ((cx + cy) x cz + cx x cy), at least 1000.
int64_t surface_triangle_capacity(int64_t cx, int64_t cy, int64_t cz);
