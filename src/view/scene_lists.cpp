// The reservation of the scene's list numbers.
#include "view/scene_lists.h"

#include <GL/gl.h>

#include "host/scene_dirty_flags.h"
#include "view/work_display_requests.h"

// Reserves the block of list numbers for a new context, requests the rebuilds, and replaces single
// lists by deleting the old one before compiling under the same number.
uint32_t g_scene_list_base = 0;

uint32_t reserve_scene_display_lists() {
  GLuint base = glGenLists(kReservedSceneLists);
  g_scene_list_base = base;
  for (int list = 0; list < kSceneDisplayListCount; list++) mark_scene_display_list(list);
  request_work_display_everywhere();
  return base;
}

void begin_scene_list(uint32_t number) {
  if (glIsList(number)) glDeleteLists(number, 1);
  glNewList(number, GL_COMPILE);
}
