// Rebuild passes of the work's block lists, the slot rule that keeps every
// history level's lists apart, the point and diagnostic displays and list 33.
#include "view/work_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/work_block_pass.h"
#include "view/work_display_requests.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"

namespace {

// Rebuilds the lists of changed blocks and calls them for drawing. build_work_display chooses by
// mesh mode: 0 and 1 go to rebuild_dirty_work_block_lists, which collects a task per changed
// block, has draw_work_blocks draw them and stores the resulting states, while 2 to 6 put dexel
// points or segments into one list. call_work_block_lists then calls just the blocks whose state
// is above 0. The work and the basic model share one pass state, so each rebuild prepares and
// clears it, and neither starts while a block pass is active.
int32_t block_range(const DisplayBlockGrid& grid, int axis, int32_t b, int32_t* first) {
  *first = b * grid.block_size[axis];
  return *first + (b == grid.blocks[axis] - 1 ? grid.last_block_size[axis] : grid.block_size[axis]);
}

// The first slot number that no other level's row holds for `block`.
int32_t free_slot_number(const WorkModel& model, const WorkDisplayListIds& ids, int32_t block) {
  int32_t base = static_cast<int32_t>(g_scene_list_base) + kListWorkBlocks;
  // Slots lie 1000 apart. If level 2 is current and levels 0 and 1 both hold base + 7 for block 7,
  // slot 0 is taken and base + 1007 is returned. The current level's own number does not count as
  // held, so it can be used again.
  for (int32_t k = 0; k <= model.highest_level; k++) {
    int32_t number = base + 1000 * k + block;
    bool held = false;
    for (int32_t level = 0; level < ids.levels && !held; level++)
      held = level != model.current_level &&
             ids.ids[static_cast<size_t>(level) * kBlockStatesPerLevel + block] == number;
    if (!held) return number;
  }
  return base + 1000 * (model.highest_level + 1) + block;
}

// The point of boundary value `v` of dexel (a, b) of `family`: along the
// family's axis v, the dexel's grid lines on the other two, mapped by the
// work's placement and divided by the divisor.
void dexel_point(const WorkModel& model, const ExportTransform& t, int family, int32_t a, int32_t b, double v,
                 double* p) {
  const int axis = family;  // families 0 X, 1 Y, 2 Z run along axes 0, 1, 2
  // The indices follow the axis cyclically: for family Y, v is the Y coordinate, a picks the Z
  // line and b the X line.
  const int axis_a = (axis + 1) % 3, axis_b = (axis + 2) % 3;
  const double* grid[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  p[axis] = v;
  p[axis_a] = grid[axis_a][a];
  p[axis_b] = grid[axis_b][b];
  transform_point_for_export(t, p);
  for (int i = 0; i < 3; i++) p[i] /= g_view_state.scale_divisor;
}

int32_t family_lines(const WorkModel& model, int axis) {
  return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz;
}

void draw_family_points(const WorkModel& model, int family) {
  static const float strong[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static const float light[3][3] = {{1, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 1}};
  const DexelFamily& f = *current_family(model, family);
  const int32_t lines_a = family_lines(model, (family + 1) % 3), lines_b = family_lines(model, (family + 2) % 3);
  ExportTransform t = make_export_transform(model);
  // Sized once for the largest dexel, so the loader has room for each one without a new
  // allocation.
  std::vector<double> values(kMaxDexelBoundaries);
  glBegin(GL_POINTS);
  for (int32_t b = 0; b < lines_b; b++)
    for (int32_t a = 0; a < lines_a; a++) {
      int32_t n = load_dexel_values(f, dexel_index(model, family, a, b), values.data());
      for (int32_t k = 0; k < n; k++) {
        double p[3];
        dexel_point(model, t, family, a, b, values[static_cast<size_t>(k)], p);
        // Boundaries come in pairs, and the shade tells start from end: in family X, boundary 0 is
        // full red and boundary 1 pale red.
        glColor3fv(k % 2 == 0 ? strong[family] : light[family]);
        glVertex3dv(p);
      }
    }
  glEnd();
}

// "MESH MODE" 6: a fixed 2 x 2 set of dexels of each family drawn as line
// segments between their boundary pairs, in red; dexels outside the grid are
// left out.
void draw_diagnostic_dexels(const WorkModel& model) {
  // Per family X, Y, Z: the first grid line of each index (a, b).
  static const int32_t first_lines[3][2] = {{154, 10}, {22, 10}, {154, 22}};
  const float red[4] = {1, 0, 0, 1};
  // Material and colour are both set, so the lines come out red with lighting on or off.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
  glColor4fv(red);
  ExportTransform t = make_export_transform(model);
  std::vector<double> values(kMaxDexelBoundaries);
  glBegin(GL_LINES);
  for (int family = 0; family < 3; family++) {
    const DexelFamily& f = *current_family(model, family);
    const int32_t lines_a = family_lines(model, (family + 1) % 3), lines_b = family_lines(model, (family + 2) % 3);
    for (int32_t b = first_lines[family][1]; b <= first_lines[family][1] + 1; b++)
      for (int32_t a = first_lines[family][0]; a <= first_lines[family][0] + 1; a++) {
        if (a >= lines_a || b >= lines_b) continue;
        int32_t n = load_dexel_values(f, dexel_index(model, family, a, b), values.data());
        // Steps pair by pair and leaves out a last boundary without partner: five values give the
        // segments 0-1 and 2-3.
        for (int32_t k = 0; k + 1 < n; k += 2) {
          double p[3], q[3];
          dexel_point(model, t, family, a, b, values[static_cast<size_t>(k)], p);
          dexel_point(model, t, family, a, b, values[static_cast<size_t>(k) + 1], q);
          glVertex3dv(p);
          glVertex3dv(q);
        }
      }
  }
  glEnd();
}

}  // namespace

// The number is that of block 0 in the slot of the current level: level 2 gives 2000 above the
// first block list.
uint32_t work_single_list_number(const WorkModel& model) {
  return g_scene_list_base + kListWorkBlocks + static_cast<uint32_t>(model.current_level) * 1000u;
}

int rebuild_dirty_work_block_lists(WorkModel* model, WorkDisplayListIds* ids, int32_t mode) {
  if (work_block_pass_active()) return 1;  // a frame drawn from a message pumped during a pass
  if (prepare_work_display(*model) != 1) return -1;
  const DisplayBlockGrid& grid = model->display_blocks;
  int32_t* states = &model->block_states[static_cast<uint64_t>(model->current_level) * kBlockStatesPerLevel];
  int32_t* row = ids->levels > model->current_level
                     ? &ids->ids[static_cast<size_t>(model->current_level) * kBlockStatesPerLevel]
                     : nullptr;
  std::vector<WorkBlockTask> tasks;
  std::vector<int32_t> task_blocks;
  for (int32_t bz = 0; bz < grid.blocks[2]; bz++)
    for (int32_t by = 0; by < grid.blocks[1]; by++)
      for (int32_t bx = 0; bx < grid.blocks[0]; bx++) {
        // X runs fastest, then Y, then Z: in a grid of 4 by 3 by 2 blocks, block (1, 2, 1) is 1 +
        // 4 * (2 + 3 * 1) = 21.
        int32_t block = bx + grid.blocks[0] * (by + grid.blocks[1] * bz);
        if (!model->changed_blocks[static_cast<uint64_t>(block)]) continue;
        // A block known to have no material on an X edge, or one without a table row for this
        // level, is dropped from the changed blocks without drawing.
        if (states[block] < 0 || !row) {
          model->changed_blocks[static_cast<uint64_t>(block)] = 0;
          continue;
        }
        // With several levels the row may hold numbers copied from the previous level. A free
        // number must be chosen before the deletion below, or the list that the other level still
        // shows would be deleted.
        if (effective_level_count(*model) > 1) row[block] = free_slot_number(*model, *ids, block);
        WorkBlockTask task;
        task.list = static_cast<uint32_t>(row[block]);
        if (states[block] > 0 && glIsList(task.list)) glDeleteLists(task.list, 1);
        task.end[0] = block_range(grid, 0, bx, &task.first[0]);
        task.end[1] = block_range(grid, 1, by, &task.first[1]);
        task.end[2] = block_range(grid, 2, bz, &task.first[2]);
        tasks.push_back(task);
        task_blocks.push_back(block);
      }
  int code = draw_work_blocks(*model, mode, tasks.data(), static_cast<int32_t>(tasks.size()));
  for (size_t k = 0; k < tasks.size(); k++) {
    // The state is stored even for an unfinished block, since its old list may be gone; a task
    // never begun has state 0 and is not called. Its changed flag stays set, so the next rebuild
    // tries again.
    states[task_blocks[k]] = tasks[k].state;
    if (tasks[k].done) model->changed_blocks[static_cast<uint64_t>(task_blocks[k])] = 0;
  }
  free_face_buffers();
  return code == 1 ? 1 : -1;
}

void draw_work_dexel_points_first() { draw_family_points(g_work_models[0], kFamilyX); }
void draw_work_dexel_points_second() { draw_family_points(g_work_models[0], kFamilyY); }
void draw_work_dexel_points_third() { draw_family_points(g_work_models[0], kFamilyZ); }

void build_work_display() {
  WorkModel& work = g_work_models[0];
  if (g_display_switches.work == kShownOff || work.nx == 0) return;
  // Taken only once the work is known to be shown and not empty, so a hidden work keeps its
  // request. Taking it before the build lets a request made meanwhile survive for the next one.
  take_work_display_request(work.current_level);
  int32_t mode = g_display_switches.mesh_mode;
  if (mode == 0 || mode == 1) {
    rebuild_dirty_work_block_lists(&work, &g_work_display_list_ids, mode);
    return;
  }
  if (mode < 2 || mode > 6) return;
  begin_scene_list(work_single_list_number(work));
  if (mode == 6) {
    draw_diagnostic_dexels(work);
    glEndList();
    return;
  }
  // Half the zoom but at least 2: zoom 10 gives 5 and zoom 3 gives 2. The call goes into the list,
  // so the size stays that of the zoom at building time.
  glPointSize(static_cast<float>(std::max(2.0, g_view_state.zoom * 0.5)));
  if (mode == 2 || mode == 5) draw_work_dexel_points_first();
  if (mode == 3 || mode == 5) draw_work_dexel_points_second();
  if (mode == 4 || mode == 5) draw_work_dexel_points_third();
  glEndList();
}

void build_basic_model_list() {
  WorkModel& basic = g_basic_model;
  if (work_block_pass_active()) return;  // the list stays marked for the next frame
  // Taken after the pass check, so that an early return leaves the request standing.
  take_scene_display_list_mark(kListBasicModel);
  uint32_t number = scene_list_number(kListBasicModel);
  if (glIsList(number)) glDeleteLists(number, 1);
  if (basic.nx == 0 || prepare_work_display(basic) != 1) return;
  GlColour work_colour = g_gl_colour_table.records[kColourWork];
  // The drawing code falls back on the kColourWork entry, so the base colour is lent to it for
  // this one drawing. It must be put back afterwards, or the work itself would take the base
  // colour.
  g_gl_colour_table.records[kColourWork] = g_gl_colour_table.records[kColourBase];
  // The whole model is one block; the ends are line counts less one because they bound cells.
  draw_work_block(basic, kWorkDrawFilled, 0, basic.nx - 1, 0, basic.ny - 1, 0, basic.nz - 1, number);
  g_gl_colour_table.records[kColourWork] = work_colour;
  free_face_buffers();
}

void call_work_block_lists(const WorkModel& model, const WorkDisplayListIds& ids) {
  // A table without a row for the current level, such as one emptied after a failed allocation,
  // draws nothing.
  if (ids.levels <= model.current_level) return;
  const int32_t* states = &model.block_states[static_cast<uint64_t>(model.current_level) * kBlockStatesPerLevel];
  const int32_t* row = &ids.ids[static_cast<size_t>(model.current_level) * kBlockStatesPerLevel];
  for (int32_t b = 0; b < model.display_blocks.block_total; b++)
    if (states[b] > 0) glCallList(static_cast<uint32_t>(row[b]));
}
