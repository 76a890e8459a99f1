// Face segments of one grid cell from its four reconciled edges per face:
// edge segments coded for the face across the edge, own-coded strips, and
// segments across the face from an exit crossing to the next entry.
#include "work_files/cell_face_segments.h"

namespace {

// A set of edge cases as a bit mask, so that each of the many membership
// tests below is one shift and mask.
template <typename... Cases>
constexpr uint32_t cases(Cases... c) {
  return ((1u << c) | ...);
}

bool in(int32_t c, uint32_t set) { return c >= 0 && c < 32 && ((set >> c) & 1u) != 0; }

// Whether a flanking edge has a boundary at the corner that is its low or its
// high end.
bool has_boundary_at(const EdgeCrossings& e, bool low_end) {
  return low_end ? in(e.edge_case, cases(2, 4, 8)) : in(e.edge_case, cases(3, 4, 6));
}

uint8_t flank_attribute(const EdgeCrossings& e, bool low_end) {
  if (low_end || e.count < 1) return e.attributes[0];
  return e.attributes[e.count - 1];
}

// One end of a segment: a coordinate along the edge and its attribute.
struct EdgePoint {
  double value;
  uint8_t attribute;
};

// Flanking edges per edge (0-based): at the edge's low end and at its high
// end, with whether the flanking edge meets the corner with its low end.
struct Flanks {
  int low_edge;
  bool low_edge_low_end;
  int high_edge;
  bool high_edge_low_end;
};
constexpr Flanks kFlanks[4] = {
    {3, true, 1, true},    // edge 1: edge 4 low end, edge 2 low end
    {0, false, 2, false},  // edge 2: edge 1 high end, edge 3 high end
    {3, false, 1, false},  // edge 3: edge 4 high end, edge 2 high end
    {0, true, 2, true},    // edge 4: edge 1 low end, edge 3 low end
};

// Edge k's range along its own axis and its fixed coordinate on the face.
void edge_frame(const CellFace& face, int k, double* lo, double* hi) {
  if (k == 0 || k == 2) {
    *lo = face.f0;
    *hi = face.f1;
  } else {
    *lo = face.g0;
    *hi = face.g1;
  }
}

void edge_point_3d(const CellFace& face, int k, double value, double* out) {
  out[face.axis_a] = face.plane;
  switch (k) {
    case 0: out[face.axis_f] = value; out[face.axis_g] = face.g0; break;
    case 1: out[face.axis_f] = face.f1; out[face.axis_g] = value; break;
    case 2: out[face.axis_f] = value; out[face.axis_g] = face.g1; break;
    default: out[face.axis_f] = face.f0; out[face.axis_g] = value; break;
  }
}

bool is_high_face(const CellFace& face) { return face.code % 2 == 1; }

// Appends the segment A to B (A on edge ka, B on edge kb), swapped on a high
// face.
void append(const CellFace& face, int ka, EdgePoint a, int kb, EdgePoint b, int32_t code, CellFaceSegments* out) {
  if (out->count >= kMaxCellFaceSegments) return;
  FaceSegment& s = out->segments[out->count++];
  int first = is_high_face(face) ? 1 : 0;
  edge_point_3d(face, ka, a.value, s.points[first]);
  s.attributes[first] = a.attribute;
  edge_point_3d(face, kb, b.value, s.points[1 - first]);
  s.attributes[1 - first] = b.attribute;
  s.code = code;
}

int across_code_of_edge(const CellFace& face, int k) {
  switch (k) {
    case 0: return 2 * face.axis_g;
    case 1: return 2 * face.axis_f + 1;
    case 2: return 2 * face.axis_g + 1;
    default: return 2 * face.axis_f;
  }
}

// The edge segment of edge k for the face across it, in ascending order
// along the edge (from lower to higher). Returns false when none is made.
bool edge_segment_range(const CellFace& face, int k, bool others_empty, EdgePoint* low, EdgePoint* high) {
  const EdgeCrossings& e = *face.edges[k];
  const Flanks& fl = kFlanks[k];
  const EdgeCrossings& low_flank = *face.edges[fl.low_edge];
  const EdgeCrossings& high_flank = *face.edges[fl.high_edge];
  double lo, hi;
  edge_frame(face, k, &lo, &hi);
  int32_t c = e.edge_case;
  if (c == 1) {
    if (!has_boundary_at(low_flank, fl.low_edge_low_end) || !has_boundary_at(high_flank, fl.high_edge_low_end))
      return false;
    *low = {lo, flank_attribute(low_flank, fl.low_edge_low_end)};
    *high = {hi, flank_attribute(high_flank, fl.high_edge_low_end)};
    return true;
  }
  if (in(c, cases(4, 6, 8)) || (c == 9 && others_empty)) {
    *low = {e.values[0], e.attributes[0]};
    *high = {e.values[1], e.attributes[1]};
    return true;
  }
  if (in(c, cases(2, 5))) {
    if (!has_boundary_at(high_flank, fl.high_edge_low_end)) return false;
    *low = {e.values[0], e.attributes[0]};
    *high = {hi, flank_attribute(high_flank, fl.high_edge_low_end)};
    return true;
  }
  if (in(c, cases(3, 7))) {
    if (!has_boundary_at(low_flank, fl.low_edge_low_end)) return false;
    *low = {lo, flank_attribute(low_flank, fl.low_edge_low_end)};
    *high = {e.values[e.count - 1], e.attributes[e.count - 1]};
    return true;
  }
  return false;
}

// `active` is the number of the face's edges with a case above 0 (cases are
// never below 0, so the other edges are all empty when none of them is
// active).
void append_edge_segments(const CellFace& face, int k, int active, CellFaceSegments* out) {
  const EdgeCrossings& e = *face.edges[k];
  bool others_active = active - (e.edge_case > 0 ? 1 : 0) > 0;
  if (e.edge_case == 9 && others_active) {
    if (!face.own_flag) {
      EdgePoint v0{e.values[0], e.attributes[0]}, v1{e.values[1], e.attributes[1]};
      if (k < 2) append(face, k, v1, k, v0, face.code, out);
      else append(face, k, v0, k, v1, face.code, out);
    }
    return;
  }
  if (face.edge_flags[k]) return;
  EdgePoint low, high;
  if (!edge_segment_range(face, k, !others_active, &low, &high)) return;
  int32_t code = across_code_of_edge(face, k);
  if (k < 2) append(face, k, low, k, high, code, out);
  else append(face, k, high, k, low, code, out);
}

EdgePoint exit_point(const EdgeCrossings& e, int k) {
  int i = k < 2 ? e.count - 1 : 0;
  if (i < 0) i = 0;
  return {e.values[i], e.attributes[i]};
}

EdgePoint entry_point(const EdgeCrossings& e, int k) {
  int i = k < 2 ? 0 : e.count - 1;
  if (i < 0) i = 0;
  return {e.values[i], e.attributes[i]};
}

// The target edge (0-based) of the exit of edge k, or -1 when the exit does
// not apply or no target holds.
int across_target(const int32_t* e, int k) {
  const int32_t e1 = e[0], e2 = e[1], e3 = e[2], e4 = e[3];
  constexpr uint32_t starts_hi = cases(3, 4, 6, 7, 8, 9);
  constexpr uint32_t starts_lo = cases(2, 4, 5, 6, 8, 9);
  switch (k) {
    case 0:
      if (in(e1, cases(7, 8, 9)) || (e1 == 10 && in(e4, cases(1, 2, 3, 4, 7, 8)))) {
        if (in(e2, starts_lo) || (e2 == 11 && !in(e3, cases(0, 7, 8, 9, 10)))) return 1;
        if (in(e3, starts_hi) || (e3 == 10 && !in(e4, cases(0, 7, 8, 9, 10)))) return 2;
        if (in(e4, starts_hi) || (e4 == 10 && e1 != 9)) return 3;
        return -1;
      }
      if (in(e1, cases(3, 4, 6)) && in(e2, cases(0, 5, 6, 9, 11))) {
        if (in(e2, cases(5, 6, 9, 11))) return 1;
        if (in(e3, starts_hi) || (e3 == 10 && !in(e4, cases(7, 8, 9)))) return 2;
        if (in(e4, starts_hi)) return 3;
      }
      return -1;
    case 1:
      if (in(e2, cases(7, 8, 9)) || (e2 == 10 && e1 >= 1 && e1 <= 6)) {
        if (in(e3, starts_hi) || (e3 == 10 && !in(e4, cases(0, 7, 8, 9, 10)))) return 2;
        if (in(e4, starts_hi) || (e4 == 10 && !in(e1, cases(0, 5, 6, 9, 11)))) return 3;
        if (in(e1, starts_lo) || (e1 == 11 && e2 != 9)) return 0;
        return -1;
      }
      if (in(e2, cases(3, 4, 6)) && in(e3, cases(0, 7, 8, 9, 10))) {
        if (in(e3, cases(7, 8, 9, 10))) return 2;
        if (in(e4, starts_hi) || (e4 == 10 && !in(e1, cases(5, 6, 9)))) return 3;
        if (in(e1, starts_lo)) return 0;
      }
      return -1;
    case 2:
      if (in(e3, cases(5, 6, 9)) || (e3 == 11 && e2 >= 1 && e2 <= 6)) {
        if (in(e4, starts_hi) || (e4 == 10 && !in(e1, cases(0, 5, 6, 9, 11)))) return 3;
        if (in(e1, starts_lo) || (e1 == 11 && !in(e2, cases(0, 5, 6, 9, 11)))) return 0;
        if (in(e2, starts_lo) || (e2 == 11 && e3 != 9)) return 1;
        return -1;
      }
      if (in(e3, cases(2, 4, 8)) && in(e4, cases(0, 7, 8, 9, 10))) {
        if (in(e4, cases(7, 8, 9, 10))) return 3;
        if (in(e1, starts_lo) || (e1 == 11 && !in(e2, cases(5, 6, 9)))) return 0;
        if (in(e2, starts_lo)) return 1;
      }
      return -1;
    default:
      if (in(e4, cases(5, 6, 9)) || (e4 == 11 && in(e3, cases(1, 2, 3, 4, 7, 8)))) {
        if (in(e1, starts_lo) || (e1 == 11 && !in(e2, cases(0, 5, 6, 9, 11)))) return 0;
        if (in(e2, starts_lo) || (e2 == 11 && !in(e3, cases(0, 7, 8, 9, 10)))) return 1;
        if (in(e3, starts_hi) || (e3 == 10 && e4 != 9)) return 2;
        return -1;
      }
      if (in(e4, cases(2, 4, 8)) && in(e1, cases(0, 5, 6, 9, 11))) {
        if (in(e1, cases(5, 6, 9, 11))) return 0;
        if (in(e2, starts_lo) || (e2 == 11 && !in(e3, cases(7, 8, 9)))) return 1;
        if (in(e3, starts_hi)) return 2;
      }
      return -1;
  }
}

// Per face code: normal axis, f and g axes and the four edges.
struct FaceLayout {
  int axis_a, axis_f, axis_g;
  int edges[4];
};
constexpr FaceLayout kFaceLayouts[6] = {
    {0, 1, 2, {kEdgeY00, kEdgeZ01, kEdgeY10, kEdgeZ00}},
    {0, 1, 2, {kEdgeY01, kEdgeZ11, kEdgeY11, kEdgeZ10}},
    {1, 2, 0, {kEdgeZ00, kEdgeX01, kEdgeZ10, kEdgeX00}},
    {1, 2, 0, {kEdgeZ01, kEdgeX11, kEdgeZ11, kEdgeX10}},
    {2, 0, 1, {kEdgeX00, kEdgeY01, kEdgeX10, kEdgeY00}},
    {2, 0, 1, {kEdgeX01, kEdgeY11, kEdgeX11, kEdgeY10}},
};

}  // namespace

int build_cell_face_segments(const CellFace& face, CellFaceSegments* out) {
  int32_t before = out->count;
  int32_t cases[4];
  int active = 0;
  for (int k = 0; k < 4; k++) {
    cases[k] = face.edges[k]->edge_case;
    if (cases[k] > 0) active++;
  }
  for (int k = 0; k < 4; k++) append_edge_segments(face, k, active, out);
  for (int k = 0; k < 4; k++) {
    int target = across_target(cases, k);
    if (target < 0) continue;
    append(face, target, entry_point(*face.edges[target], target), k, exit_point(*face.edges[k], k),
           face.code + kAcrossFaceCode, out);
  }
  return out->count - before;
}

int build_cell_segments(const EdgeCrossings* edges, const double* cell_min, const double* cell_max,
                        const int* border_flags, CellFaceSegments* out) {
  out->count = 0;
  for (int code = 0; code < 6; code++) {
    const FaceLayout& layout = kFaceLayouts[code];
    CellFace face;
    face.axis_a = layout.axis_a;
    face.axis_f = layout.axis_f;
    face.axis_g = layout.axis_g;
    face.code = code;
    face.plane = code % 2 == 0 ? cell_min[layout.axis_a] : cell_max[layout.axis_a];
    face.f0 = cell_min[layout.axis_f];
    face.f1 = cell_max[layout.axis_f];
    face.g0 = cell_min[layout.axis_g];
    face.g1 = cell_max[layout.axis_g];
    face.own_flag = border_flags[code];
    bool active = false;
    for (int k = 0; k < 4; k++) {
      face.edges[k] = &edges[layout.edges[k]];
      if (face.edges[k]->edge_case > 0) active = true;
    }
    face.edge_flags[0] = border_flags[2 * face.axis_g];
    face.edge_flags[1] = border_flags[2 * face.axis_f + 1];
    face.edge_flags[2] = border_flags[2 * face.axis_g + 1];
    face.edge_flags[3] = border_flags[2 * face.axis_f];
    if (active) build_cell_face_segments(face, out);
  }
  return out->count;
}
