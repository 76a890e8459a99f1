// The rotation centre's list.
#include "view/rotation_centre_list.h"

#include <GL/gl.h>

#include "host/scene_dirty_flags.h"
#include "view/scene_lists.h"
#include "view/view_state.h"

// Takes the rebuild mark, compiles one red point into the reopened list and ends by resetting the
// point size, since GL state set by a list outlives its replay.
void build_rotation_centre_list() {
  take_scene_display_list_mark(kListRotationCentre);
  begin_scene_list(scene_list_number(kListRotationCentre));
  glPointSize(5.0f);
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_POINTS);
  glVertex3dv(g_view_state.rotation_centre);
  glEnd();
  glPointSize(1.0f);
  glEndList();
}
