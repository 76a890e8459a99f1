// The display-list rebuild marks: the bytes and their range-checked set and
// take. This file owns `g_scene_dirty_flags`.
#include "host/scene_dirty_flags.h"

SceneDirtyFlags g_scene_dirty_flags;

namespace {

bool is_scene_display_list(int list) { return list >= 0 && list < kSceneDisplayListCount; }

}  // namespace

int mark_scene_display_list(int list) {
  if (!is_scene_display_list(list)) return 0;
  g_scene_dirty_flags.lists[list].store(1, std::memory_order_release);
  return 1;
}

int take_scene_display_list_mark(int list) {
  if (!is_scene_display_list(list)) return 0;
  return g_scene_dirty_flags.lists[list].exchange(0, std::memory_order_acq_rel);
}
