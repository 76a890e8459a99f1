// chain_face_segment_loops: face loops, then the cell loop, each grown from
// its first free segment by exact point matches.
#include "work_files/face_segment_loops.h"

namespace {

// Working copy of a segment, so that marks can be set without changing the caller's list. A code
// below kAcrossFaceCode is the face of an edge segment; an across segment has its face plus
// kAcrossFaceCode. `free` is cleared when a loop takes the segment and set again when that loop
// fails.
struct LoopSegment {
  double points[2][3];
  uint8_t attributes[2];
  int32_t code;
  bool kept;  // not dropped, not kept out
  bool free;
};

// No tolerance: segments chain only where their end points have equal coordinates, so points must
// not be recomputed or rounded separately on the way here.
bool equal3(const double* a, const double* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void copy3(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Builds one loop from segment `start` over the free segments after it whose
// code `allowed` accepts (allowed < 0: any). Returns true when it closed,
// false when it could not be continued (its segments are free again).
bool build_loop(LoopSegment* list, int32_t n, int32_t start, int allowed, FaceSegmentLoop* loop) {
  auto accepts = [allowed](const LoopSegment& s) {
    return allowed < 0 || s.code == allowed || s.code == allowed + kAcrossFaceCode;
  };
  // Remembers what this loop used, so that a dead end can give it back. A segment is taken once at
  // most, which bounds this list and the loop's points.
  int32_t taken[kMaxCellFaceSegments];
  int32_t taken_count = 0;
  list[start].free = false;
  taken[taken_count++] = start;
  loop->count = 2;
  copy3(list[start].points[0], loop->points[0]);
  copy3(list[start].points[1], loop->points[1]);
  loop->attributes[0] = list[start].attributes[0];
  loop->attributes[1] = list[start].attributes[1];
  for (;;) {
    int32_t found = -1;
    const double* last = loop->points[loop->count - 1];
    const double* before_last = loop->points[loop->count - 2];
    // Starting after `start` misses nothing: the callers go upwards and stop at the first failure,
    // so earlier acceptable segments are already in closed loops.
    for (int32_t j = start + 1; j < n; j++) {
      const LoopSegment& s = list[j];
      if (!s.free || !s.kept || !accepts(s)) continue;
      // The second test forbids going straight back: after A to B, the segment B to A is passed
      // over. A closed loop therefore has at least 3 points.
      if (equal3(s.points[0], last) && !equal3(s.points[1], before_last)) {
        found = j;
        break;
      }
    }
    if (found < 0) {
      for (int32_t k = 0; k < taken_count; k++) list[taken[k]].free = true;
      return false;
    }
    list[found].free = false;
    taken[taken_count++] = found;
    // The closing point is the first one again and is not stored. A-B, B-C, C-A gives the points
    // A, B, C, and A keeps the attribute from the first segment.
    if (equal3(list[found].points[1], loop->points[0])) return true;
    copy3(list[found].points[1], loop->points[loop->count]);
    loop->attributes[loop->count] = list[found].attributes[1];
    loop->count++;
  }
}

bool reverses(const LoopSegment& a, const LoopSegment& b) {
  return equal3(a.points[0], b.points[1]) && equal3(a.points[1], b.points[0]);
}

}  // namespace

int chain_face_segment_loops(const CellFaceSegments& segments, const int* keep_out_flags, FaceSegmentLoopSink sink,
                             void* context) {
  LoopSegment list[kMaxCellFaceSegments];
  int32_t n = segments.count;
  int32_t per_face[6] = {0, 0, 0, 0, 0, 0};
  for (int32_t k = 0; k < n; k++) {
    const FaceSegment& f = segments.segments[k];
    LoopSegment& s = list[k];
    copy3(f.points[0], s.points[0]);
    copy3(f.points[1], s.points[1]);
    s.attributes[0] = f.attributes[0];
    s.attributes[1] = f.attributes[1];
    s.code = f.code;
    s.free = true;
    // A segment of no length would continue a loop at its own point and store that point twice.
    s.kept = !equal3(f.points[0], f.points[1]);
    // Only edge segments are kept out; the across segments of a flagged face stay, as the cell
    // loop needs them.
    if (s.kept && keep_out_flags && f.code < kAcrossFaceCode && keep_out_flags[f.code]) s.kept = false;
    if (s.kept) per_face[f.code % kAcrossFaceCode]++;
  }
  FaceSegmentLoop loop;
  for (int face = 0; face < 6; face++) {
    // Fewer than three segments cannot close a loop, given the ban on turning back.
    if (per_face[face] <= 2) continue;
    for (int32_t start = 0; start < n; start++) {
      LoopSegment& s = list[start];
      if (!s.free || !s.kept || (s.code != face && s.code != face + kAcrossFaceCode)) continue;
      // One dead end gives up the whole face. Its edge segments that are still free are then
      // offered to the cell loop below.
      if (!build_loop(list, n, start, face, &loop)) break;
      if (loop.count >= 3 && !sink(context, loop)) return 0;
    }
  }
  // The cell loop: across segments first, then the free edge segments, all
  // turned round so that the surface inside the cell faces out.
  LoopSegment cell[kMaxCellFaceSegments];
  int32_t m = 0;
  // Across segments go in even when a face loop has used them, since they border both that face
  // and the inner surface. Edge segments go in only if still free.
  for (int pass = 0; pass < 2; pass++)
    for (int32_t k = 0; k < n; k++) {
      const LoopSegment& s = list[k];
      bool across = s.code >= kAcrossFaceCode;
      if (!s.kept || across != (pass == 0)) continue;
      if (!across && !s.free) continue;
      LoopSegment& t = cell[m++];
      // Points and attributes are swapped together, so each attribute stays with its point.
      copy3(s.points[1], t.points[0]);
      copy3(s.points[0], t.points[1]);
      t.attributes[0] = s.attributes[1];
      t.attributes[1] = s.attributes[0];
      t.code = s.code;
      t.kept = true;
      t.free = true;
    }
  if (m > 2)
    for (int32_t i = 0; i < m; i++) {
      if (!cell[i].free || cell[i].code < kAcrossFaceCode) continue;
      // Two opposite across segments cancel out, and the break lets each one cancel a single
      // partner only.
      for (int32_t j = i + 1; j < m; j++)
        if (cell[j].free && cell[j].code >= kAcrossFaceCode && reverses(cell[i], cell[j])) {
          cell[i].free = false;
          cell[j].free = false;
          break;
        }
    }
  for (int32_t start = 0; start < m; start++) {
    if (!cell[start].free) continue;
    if (!build_loop(cell, m, start, -1, &loop)) break;
    if (loop.count >= 3 && !sink(context, loop)) return 0;
  }
  // Also reached when some segments could not be chained; 0 is kept for a stop by the sink.
  return 1;
}
