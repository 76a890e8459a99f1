// The work definition commands: a box by two corners (32787), a cylinder
// (32896) and a box placed against the origin of the work coordinate system
// in use (32911), each from the definition its dialog wrote into
// g_initial_work_definition and installed with the new-work steps. No state
// of its own.
#include "app/command_handlers.h"
#include "app/command_helpers.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/new_work_steps.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "nc/config/offset_memory.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

// The dialog templates of the three commands.
constexpr int32_t kTwoPointDialog = 148;
constexpr int32_t kCylinderDialog = 278;
constexpr int32_t kOriginDialog = 286;

int define_box(const double* minimum, const double* maximum) {
  set_busy_cursor();
  prepare_work_definition();
  double pitch = begin_new_work_model(1);
  double box[6] = {minimum[0], minimum[1], minimum[2], maximum[0], maximum[1], maximum[2]};
  install_defined_work(create_box_work_identity(&g_work_models[0], box, pitch), 1);
  set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}

// The box of the origin-point definition: per axis the start by the
// alignment code, moved to the origin of the work coordinate system in use
// and by the margins.
void origin_point_box(double* minimum, double* maximum) {
  const InitialWorkDefinition& d = g_initial_work_definition;
  const WorkOffsetTable& t = g_work_offset_table;
  for (int axis = 0; axis < 3; axis++) {
    double width = d.aligned_size[axis];
    double start = d.aligned_side[axis] == kAlignCentre ? -width / 2
                   : d.aligned_side[axis] == kAlignHighSide ? -width : 0.0;
    double origin = t.entries[0][axis];
    if (t.index_in_use > 0 && t.index_in_use < kWorkOffsetCount) origin += t.entries[t.index_in_use][axis];
    minimum[axis] = start + origin - d.aligned_low_margin[axis];
    maximum[axis] = minimum[axis] + width + d.aligned_high_margin[axis];
  }
}

}  // namespace

int define_two_point_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (!work_dialog_accepted(kTwoPointDialog)) return kCommandHandled;
  const InitialWorkDefinition& d = g_initial_work_definition;
  if (!box_corners_in_order(d.box_min, d.box_max)) return kCommandHandled;
  return define_box(d.box_min, d.box_max);
}

int define_cylinder_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (!work_dialog_accepted(kCylinderDialog)) return kCommandHandled;
  set_busy_cursor();
  prepare_work_definition();
  double pitch = begin_new_work_model(1);
  CylinderWorkDefinition cylinder = cylinder_of_definition(g_initial_work_definition);
  install_defined_work(create_cylinder_work(&g_work_models[0], cylinder, pitch), 1);
  set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}

int define_origin_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  if (!work_dialog_accepted(kOriginDialog)) {
    draw_work_extent_cells();
    return kCommandHandled;
  }
  double minimum[3], maximum[3];
  origin_point_box(minimum, maximum);
  return define_box(minimum, maximum);
}
