// Surface triangles of a whole work model in the machine frame: large
// rectangles on the six outer grid planes, then the cell walk whose face
// segments are chained into loops and fanned. Each export is one call; its
// transform, marks and buffers live for that call only. Array mode hands the
// triangle arrays to the caller.
#pragma once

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
struct SurfaceExportRequest {
  int64_t count = 0;
  SurfaceTriangleArrays* arrays = nullptr;
  int32_t region_mode = 0;
  double region[6] = {0, 0, 0, 0, 0, 0};
};

constexpr int kSurfaceNoMemory = -1;      // a buffer or a growth of the arrays failed
constexpr int kSurfaceWriteFailed = -2;   // an STL facet write failed

// Turns `model` (which must hold a grid) into surface triangles as `request`
// says: the cell walk's fans first, then the boundary rectangles, each split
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
