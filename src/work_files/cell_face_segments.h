// Face segments of one grid cell: the pieces of surface boundary that the
// crossing patterns of a face's four edges give, along a cell edge (a flat
// region in the neighbouring face) or across the face (surface inside the
// cell). Keeps no state; the segments go into the caller's record.
#pragma once

#include <cstdint>

#include "work_files/cell_edge_classification.h"

// Face codes of a cell: low X, high X, low Y, high Y, low Z, high Z.
constexpr int kFaceLowX = 0, kFaceHighX = 1, kFaceLowY = 2, kFaceHighY = 3, kFaceLowZ = 4, kFaceHighZ = 5;
// Added to the face code of a segment that runs across the face.
constexpr int32_t kAcrossFaceCode = 10;
constexpr int kMaxCellFaceSegments = 48;

// A piece of surface boundary on one face of a cell: two points in the model
// frame, the attribute bytes of the boundaries they lie on, and a face code
// (or face code + 10 for a segment across the face).
struct FaceSegment {
  double points[2][3];
  uint8_t attributes[2];
  int32_t code;
};

struct CellFaceSegments {
  int32_t count = 0;
  FaceSegment segments[kMaxCellFaceSegments];
};

// One face of a cell: normal axis `axis_a` (0 X, 1 Y, 2 Z) at `plane`, square
// in the axes `axis_f` and `axis_g` from (f0, g0) to (f1, g1); its code, its
// own border flag, the border flags of the faces across its four edges, and
// its four edges (edge 1 along f at g0, edge 2 along g at f1, edge 3 along f
// at g1, edge 4 along g at f0).
struct CellFace {
  int axis_a, axis_f, axis_g;
  int code;
  double plane, f0, f1, g0, g1;
  int own_flag;
  int edge_flags[4];
  const EdgeCrossings* edges[4];
};

// Appends the face's edge segments (edges 1 to 4) and then its across
// segments (exits 1 to 4) to `out`. Points run from A to B on a low face and
// from B to A on a high face.
// Returns the number of segments appended (0 when the face gives none);
// `out` must have room for 8 more.
int build_cell_face_segments(const CellFace& face, CellFaceSegments* out);

// Builds the segments of every face of the cell [cell_min, cell_max] that has
// an edge with a case above 0, faces 0 to 5 in turn, from the reconciled
// `edges` (indexed by CellEdgeName) and the cell's `border_flags` (six
// entries in face-code order). `out` is emptied first.
// Returns the number of segments made.
int build_cell_segments(const EdgeCrossings* edges, const double* cell_min, const double* cell_max,
                        const int* border_flags, CellFaceSegments* out);
