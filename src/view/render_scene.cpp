// render_scene: the steps of a frame in their fixed order.
#include "view/render_scene.h"

#include <GL/gl.h>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view/work_display_requests.h"
#include "view/work_scene.h"
#include "work_model/work_model.h"

SceneListBuilder g_scene_list_builders[34] = {};

namespace {

void call(int32_t list) { glCallList(scene_list_number(list)); }

void rebuild_if_marked(int32_t list) {
  if (!g_scene_list_builders[list]) return;
  if (g_scene_dirty_flags.lists[list].load() == 0) return;
  g_scene_list_builders[list]();
}

void set_blending(int32_t shown) {
  if (shown == kShownOpaque) glDisable(GL_BLEND);
  else if (shown == kShownTranslucent) glEnable(GL_BLEND);
}

void set_light() {
  int32_t code = g_machine_definition.axis_direction;
  float position[4] = {0.5f, 0.5f, 1.0f, 0.0f};
  if (code == 1 || (code >= 3 && code <= 9)) position[0] = -0.5f;
  else if (code == 10 || code == 12) {
    position[0] = 1.0f;
    position[1] = 0.5f;
    position[2] = 0.5f;
  } else if (code == 11 || code == 13) {
    position[1] = -1.0f;
    position[2] = 0.5f;
  } else if (code >= 30 && code <= 33) {
    position[0] = -0.5f;
    position[1] = -1.0f;
    position[2] = 0.5f;
  }
  const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void rotate_about(const double* centre, double angle, const double* axis) {
  double d = g_view_state.scale_divisor;
  glTranslated(centre[0] / d, centre[1] / d, centre[2] / d);
  glRotated(angle, axis[0], axis[1], axis[2]);
  glTranslated(-centre[0] / d, -centre[1] / d, -centre[2] / d);
}

void draw_tables(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  bool shown = g_display_switches.machine > 0;
  double sign1 = rotary_direction_sign(0), sign2 = rotary_direction_sign(1);
  if (m.rotary_type == kRotaryTable) {
    rotate_about(m.table_position, -(sign1 * position[3]), m.rotary1_vector);
    if (shown) call(kListTable1);
    rotate_about(m.rotary2_table_centre, -(sign2 * position[4]), m.rotary2_vector);
    if (shown) call(kListTable2);
  } else if (m.rotary_type == kRotaryMix) {
    rotate_about(m.table_position, -(sign2 * position[4]), m.rotary2_vector);
    if (shown) call(kListTable1);
  } else if (m.rotary_type == kRotaryHead && shown) {
    call(kListTable1);
  }
  if (shown && m.rotary_type != kRotaryNone) call(kListVice);
}

void draw_heads(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  const SceneAxisOffsets& o = g_scene_axis_offsets;
  bool shown = g_display_switches.machine > 0;
  glTranslated(o.head[0], o.head[1], o.head[2]);
  if (shown) call(kListHeadBase);
  double sign1 = rotary_direction_sign(0), sign2 = rotary_direction_sign(1);
  if (m.rotary_type == kRotaryHead) {
    glRotated(sign1 * position[3], m.rotary1_vector[0], m.rotary1_vector[1], m.rotary1_vector[2]);
    if (shown) call(kListHead1);
    double p[3] = {-m.head_offset[0], -m.head_offset[1], -m.head_offset[2]};
    p[m.rotary2_axis] = 0;
    double back[3] = {-p[0], -p[1], -p[2]};
    double d = g_view_state.scale_divisor;
    glTranslated(p[0] / d, p[1] / d, p[2] / d);
    glRotated(sign2 * position[4], m.rotary2_vector[0], m.rotary2_vector[1], m.rotary2_vector[2]);
    glTranslated(back[0] / d, back[1] / d, back[2] / d);
    if (shown) call(kListHead2);
  } else if (m.rotary_type == kRotaryMix) {
    rotate_about(m.head_position, sign1 * position[3], m.rotary1_vector);
    if (shown) call(kListHead1);
  } else if (m.rotary_type == kRotaryTable && shown) {
    call(kListHead1);
  }
}

}  // namespace

void render_scene(WorkModel* work, WorkDisplayListIds* ids) {
  const DisplaySwitches& s = g_display_switches;
  bool has_work = work && work->nx > 0;
  update_table_axis_offsets();
  double position[5];
  get_machine_position(position);
  glEnable(GL_CULL_FACE);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  set_light();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Rebuilds.
  if (has_work && work_display_requested(work->current_level)) {
    if (work == &g_work_models[0] && ids == &g_work_display_list_ids) {
      build_work_display();
    } else if (s.work != kShownOff) {
      take_work_display_request(work->current_level);
      rebuild_dirty_work_block_lists(work, ids, s.mesh_mode == 1 ? 1 : 0);
    }
  }
  if (g_basic_model.nx > 0 && s.base != kShownOff && g_scene_dirty_flags.lists[kListBasicModel].load())
    build_basic_model_list();
  if (g_basic_model.nx == 0 && glIsList(scene_list_number(kListBasicModel)))
    glDeleteLists(scene_list_number(kListBasicModel), 1);
  for (int32_t list : {1, 2, 3, 31, 32, 4, 11, 18, 19, 21, 25, 26, 27, 28}) rebuild_if_marked(list);
  if (s.rotation_centre) {
    g_scene_dirty_flags.lists[kListRotationCentre].store(1);
    rebuild_if_marked(kListRotationCentre);
  }
  // Clear.
  const GlColour& background = g_gl_colour_table.records[kColourBackground];
  glClearColor(background.red, background.green, background.blue, 1.0f);
  glViewport(0, 0, g_view_state.width, g_view_state.height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Overlay.
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  call(kListAxisIndicator);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  apply_view_transform();
  // Rotation centre, machine basic models, tables.
  glDisable(GL_LIGHTING);
  if (s.rotation_centre) call(kListRotationCentre);
  glEnable(GL_LIGHTING);
  set_blending(s.machine);
  if (s.machine > 0) call(kListBasicModelStl);
  glPushMatrix();
  const SceneAxisOffsets& o = g_scene_axis_offsets;
  glTranslated(o.table[0], o.table[1], o.table[2]);
  if (s.machine > 0) call(kListTableBase);
  draw_tables(position);
  if (s.machine == kShownTranslucent) glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  if (s.basic_axis) call(kListFrames);
  glEnable(GL_LIGHTING);
  // The work.
  if (s.work > 0) {
    set_blending(s.work);
    if (s.mesh_mode == 0) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    if (has_work) {
      if (s.mesh_mode <= 1) call_work_block_lists(*work, *ids);
      else glCallList(work_single_list_number(*work));
    }
  }
  if (s.base > 0) {
    set_blending(s.base);
    glEnable(GL_LIGHTING);
    if (g_basic_model.nx > 0) call(kListBasicModel);
  }
  glDisable(GL_LIGHTING);
  if (s.tool_path) call(kListToolPath);
  if (s.tool_path_without_rotary) call(kListToolPathChord);
  if (g_scene_dirty_flags.lists[kListPickedPoint].load() > 0) call(kListPickedPoint);
  glEnable(GL_LIGHTING);
  glPopMatrix();
  // Heads and the tool.
  set_blending(s.machine);
  draw_heads(position);
  set_blending(s.tool);
  if (s.tool > 0) call(kListTool);
  glLoadIdentity();
}
