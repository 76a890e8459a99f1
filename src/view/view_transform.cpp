// set_view_projection, apply_view_transform and the axis offsets.
#include "view/view_transform.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "view/axis_orientation.h"
#include "view/view_state.h"

// Turns the camera record into OpenGL matrices, and the machine position into the offsets that
// shift table and heads in the scene.
SceneAxisOffsets g_scene_axis_offsets;

void set_view_projection() {
  ViewState& v = g_view_state;
  double aspect = v.height > 0 ? static_cast<double>(v.width) / v.height : 1.0;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (v.perspective) {
    gluPerspective(v.field_of_view, aspect, 0.01, 15.0);
    // Stored only in this branch; the orthographic one leaves the old value.
    v.half_fov_tan = std::tan(v.field_of_view / 2.0 * M_PI / 180.0);
  } else {
    glOrtho(-aspect, aspect, -1.0, 1.0, 0.01, 15.0);
  }
  glMatrixMode(GL_MODELVIEW);
}

void apply_view_transform() {
  const ViewState& v = g_view_state;
  const double* c = v.rotation_centre;
  // OpenGL applies the last call first: a point is taken relative to the centre, turned, moved
  // back and scaled, and this translation then cancels the scaled centre. The result is zoom ×
  // turned (point − centre), shifted by the camera distance.
  glTranslated(-v.zoom * c[0], -v.zoom * c[1], v.camera_distance - v.zoom * c[2]);
  glScaled(v.zoom, v.zoom, v.zoom);
  glTranslated(c[0], c[1], c[2]);
  glRotated(-v.elevation, 1, 0, 0);
  glRotated(v.azimuth, 0, 0, 1);
  if (g_machine_definition.axis_direction > 0) rotate_view_by_axis_orientation();
  glTranslated(-c[0], -c[1], -c[2]);
}

void update_table_axis_offsets() {
  double position[5];
  get_machine_position(position);
  SceneAxisOffsets& o = g_scene_axis_offsets;
  for (int axis = 0; axis < 3; axis++) {
    bool table = g_machine_definition.table_moves_axis[axis] != 0;
    // At position 100 and divisor 500, a table axis gives -100 mm, table -0.2 and head 0; a head
    // axis gives table 0 and head 0.2.
    o.table_mm[axis] = table ? -position[axis] : 0.0;
    o.table[axis] = o.table_mm[axis] / g_view_state.scale_divisor;
    o.head[axis] = table ? 0.0 : position[axis] / g_view_state.scale_divisor;
  }
  // The heads carry a laid-out current pot at its layout position.
  int32_t pot = g_tool_table.current_pot.load();
  if (pot > 0 && pot < kLayoutPotCount && g_tool_layout.flags[pot])
    for (int axis = 0; axis < 3; axis++) o.head[axis] -= g_tool_layout.positions[pot][axis] / g_view_state.scale_divisor;
}
