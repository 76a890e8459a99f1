// render_scene: the steps of a frame in their fixed order.
#include "view/render_scene.h"

#include <GL/gl.h>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "host/simulation_run_state.h"
#include "host/work_model_lock.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "view/machine_display_lists.h"
#include "view/rotation_centre_list.h"
#include "view/scene_animation.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view/work_display_requests.h"
#include "view/work_scene.h"
#include "work_model/work_model.h"

// Draws a frame in two passes: stale display lists are rebuilt first, then the lists are called
// under one modelview matrix. The placing helpers leave their moves on that matrix, so whatever is
// drawn later rides on what came before: the work on the tables, the tool on the heads. The table
// branch is enclosed in a push and pop, so the heads start again from the camera. Machine position
// and axis offsets are shared by both branches, and changing the order of calls changes the
// kinematics.
SceneListBuilder g_scene_list_builders[34] = {};

namespace {

void call(int32_t list) { glCallList(scene_list_number(list)); }

// The mark is only read here; if it is still set at the next frame, the builder runs again.
void rebuild_if_marked(int32_t list) {
  if (!g_scene_list_builders[list]) return;
  if (g_scene_dirty_flags.lists[list].load() == 0) return;
  g_scene_list_builders[list]();
}

// Any other value, such as kShownOff, leaves the blend state as the last caller set it.
void set_blending(int32_t shown) {
  if (shown == kShownOpaque) glDisable(GL_BLEND);
  else if (shown == kShownTranslucent) glEnable(GL_BLEND);
}

void set_light() {
  int32_t code = g_machine_definition.axis_direction;
  // The fourth component 0 makes this a direction, not a place. Codes not named below, such as 2,
  // keep this default; code 5 only flips X, giving (-0.5, 0.5, 1).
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

// OpenGL applies the last call to the points first: the centre goes to the origin, the turn
// follows, then the way back. The centre is divided by the scale (200 with a divisor of 100
// becomes 2), the axis is not, being a direction. The divisor must not be 0.
void rotate_about(const double* centre, double angle, const double* axis) {
  double d = g_view_state.scale_divisor;
  glTranslated(centre[0] / d, centre[1] / d, centre[2] / d);
  glRotated(angle, axis[0], axis[1], axis[2]);
  glTranslated(-centre[0] / d, -centre[1] / d, -centre[2] / d);
}

bool slide_named(int slide) { return !g_machine_part_models.slide_model_files[slide].empty(); }

// The table slides (each at its own axis' offset), then the table base at
// the whole table offset; without the machine shown only the offset.
void place_table_slides() {
  const double* t = g_scene_axis_offsets.table;
  if (g_display_switches.machine > 0) {
    const int slides[3] = {kSlideTableX, kSlideTableY, kSlideTableZ};
    for (int axis = 0; axis < 3; axis++) {
      if (!slide_named(slides[axis])) continue;
      double move[3] = {0, 0, 0};
      // With offsets (10, 20, 30) the X slide is drawn at (10, 0, 0) and the Y slide at (0, 20,
      // 0). Each move is undone after the call, so the slides do not add up.
      move[axis] = t[axis];
      glTranslated(move[0], move[1], move[2]);
      // Needs the X, Y and Z slide lists to follow the base list in this order.
      call(kListTableBase + 1 + axis);
      glTranslated(-move[0], -move[1], -move[2]);
    }
  }
  // Not undone: tables, vice and work drawn later inherit it, also with the machine hidden.
  glTranslated(t[0], t[1], t[2]);
  if (g_display_switches.machine > 0) call(kListTableBase);
}

// The head slides: each one-axis slide at its axis' offset carries the
// first named two-axis model that moves with it (X: XY then ZX; Y: XY then
// YZ; Z: ZX then YZ) at the other axis' offset; then the head base at the
// whole head offset. Without the machine shown only the offset.
void place_head_slides() {
  const double* h = g_scene_axis_offsets.head;
  if (g_display_switches.machine > 0) {
    const int slides[3] = {kSlideHeadX, kSlideHeadY, kSlideHeadZ};
    // Per axis: the two-axis models it carries, in order, and their other axis.
    const int carried[3][2] = {{kSlideHeadXY, kSlideHeadZX}, {kSlideHeadXY, kSlideHeadYZ}, {kSlideHeadZX, kSlideHeadYZ}};
    // Matches `carried` entry by entry: under the X slide the XY model still needs the Y offset
    // (1), the ZX model the Z offset (2). Change both tables together.
    const int other[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int axis = 0; axis < 3; axis++) {
      if (!slide_named(slides[axis])) continue;
      double move[3] = {0, 0, 0};
      move[axis] = h[axis];
      glTranslated(move[0], move[1], move[2]);
      call(kListHeadBase + 1 + axis);
      for (int k = 0; k < 2; k++) {
        if (!slide_named(carried[axis][k])) continue;
        double inner[3] = {0, 0, 0};
        inner[other[axis][k]] = h[other[axis][k]];
        glTranslated(inner[0], inner[1], inner[2]);
        // Relies on the head slide constants and the head lists running in the same order;
        // kSlideHeadX would give the list right after the base.
        call(kListHeadBase + 1 + carried[axis][k] - kSlideHeadX);
        glTranslated(-inner[0], -inner[1], -inner[2]);
        // One carried model per slide: with XY and ZX both named, the X slide takes XY and leaves
        // ZX to the Z slide.
        break;
      }
      glTranslated(-move[0], -move[1], -move[2]);
    }
  }
  // Stays on the matrix for the heads and the tool.
  glTranslated(h[0], h[1], h[2]);
  if (g_display_switches.machine > 0) call(kListHeadBase);
}

// The fixed-rotary-table display: the turns of the rotary tables undone, so
// that the work shows at the tables' zero angles.
void undo_table_turns(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  double angle1 = position[3] + scene_animation_angle(0), angle2 = position[4] + scene_animation_angle(1);
  double sign1 = rotary_direction_sign(0), sign2 = rotary_direction_sign(1);
  if (m.rotary_type == kRotaryTable) {
    // The second turn comes first, with the signs opposite to draw_tables. With no table offset
    // between them, the two first-axis turns then meet and cancel, and after them the second-axis
    // turns. The animation angles must be added in both places, or a rest would remain during an
    // animation.
    rotate_about(m.rotary2_table_centre, sign2 * angle2, m.rotary2_vector);
    rotate_about(m.table_position, sign1 * angle1, m.rotary1_vector);
  } else if (m.rotary_type == kRotaryMix) {
    rotate_about(m.table_position, sign2 * angle2, m.rotary2_vector);
  }
}

void draw_tables(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  bool shown = g_display_switches.machine > 0;
  double sign1 = rotary_direction_sign(0), sign2 = rotary_direction_sign(1);
  double angle1 = position[3] + scene_animation_angle(0), angle2 = position[4] + scene_animation_angle(1);
  if (m.rotary_type == kRotaryTable) {
    // The table turns against the axis angle: sign 1 and 30 degrees give -30. The turns are made
    // even with the machine hidden, because the work needs them.
    rotate_about(m.table_position, -(sign1 * angle1), m.rotary1_vector);
    if (shown) call(kListTable1);
    // Made on top of the first turn, so the second table is carried by the first.
    rotate_about(m.rotary2_table_centre, -(sign2 * angle2), m.rotary2_vector);
    if (shown) call(kListTable2);
  } else if (m.rotary_type == kRotaryMix) {
    // In the mixed type the table has the second rotary axis and the head the first, so
    // position[4] belongs here and position[3] in draw_heads.
    rotate_about(m.table_position, -(sign2 * angle2), m.rotary2_vector);
    if (shown) call(kListTable1);
  } else if (m.rotary_type == kRotaryHead && shown) {
    call(kListTable1);
  }
  // Called after the turns, so the vice follows the tables.
  if (shown && m.rotary_type != kRotaryNone) call(kListVice);
}

void draw_heads(const double* position) {
  const MachineDefinition& m = g_machine_definition;
  bool shown = g_display_switches.machine > 0;
  place_head_slides();
  double sign1 = rotary_direction_sign(0), sign2 = rotary_direction_sign(1);
  if (m.rotary_type == kRotaryHead) {
    // Turns about the origin that place_head_slides left, without a centre of its own. Unlike the
    // tables, the heads add no animation angle.
    glRotated(sign1 * position[3], m.rotary1_vector[0], m.rotary1_vector[1], m.rotary1_vector[2]);
    if (shown) call(kListHead1);
    double p[3] = {-m.head_offset[0], -m.head_offset[1], -m.head_offset[2]};
    // The pivot of the second turn is the negated head offset without its component along
    // `rotary2_axis`, which must be 0 to 2. Head offset (0, 0, 150) with axis 0 gives the pivot
    // (0, 0, -150), divided by the scale below.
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
  // Marked ahead of the rebuild pass, so that a changed tool can show in this same frame.
  if (g_tool_table.current_pot.load() != g_tool_list_tool_number) mark_scene_display_list(kListTool);
  update_table_axis_offsets();
  double position[5];
  get_machine_position(position);
  glEnable(GL_CULL_FACE);
  // The view is scaled; without this the normals would lose unit length and the lighting its
  // brightness.
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // OpenGL transforms the light by the current matrix. Set under the identity, before the camera,
  // it stays fixed to the viewer while the model turns.
  set_light();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Rebuilds.
  if (has_work && work_display_requested(work->current_level)) {
    // The worker may be cutting the work (cut-and-show-result mode).
    WorkModelLock lock;
    // build_work_display takes no arguments, so it serves only the main work with the main ids;
    // another pair is rebuilt from its own arguments. With the work hidden, that other path leaves
    // the request untaken.
    if (work == &g_work_models[0] && ids == &g_work_display_list_ids) {
      build_work_display();
    } else if (s.work != kShownOff) {
      take_work_display_request(work->current_level);
      rebuild_dirty_work_block_lists(work, ids, s.mesh_mode == 1 ? 1 : 0);
    }
  }
  if (g_basic_model.nx > 0 && s.base != kShownOff && g_scene_dirty_flags.lists[kListBasicModel].load())
    build_basic_model_list();
  // The drawing below skips an empty basic model, so its old list is freed here.
  if (g_basic_model.nx == 0 && glIsList(scene_list_number(kListBasicModel)))
    glDeleteLists(scene_list_number(kListBasicModel), 1);
  // Only these numbers are visited, in this order: a builder installed for another list is not
  // called here.
  for (int32_t list : {1, 2, 3, 31, 32, 4, 11, 18, 19, 21, 25, 26, 27, 28}) rebuild_if_marked(list);
  // Rebuilt in each frame while shown, without a mark.
  if (s.rotation_centre) build_rotation_centre_list();
  // Clear.
  const GlColour& background = g_gl_colour_table.records[kColourBackground];
  glClearColor(background.red, background.green, background.blue, 1.0f);
  glViewport(0, 0, g_view_state.width, g_view_state.height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Overlay.
  glPushMatrix();
  // With both matrices at the identity the overlay is drawn in the -1 to 1 cube, untouched by
  // camera and zoom.
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  call(kListAxisIndicator);
  // The projection must be popped while its matrix mode is still selected, or the modelview stack
  // would lose the entry instead.
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  apply_view_transform();
  if (g_view_state.fixed_rotary_table) undo_table_turns(position);
  if (g_view_state.fixed_table) {
    const double* t = g_scene_axis_offsets.table;
    // Cancels the offset that place_table_slides adds: with 50 in X the table stays put and the
    // head shows 50 further back in X.
    glTranslated(-t[0], -t[1], -t[2]);
  }
  // Rotation centre, machine basic models, tables.
  glDisable(GL_LIGHTING);
  if (s.rotation_centre) call(kListRotationCentre);
  glEnable(GL_LIGHTING);
  set_blending(s.machine);
  if (s.machine > 0) call(kListBasicModelStl);
  // Saves the camera matrix; without it the heads would move and turn with the tables.
  glPushMatrix();
  place_table_slides();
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
      // Modes 0 and 1 share the block lists, lit and unlit; a higher mode draws the work's single
      // list.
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
  // Here the mark decides whether the point is shown, so clearing it hides the point.
  if (g_scene_dirty_flags.lists[kListPickedPoint].load() > 0) call(kListPickedPoint);
  glEnable(GL_LIGHTING);
  glPopMatrix();
  // Heads and the tool.
  set_blending(s.machine);
  draw_heads(position);
  set_blending(s.tool);
  if (s.tool > 0) {
    // The tool's own turn of the current move, about TOOL DIRECTION.
    double angle = g_simulation_run_state.tool_rotation_angle.load();
    const double* d = g_machine_definition.tool_direction;
    // Comes after draw_heads, so the tool spins in the frame of the already tilted head.
    if (angle != 0.0) glRotated(angle, d[0], d[1], d[2]);
    call(kListTool);
  }
  // The head branch has no push and pop; this clears its moves instead.
  glLoadIdentity();
}
