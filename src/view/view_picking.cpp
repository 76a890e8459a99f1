// Screen projection, pick candidates and the picked point (see view_picking.h).
#include "view/view_picking.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "simulation/tool_placement_cut.h"
#include "view/axis_orientation.h"
#include "view/coordinate_frames.h"
#include "view/render_scene.h"
#include "view/scene_lists.h"
#include "view/view_input_state.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "work_model/dexel_lists.h"
#include "work_model/disused_part_removal.h"
#include "work_model/geometry.h"
#include "work_model/work_model.h"

// Finds what lies under the cursor by projecting points with the camera's own arithmetic and
// comparing them in pixels, not by reading back the drawn picture. A collector fills a candidate
// buffer and reports the largest depth; choose_pick_candidate ranks the entries, and the winner
// goes to the caller or into `g_picked_point`. The buffers are reused, so candidates last only
// until the next pick of their kind. A changed picked point only marks its list, which
// build_picked_point_list fills later.
PickedPoint g_picked_point;

namespace {

PickCandidate g_work_candidates[kMaxWorkPickHits];
PickCandidate g_vice_candidates[kMaxVicePickHits];
double g_boundary_values[kMaxDexelBoundaries];
int32_t g_boundary_ids[kMaxDexelBoundaries];

// Screen position and depth of `point` (mm, machine frame) as drawn.
void project_machine_point(const double* point, double* depth, double* screen) {
  double table[3];
  convert_point_to_table_frame(point, table);
  project_point_to_screen(table, depth, screen);
}

struct HitWindow {
  double cursor[2];
  double radius;
};

// Keeps the candidate when its projection lies within the window.
bool keep_if_near(const HitWindow& w, const double* point, PickCandidate* c) {
  double depth, screen[2];
  project_machine_point(point, &depth, screen);
  double dx = screen[0] - w.cursor[0], dy = screen[1] - w.cursor[1];
  // The cheap box test spares far points the square root. The circle test after it is strict: a
  // point exactly at the radius is dropped.
  if (std::fabs(dx) > w.radius || std::fabs(dy) > w.radius) return false;
  double distance = std::sqrt(dx * dx + dy * dy);
  if (distance >= w.radius) return false;
  // `c` is written only from here on, so a rejected point leaves its slot to the next one.
  for (int i = 0; i < 3; i++) c->point[i] = point[i];
  c->depth = depth;
  // Scaled like the depth, which is millimetres / divisor × zoom, so one pixel off the cursor
  // weighs as much as one millimetre of depth: 10 pixels at divisor 500 and zoom 1 give 0.02.
  c->distance = distance / g_view_state.scale_divisor * g_view_state.zoom;
  return true;
}

// The boundary's point of dexel (a, b) of `family` at `value`, placed.
void boundary_point(const WorkModel& work, int family, int32_t a, int32_t b, double value, double* out) {
  double p[3];
  // The two indices follow the cycle X, Y, Z after the dexel's own axis: Z has (x, y), X has (y,
  // z) and Y has (z, x). family_extents must keep the same order.
  if (family == kFamilyZ) {
    p[0] = work.grid_x[static_cast<uint64_t>(a)], p[1] = work.grid_y[static_cast<uint64_t>(b)], p[2] = value;
  } else if (family == kFamilyX) {
    p[0] = value, p[1] = work.grid_y[static_cast<uint64_t>(a)], p[2] = work.grid_z[static_cast<uint64_t>(b)];
  } else {
    p[0] = work.grid_x[static_cast<uint64_t>(b)], p[1] = value, p[2] = work.grid_z[static_cast<uint64_t>(a)];
  }
  if (work.not_identity) mat34_apply_point(&work.placement, p, out);
  else for (int i = 0; i < 3; i++) out[i] = p[i];
}

// The grid counts of a family's two dexel indices.
void family_extents(const WorkModel& work, int family, int32_t* na, int32_t* nb) {
  if (family == kFamilyZ) *na = work.nx, *nb = work.ny;
  else if (family == kFamilyX) *na = work.ny, *nb = work.nz;
  else *na = work.nz, *nb = work.nx;
}

// Appends the family's hits from out[count] on and returns the new count, so successive families
// share one buffer and one running maximum depth. A full buffer ends the walk at once.
int32_t collect_family(const WorkModel& work, int family, const HitWindow& w, PickCandidate* out, int32_t count,
                       int32_t capacity, double* max_depth) {
  const DexelFamily* f = current_family(work, family);
  int32_t na, nb;
  family_extents(work, family, &na, &nb);
  for (int32_t b = 0; b < nb; b++)
    for (int32_t a = 0; a < na; a++) {
      int64_t d = dexel_index(work, family, a, b);
      int32_t n = load_dexel_values_ids(*f, d, g_boundary_values, g_boundary_ids);
      for (int32_t k = 0; k < n; k++) {
        if (count >= capacity) return count;
        double point[3];
        boundary_point(work, family, a, b, g_boundary_values[k], point);
        PickCandidate& c = out[count];
        if (!keep_if_near(w, point, &c)) continue;
        c.block_id = g_boundary_ids[k];
        c.family = family, c.a = a, c.b = b, c.boundary = k, c.dexel = d;
        // The first hit sets the maximum whatever its sign: depths beyond the rotation centre are
        // negative and would lose to the starting 0.
        if (count == 0 || c.depth > *max_depth) *max_depth = c.depth;
        count++;
      }
    }
  return count;
}

bool run_active() { return g_simulation_run_state.run_mode.load() != kRunModeIdle; }

// The comparison is exact, without tolerance: with X locked at 12.5, a candidate at 12.5001 is
// refused.
bool breaks_lock(const PickCandidate& c) {
  for (int i = 0; i < 3; i++)
    if (g_picked_point.locks[i] && c.point[i] != g_picked_point.point[i]) return true;
  return false;
}

}  // namespace

// Does on the CPU what apply_view_transform and set_view_projection have OpenGL do, so a change to
// either side must be made in both or picks miss the drawn picture.
void project_point_to_screen(const double* point, double* depth, double* screen) {
  const ViewState& v = g_view_state;
  double x = (point[0] / v.scale_divisor - v.rotation_centre[0]) * v.zoom;
  double y = (point[1] / v.scale_divisor - v.rotation_centre[1]) * v.zoom;
  double z = (point[2] / v.scale_divisor - v.rotation_centre[2]) * v.zoom;
  if (g_machine_definition.axis_direction > 0) permute_axes_for_orientation(&x, &y, &z);
  double turned_x = v.azimuth_cos * x - v.azimuth_sin * y;
  double turned_y = v.azimuth_sin * x + v.azimuth_cos * y;
  *depth = v.elevation_cos * z - v.elevation_sin * turned_y;
  double up = v.elevation_cos * turned_y + v.elevation_sin * z;
  double w2 = view_half_width(), h2 = view_half_height();
  if (v.perspective) {
    // With a half height of 300 pixels the factor is about 1120, so at camera distance -4 one unit
    // covers 280 pixels at depth 0 and 373 at depth 1.
    double s = view_perspective_factor() / std::fabs(*depth + v.camera_distance);
    screen[0] = s * turned_x + w2;
    screen[1] = h2 - s * up;
  } else {
    // Half the height scales both directions, since the orthographic box is always 2 units high
    // and its width follows the aspect.
    screen[0] = h2 * turned_x + w2;
    screen[1] = h2 - h2 * up;
  }
}

int32_t collect_work_surface_hits(const int32_t* cursor, PickCandidate* out, int32_t capacity, double* max_depth) {
  const WorkModel& work = g_work_models[0];
  *max_depth = 0;
  if (!g_work_exists_flag || work.nx <= 0 || capacity <= 0) return 0;
  capacity = std::min(capacity, kMaxWorkPickHits);
  int32_t largest = std::max(work.nx, std::max(work.ny, work.nz));
  // A view 1000 pixels wide at zoom 2 with 200 cells along the longest axis gives 7 pixels. The
  // clamp below keeps at least 1 pixel on fine grids and at most the view's height.
  double radius = g_view_state.width * g_view_state.zoom * 0.7 / largest;
  radius = std::min(std::max(radius, 1.0), static_cast<double>(g_view_state.height));
  HitWindow w{{static_cast<double>(cursor[0]), static_cast<double>(cursor[1])}, radius};
  std::unique_lock<std::mutex> lock(g_cutting_kernel_mutex, std::defer_lock);
  // Held until return, so all three families are read from one state of the work; an idle view
  // takes no lock.
  if (run_active()) lock.lock();
  int32_t count = 0;
  for (int family : {kFamilyZ, kFamilyX, kFamilyY})
    count = collect_family(work, family, w, out, count, capacity, max_depth);
  return count;
}

// Each triangle carries its own three corners, so a corner shared by several triangles is stored
// once for each and uses up that many slots.
int32_t pick_path_points(const int32_t* cursor, PickCandidate* out, int32_t capacity, double* max_depth) {
  *max_depth = 0;
  capacity = std::min(capacity, kMaxVicePickHits);
  HitWindow w{{static_cast<double>(cursor[0]), static_cast<double>(cursor[1])}, kVicePickRadius};
  int32_t count = 0;
  for (const PartMesh& mesh : g_machine_part_models.vice_meshes)
    for (int32_t t = 0; t < mesh.triangle_count && t < static_cast<int32_t>(mesh.triangles.size()); t++)
      for (int k = 0; k < 3; k++) {
        if (count >= capacity) return count;
        PickCandidate& c = out[count];
        // `vertices` holds nine numbers per triangle, so corner k starts at 3 * k.
        if (!keep_if_near(w, &mesh.triangles[static_cast<size_t>(t)].vertices[3 * k], &c)) continue;
        c.block_id = 0;
        c.family = -1, c.a = c.b = c.boundary = 0, c.dexel = 0;
        if (count == 0 || c.depth > *max_depth) *max_depth = c.depth;
        count++;
      }
  return count;
}

// With a maximum depth of 0.5, a hit at depth 0.5 and distance 0.02 measures 0.02 and beats one at
// depth 0.3 and distance 0.001, which measures about 0.2. The maximum still counts candidates that
// the locks then exclude.
int32_t choose_pick_candidate(const PickCandidate* candidates, int32_t count, double max_depth, int32_t use_locks) {
  double best = 99999999.0;
  int32_t chosen = -1;
  for (int32_t i = 0; i < count; i++) {
    const PickCandidate& c = candidates[i];
    if (use_locks && breaks_lock(c)) continue;
    double depth_gap = max_depth - c.depth;
    double measure = std::sqrt(c.distance * c.distance + depth_gap * depth_gap);
    if (measure < best) {
      best = measure;
      chosen = i;
    }
  }
  return chosen;
}

// Ignores the coordinate locks and leaves `g_picked_point` alone. An empty candidate list gives
// index -1 and so returns 0.
int pick_nearest_work_surface(const int32_t* cursor, double* point, PieceStart* seed) {
  double max_depth;
  int32_t count = collect_work_surface_hits(cursor, g_work_candidates, kMaxWorkPickHits, &max_depth);
  int32_t best = choose_pick_candidate(g_work_candidates, count, max_depth, 0);
  if (best < 0) return 0;
  const PickCandidate& c = g_work_candidates[best];
  for (int i = 0; i < 3; i++) point[i] = c.point[i];
  if (seed) {
    seed->family = c.family;
    seed->a = c.a;
    seed->b = c.b;
    seed->dexel = c.dexel;
    // Boundaries pair up as the two ends of a segment: 4 and 5 both belong to segment 2.
    seed->segment = c.boundary / 2;
  }
  return 1;
}

int vice_model_exists() {
  for (const PartMesh& mesh : g_machine_part_models.vice_meshes)
    if (mesh.triangle_count > 0) return 1;
  return 0;
}

int pick_nearest_path_point(const int32_t* cursor, int32_t shift) {
  bool work = g_work_exists_flag && g_work_models[0].nx > 0;
  // Outside the measuring mode the work is searched even when there is none, which yields no
  // candidates and returns 0.
  bool vices = g_view_input_state.mouse_mode == kMouseMeasure && (!work || (shift && vice_model_exists()));
  double max_depth;
  const PickCandidate* candidates = vices ? g_vice_candidates : g_work_candidates;
  int32_t count = vices ? pick_path_points(cursor, g_vice_candidates, kMaxVicePickHits, &max_depth)
                        : collect_work_surface_hits(cursor, g_work_candidates, kMaxWorkPickHits, &max_depth);
  if (count == 0) return 0;
  int32_t best = choose_pick_candidate(candidates, count, max_depth, 1);
  // Something was hit but the locks refused all of it: the picked point stays, yet the result is
  // 1.
  if (best < 0) return 1;
  const PickCandidate& c = candidates[best];
  PickedPoint& p = g_picked_point;
  // An identical pick leaves the list's state alone and so causes no rebuild; the same place with
  // another block id counts as a change.
  if (c.point[0] == p.point[0] && c.point[1] == p.point[1] && c.point[2] == p.point[2] && c.block_id == p.block_id)
    return 1;
  for (int i = 0; i < 3; i++) p.point[i] = c.point[i];
  p.block_id = c.block_id;
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(2);
  return 1;
}

void build_picked_point_list() {
  uint8_t state = g_scene_dirty_flags.lists[kPickedPointDisplayList].load();
  uint32_t number = scene_list_number(kListPickedPoint);
  if (state != 2) return;
  double d = g_view_state.scale_divisor;
  begin_scene_list(number);
  glPointSize(5.0f);
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_POINTS);
  // The divisor is baked into the list here, so a new divisor shows only after another rebuild.
  glVertex3d(g_picked_point.point[0] / d, g_picked_point.point[1] / d, g_picked_point.point[2] / d);
  glEnd();
  // The size is recorded in the list too; without this reset, points drawn after it would keep 5
  // pixels.
  glPointSize(1.0f);
  glEndList();
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(1);
}

void install_picked_point_list_builder() { g_scene_list_builders[kListPickedPoint] = build_picked_point_list; }
