// Classification and corner reconciliation of the twelve edges of a grid cell;
// the cell step of the export and display walks. Keeps no global state: the
// walk state lives in the caller's CellEdgeWalk.
#include "work_files/cell_edge_classification.h"

#include "work_files/outer_plane_sheets.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

void set_one(EdgeCrossings* edge, int32_t edge_case, double value, uint8_t attribute) {
  edge->edge_case = edge_case;
  edge->count = 1;
  edge->values[0] = value;
  edge->attributes[0] = attribute;
}

void set_two(EdgeCrossings* edge, int32_t edge_case, double v0, uint8_t a0, double v1, uint8_t a1) {
  edge->edge_case = edge_case;
  edge->count = 2;
  edge->values[0] = v0;
  edge->attributes[0] = a0;
  edge->values[1] = v1;
  edge->attributes[1] = a1;
}

void set_full(EdgeCrossings* edge) {
  edge->edge_case = 1;
  edge->count = 0;
}

// One segment [s, e] against the case built so far. Returns 1 when the
// classification stops, 0 when the next segment is to be looked at.
int classify_segment_step(double s, uint8_t as, double e, uint8_t ae, double lo, double hi, EdgeCrossings* edge) {
  int32_t current = edge->edge_case;
  if (s == lo) {
    if (e == hi) { set_two(edge, 4, s, as, e, ae); return 1; }
    if (e > hi) { set_one(edge, 2, s, as); return 1; }
    set_two(edge, 8, s, as, e, ae);
    return 0;
  }
  if (s > lo && s < hi) {
    if (e < hi) {
      if (current == 0 || current == 10) set_two(edge, 9, s, as, e, ae);
      else if (current == 7) set_one(edge, 7, e, ae);
      else if (current == 8 || current == 9) { edge->values[1] = e; edge->attributes[1] = ae; }
      return 0;
    }
    if (e == hi) {
      if (current == 0 || current == 10) set_two(edge, 6, s, as, e, ae);
      else if (current == 7) set_one(edge, 3, e, ae);
      else if (current == 8) { edge->edge_case = 4; edge->values[1] = e; edge->attributes[1] = ae; }
      else if (current == 9) { edge->edge_case = 6; edge->values[1] = e; edge->attributes[1] = ae; }
      return 1;
    }
    if (current == 0 || current == 10) set_one(edge, 5, s, as);
    else if (current == 7) set_full(edge);
    else if (current == 8) { edge->edge_case = 2; edge->count = 1; }
    else if (current == 9) { edge->edge_case = 5; edge->count = 1; }
    return 1;
  }
  if (s == hi) {
    if (current == 0) set_one(edge, 11, s, as);
    else if (current == 10) set_full(edge);
    return 1;
  }
  if (s > hi) return 1;
  // s < lo
  if (e < lo) return 0;
  if (e == lo) { set_one(edge, 10, e, ae); return 0; }
  if (e < hi) { set_one(edge, 7, e, ae); return 0; }
  if (e == hi) { set_one(edge, 3, e, ae); return 1; }
  set_full(edge);
  return 1;
}

// State of a neighbour at a shared corner.
enum CornerState { kCornerOther, kCornerTouch, kCornerBoundary, kCornerClear };

// The corner state of each case 0-11 at an edge's low end and at its high end.
constexpr CornerState kLowEndStates[12] = {kCornerClear,    kCornerOther, kCornerBoundary, kCornerOther,
                                           kCornerBoundary, kCornerOther, kCornerOther,    kCornerOther,
                                           kCornerBoundary, kCornerOther, kCornerTouch,    kCornerClear};
constexpr CornerState kHighEndStates[12] = {kCornerClear,    kCornerOther, kCornerOther,    kCornerBoundary,
                                            kCornerBoundary, kCornerOther, kCornerBoundary, kCornerOther,
                                            kCornerOther,    kCornerOther, kCornerClear,    kCornerTouch};

CornerState corner_state(const EdgeCrossings& neighbour, bool at_low_end) {
  int32_t c = neighbour.edge_case;
  if (c < 0 || c > 11) return kCornerOther;
  return at_low_end ? kLowEndStates[c] : kHighEndStates[c];
}

uint8_t corner_attribute_of(const EdgeCrossings& neighbour, bool at_low_end) {
  if (at_low_end) return neighbour.attributes[0];
  if (neighbour.edge_case == 4 || neighbour.edge_case == 6) return neighbour.attributes[1];
  return neighbour.attributes[0];
}

// Whether the corner met by `first` and `second` is a surface point, and its
// attribute.
bool corner_is_surface_point(const EdgeCrossings& first, bool first_low, const EdgeCrossings& second,
                             bool second_low, uint8_t* attribute) {
  CornerState a = corner_state(first, first_low);
  CornerState b = corner_state(second, second_low);
  bool surface = a == kCornerTouch || b == kCornerTouch || (a == kCornerBoundary && b == kCornerClear) ||
                 (b == kCornerBoundary && a == kCornerClear);
  if (!surface) return false;
  *attribute = (a == kCornerTouch || a == kCornerBoundary) ? corner_attribute_of(first, first_low)
                                                           : corner_attribute_of(second, second_low);
  return true;
}

// Which edge each edge's neighbours are, per the cell's corner table, and
// the corner kind.
struct EdgeNeighbourNames {
  int low_first, low_second, high_first, high_second, corner_kind;
};

constexpr EdgeNeighbourNames kNeighbourNames[kCellEdgeCount] = {
    {kEdgeZ00, kEdgeY00, kEdgeZ10, kEdgeY01, kCornerBothLow},            // X00
    {kEdgeZ01, kEdgeY00, kEdgeZ11, kEdgeY01, kCornerFirstLowSecondHigh}, // X10
    {kEdgeZ00, kEdgeY10, kEdgeZ10, kEdgeY11, kCornerFirstHighSecondLow}, // X01
    {kEdgeZ01, kEdgeY10, kEdgeZ11, kEdgeY11, kCornerBothHigh},           // X11
    {kEdgeZ00, kEdgeX00, kEdgeZ01, kEdgeX10, kCornerBothLow},            // Y00
    {kEdgeZ00, kEdgeX01, kEdgeZ01, kEdgeX11, kCornerFirstHighSecondLow}, // Y10
    {kEdgeZ10, kEdgeX00, kEdgeZ11, kEdgeX10, kCornerFirstLowSecondHigh}, // Y01
    {kEdgeZ10, kEdgeX01, kEdgeZ11, kEdgeX11, kCornerBothHigh},           // Y11
    {kEdgeX00, kEdgeY00, kEdgeX01, kEdgeY10, kCornerBothLow},            // Z00
    {kEdgeX00, kEdgeY01, kEdgeX01, kEdgeY11, kCornerFirstHighSecondLow}, // Z10
    {kEdgeX10, kEdgeY00, kEdgeX11, kEdgeY10, kCornerFirstLowSecondHigh}, // Z01
    {kEdgeX10, kEdgeY01, kEdgeX11, kEdgeY11, kCornerBothHigh},           // Z11
};

constexpr int kReconcileOrder[kCellEdgeCount] = {kEdgeX01, kEdgeX11, kEdgeY10, kEdgeY11, kEdgeX00, kEdgeX10,
                                                 kEdgeY00, kEdgeY01, kEdgeZ00, kEdgeZ10, kEdgeZ01, kEdgeZ11};

int edge_axis(int edge) { return edge / 4; }

bool all_four_have_case(const EdgeCrossings* edges, int first, int32_t edge_case) {
  for (int k = first; k < first + 4; k++)
    if (edges[k].edge_case != edge_case) return false;
  return true;
}

// The four edges of each face, per face code (low X, high X, low Y, high Y,
// low Z, high Z).
constexpr int kFaceEdges[6][4] = {
    {kEdgeY00, kEdgeY10, kEdgeZ00, kEdgeZ01}, {kEdgeY01, kEdgeY11, kEdgeZ10, kEdgeZ11},
    {kEdgeX00, kEdgeX01, kEdgeZ00, kEdgeZ10}, {kEdgeX10, kEdgeX11, kEdgeZ01, kEdgeZ11},
    {kEdgeX00, kEdgeX10, kEdgeY00, kEdgeY01}, {kEdgeX01, kEdgeX11, kEdgeY10, kEdgeY11},
};

// Whether all the material of a cell lies in one of its faces: every edge
// outside that face is empty or only touches one of its corners (case 10 or
// 11). The cell then holds no volume of material: the cell across that face
// emits the face when material lies behind it, and this cell could only emit
// it once more, turned round. Dexel families that disagree on a plane make
// such cells: a wall on a grid plane keeps the dexels in the wall, a floor or
// top on a grid plane loses those in it, so the dexel where the two meet is
// gone and the touches along it are missing from the test of four touches.
bool material_only_in_one_face(const EdgeCrossings* edges) {
  for (int face = 0; face < 6; face++) {
    bool in_face[kCellEdgeCount] = {};
    for (int k = 0; k < 4; k++) in_face[kFaceEdges[face][k]] = true;
    bool only = true;
    for (int k = 0; k < kCellEdgeCount && only; k++) {
      const int32_t c = edges[k].edge_case;
      only = in_face[k] || c == 0 || c == 10 || c == 11;
    }
    if (only) return true;
  }
  return false;
}

// Classifies one edge against a dexel's list, read in place.
void classify_edge(const DexelListView& list, double lo, double hi, EdgeCrossings* edge) {
  edge->edge_case = 0;
  edge->count = 0;
  const int32_t n = list.count;
  if (n <= 0) return;
  const double* v = list.values;
  if (n == 2) {
    if (lo > v[0] && hi < v[1]) { set_full(edge); return; }
    if (hi < v[0] || lo > v[1]) return;
    classify_edge_against_segment(v, list.attributes, lo, hi, edge);
    return;
  }
  classify_edge_against_dexel(v, list.attributes, n, lo, hi, edge);
}

// Classifies one edge against dexel `d` of `family`, read from `sheets` when
// not null.
void classify_edge(const WorkModel& model, const OuterPlaneSheets* sheets, const DexelFamily& family, int f,
                   int64_t d, double lo, double hi, EdgeCrossings* edge) {
  classify_edge(sheets ? surface_dexel_list(model, sheets, f, d) : view_dexel_list(family, d), lo, hi, edge);
}

// The X dexels of row (iy, iz) in the walk, seen once per row.
void enter_row(const WorkModel& model, int32_t iy, int32_t iz, CellEdgeWalk* walk) {
  if (walk->row_model == &model && walk->row_iy == iy && walk->row_iz == iz) return;
  // Only the rows along the outer planes read dexels that may hold sheets.
  const OuterPlaneSheets* sheets =
      iy == 0 || iz == 0 || iy + 2 == model.ny || iz + 2 == model.nz ? walk->sheets : nullptr;
  walk->row_x[0] = surface_dexel_list(model, sheets, kFamilyX, dexel_index(model, kFamilyX, iy, iz));
  walk->row_x[1] = surface_dexel_list(model, sheets, kFamilyX, dexel_index(model, kFamilyX, iy + 1, iz));
  walk->row_x[2] = surface_dexel_list(model, sheets, kFamilyX, dexel_index(model, kFamilyX, iy, iz + 1));
  walk->row_x[3] = surface_dexel_list(model, sheets, kFamilyX, dexel_index(model, kFamilyX, iy + 1, iz + 1));
  walk->row_model = &model;
  walk->row_iy = iy;
  walk->row_iz = iz;
}

// The change reconcile_edge_case_with_neighbours makes, without telling
// whether it changed anything. `edge` has a case above 0.
void reconcile_edge(int corner_kind, EdgeCrossings* edge, double lo, double hi, const EdgeNeighbours& neighbours) {
  // The first neighbour meets this edge with its high end in kinds 0 and 1,
  // the second one in kinds 1 and 3; otherwise with its low end.
  bool first_low = corner_kind == kCornerBothLow || corner_kind == kCornerFirstLowSecondHigh;
  bool second_low = corner_kind == kCornerBothLow || corner_kind == kCornerFirstHighSecondLow;
  uint8_t attribute = 0;
  if (corner_is_surface_point(*neighbours.low_first, first_low, *neighbours.low_second, second_low, &attribute)) {
    int32_t c = edge->edge_case;
    if (c == 1) {
      set_one(edge, 2, lo, attribute);
    } else if (c == 3 || c == 7) {
      set_two(edge, c == 3 ? 4 : 8, lo, attribute, edge->values[0], edge->attributes[0]);
    }
  }
  if (corner_is_surface_point(*neighbours.high_first, first_low, *neighbours.high_second, second_low,
                              &attribute)) {
    int32_t c = edge->edge_case;
    if (c == 1) {
      set_one(edge, 3, hi, attribute);
    } else if (c == 2 || c == 5) {
      set_two(edge, c == 2 ? 4 : 6, edge->values[0], edge->attributes[0], hi, attribute);
    }
  } else if (edge->edge_case == 2 &&
             (neighbours.high_first->edge_case == 0 || neighbours.high_second->edge_case == 0)) {
    set_two(edge, 8, edge->values[0], edge->attributes[0], edge->values[0], edge->attributes[0]);
  }
}

}  // namespace

int32_t classify_edge_against_dexel(const double* values, const uint8_t* attributes, int32_t n, double lo,
                                    double hi, EdgeCrossings* edge) {
  edge->edge_case = 0;
  edge->count = 0;
  if (n < 2 || values[0] > hi || values[n - 1] < lo) return 0;
  for (int32_t k = 0; k + 1 < n; k += 2)
    if (classify_segment_step(values[k], attributes[k], values[k + 1], attributes[k + 1], lo, hi, edge)) break;
  return edge->edge_case;
}

int32_t classify_edge_against_segment(const double* segment, const uint8_t* attributes, double lo, double hi,
                                      EdgeCrossings* edge) {
  edge->edge_case = 0;
  edge->count = 0;
  if (segment[0] == lo && segment[1] == lo && lo < hi) {
    set_one(edge, 10, lo, attributes[1]);
    return 10;
  }
  classify_segment_step(segment[0], attributes[0], segment[1], attributes[1], lo, hi, edge);
  return edge->edge_case;
}

int reconcile_edge_case_with_neighbours(int corner_kind, EdgeCrossings* edge, double lo, double hi,
                                        const EdgeNeighbours& neighbours) {
  if (edge->edge_case <= 0) return 0;
  EdgeCrossings before = *edge;
  reconcile_edge(corner_kind, edge, lo, hi, neighbours);
  bool changed = before.edge_case != edge->edge_case || before.count != edge->count;
  for (int k = 0; k < edge->count && !changed; k++)
    changed = before.values[k] != edge->values[k] || before.attributes[k] != edge->attributes[k];
  return changed ? 1 : 0;
}

void reconcile_cell_edges(EdgeCrossings* edges, const double* cell_min, const double* cell_max) {
  for (int name : kReconcileOrder) {
    if (edges[name].edge_case <= 0) continue;
    const EdgeNeighbourNames& n = kNeighbourNames[name];
    EdgeNeighbours neighbours{&edges[n.low_first], &edges[n.low_second], &edges[n.high_first],
                              &edges[n.high_second]};
    int axis = edge_axis(name);
    reconcile_edge(n.corner_kind, &edges[name], cell_min[axis], cell_max[axis], neighbours);
  }
}

int begin_cell_edge_walk(CellEdgeWalk* walk) {
  *walk = CellEdgeWalk{};
  return 1;
}

int cell_row_has_boundaries(const WorkModel& model, int32_t iy, int32_t iz) {
  const DexelFamily& x = *model.x_family;
  for (int32_t b = iz; b <= iz + 1; b++)
    for (int32_t a = iy; a <= iy + 1; a++)
      if (dexel_boundary_count(x, dexel_index(model, kFamilyX, a, b)) > 0) return 1;
  return 0;
}

int classify_cell_edges(const WorkModel& model, int32_t ix, int32_t iy, int32_t iz, CellEdgeWalk* walk,
                        EdgeCrossings* edges) {
  double cell_min[3] = {model.grid_x[ix], model.grid_y[iy], model.grid_z[iz]};
  double cell_max[3] = {model.grid_x[ix + 1], model.grid_y[iy + 1], model.grid_z[iz + 1]};
  bool reuse = walk->previous_ix == ix - 1 && walk->previous_iy == iy && walk->previous_iz == iz;
  walk->previous_ix = -2;

  // X edges: X (a = y line, b = z line), the row's four dexels.
  enter_row(model, iy, iz, walk);
  for (int k = 0; k < 4; k++) classify_edge(walk->row_x[k], cell_min[0], cell_max[0], &edges[kEdgeX00 + k]);
  if (edges[kEdgeX00].edge_case == 0 && edges[kEdgeX10].edge_case == 0 && edges[kEdgeX01].edge_case == 0 &&
      edges[kEdgeX11].edge_case == 0)
    return 0;

  const DexelFamily& yf = *model.y_family;
  const DexelFamily& zf = *model.z_family;
  // Y dexel (z line, x line) at z + x nz, Z dexel (x line, y line) at x + y nx.
  const int64_t y_low = dexel_index(model, kFamilyY, iz, ix);
  const int64_t z_low = dexel_index(model, kFamilyZ, ix, iy);
  // Only the cells along the outer planes read dexels that may hold sheets.
  const OuterPlaneSheets* sheets = walk->sheets && (ix == 0 || iy == 0 || iz == 0 || ix + 2 == model.nx ||
                                                    iy + 2 == model.ny || iz + 2 == model.nz)
                                       ? walk->sheets
                                       : nullptr;
  if (reuse) {
    edges[kEdgeY00] = walk->high_x_edges[0];
    edges[kEdgeY10] = walk->high_x_edges[1];
    edges[kEdgeZ00] = walk->high_x_edges[2];
    edges[kEdgeZ01] = walk->high_x_edges[3];
  } else {
    classify_edge(model, sheets, yf, kFamilyY, y_low, cell_min[1], cell_max[1], &edges[kEdgeY00]);
    classify_edge(model, sheets, yf, kFamilyY, y_low + 1, cell_min[1], cell_max[1], &edges[kEdgeY10]);
    classify_edge(model, sheets, zf, kFamilyZ, z_low, cell_min[2], cell_max[2], &edges[kEdgeZ00]);
    classify_edge(model, sheets, zf, kFamilyZ, z_low + model.nx, cell_min[2], cell_max[2], &edges[kEdgeZ01]);
  }
  classify_edge(model, sheets, yf, kFamilyY, y_low + model.nz, cell_min[1], cell_max[1], &edges[kEdgeY01]);
  classify_edge(model, sheets, yf, kFamilyY, y_low + model.nz + 1, cell_min[1], cell_max[1], &edges[kEdgeY11]);
  classify_edge(model, sheets, zf, kFamilyZ, z_low + 1, cell_min[2], cell_max[2], &edges[kEdgeZ10]);
  classify_edge(model, sheets, zf, kFamilyZ, z_low + model.nx + 1, cell_min[2], cell_max[2], &edges[kEdgeZ11]);
  walk->high_x_edges[0] = edges[kEdgeY01];
  walk->high_x_edges[1] = edges[kEdgeY11];
  walk->high_x_edges[2] = edges[kEdgeZ10];
  walk->high_x_edges[3] = edges[kEdgeZ11];
  walk->previous_ix = ix;
  walk->previous_iy = iy;
  walk->previous_iz = iz;

  for (int first = 0; first < kCellEdgeCount; first += 4)
    if (all_four_have_case(edges, first, 10) || all_four_have_case(edges, first, 11)) return 0;
  if (material_only_in_one_face(edges)) return 0;

  // Cases 0 and 1 alone make no corner a surface point, so reconciliation
  // would change nothing and step 6 would skip the cell: skip it now.
  bool any_crossing = false;
  for (int k = 0; k < kCellEdgeCount && !any_crossing; k++) any_crossing = edges[k].edge_case > 1;
  if (!any_crossing) return 0;

  reconcile_cell_edges(edges, cell_min, cell_max);

  bool any_surface = false;
  int32_t counts = 0;
  for (int k = 0; k < kCellEdgeCount; k++) {
    if (edges[k].edge_case > 1) any_surface = true;
    counts += edges[k].count;
  }
  if (!any_surface || counts <= 2) return 0;
  return 1;
}
