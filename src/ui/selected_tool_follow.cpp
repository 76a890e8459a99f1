// The view and the machine following the panel's tool choice (see
// selected_tool_follow.h).
#include "ui/selected_tool_follow.h"

#include "app/view_area_services.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_position_update.h"

void follow_selected_tool() {
  mark_scene_display_list(kToolDisplayList);
  update_machine_position();
  repaint_view_area();
}
