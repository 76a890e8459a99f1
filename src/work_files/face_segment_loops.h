// The chaining of one cell's face segments into closed loops: the loops of
// each face first, then the loop of the surface inside the cell. The STL
// export and the view's work display lists fan these loops into triangles.
// Keeps no state.
#pragma once

#include <cstdint>

#include "work_files/cell_face_segments.h"

// One closed loop: its points in order (the first not repeated at the end)
// with the attribute byte of each.
struct FaceSegmentLoop {
  int32_t count = 0;
  double points[kMaxCellFaceSegments + 2][3];
  uint8_t attributes[kMaxCellFaceSegments + 2];
};

// Called once per loop of 3 or more points, which it may change (the loop is
// built anew for the next one); returns false to stop the chaining.
using FaceSegmentLoopSink = bool (*)(void* context, FaceSegmentLoop& loop);

// Chains `segments` into loops: for faces 0 to 5 with more than 2 usable
// segments the loops of that face, then the cell loop (across segments and
// the edge segments left over, turned round, pairs of opposite across
// segments dropped). A segment whose two points are equal is not used; with
// `keep_out_flags` (six entries in face-code order, or nullptr for none) the
// edge segments of a flagged face are not used either.
// Returns 1, or 0 when `sink` stopped the chaining.
int chain_face_segment_loops(const CellFaceSegments& segments, const int* keep_out_flags, FaceSegmentLoopSink sink,
                             void* context);
