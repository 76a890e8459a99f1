// The information panel's snapshot (see info_panel_snapshot.h): each part
// is read from the live records without the lock, then stored under it.
// This file owns the snapshot and its mutex.
#include "ui/info_panel_snapshot.h"

#include <cstring>
#include <mutex>

#include "app/plugin_tables.h"
#include "host/nc_cell_display.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/positions.h"
#include "machine/work_offset_frames.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

namespace {

std::mutex g_snapshot_mutex;
InfoPanelSnapshot g_snapshot;

int32_t colour_of(const int32_t* rgb) {
  return (rgb[0] & 0xFF) | ((rgb[1] & 0xFF) << 8) | ((rgb[2] & 0xFF) << 16);
}

// The NC cell's values; `nc` holds the last capture and keeps the plain
// records' parts when the caller may not read them.
void capture_nc(PanelNcValues* nc, bool interpreter_owner) {
  NcCellDisplay& cell = g_nc_cell_display;
  nc->state = cell.state.load();
  if (nc->state == kNcCellProgramSelected) cell.line_number = 1;
  if (nc->state == kNcCellProgramSelected || nc->state == kNcCellCurrentBlock || nc->state == kNcCellDash)
    cell.picked_block = 0;
  nc->line_number = cell.line_number.load();
  nc->picked_block = cell.picked_block.load();
  read_nc_cell_text(&nc->line);
  nc->call_depth = g_nc_input_stack.call_depth.load();
  const int32_t reader = active_reader_plugin_index();
  nc->reader_active = reader != kBuiltInNcReading ? 1 : 0;
  nc->reader_has_ijk = 0;
  if (reader >= 0 && reader < kMaxPluginSlots) {
    const PluginSlot& slot = plugin_slot(kPluginReader, reader);
    nc->reader_has_ijk = slot.library != nullptr && slot.entries[kReadPathIjk] != nullptr ? 1 : 0;
  }
  if (!interpreter_owner) return;
  nc->nc_file = g_file_names.nc_program;
  int32_t depth = nc->call_depth;
  if (depth >= 1 && depth <= kMaxCallDepth) {
    const char* name = g_nc_input_stack.levels[depth - 1].program_name;
    nc->sub_program_name.assign(name, strnlen(name, kProgramNameSize));
  }
  const NcPluginPathRecord& record = g_nc_plugin_path_record;
  nc->motion = record.record_type;
  for (int a = 0; a < 3; ++a) nc->end[a] = record.end_block[a];
  for (int a = 0; a < 3; ++a) nc->tool_axis[a] = record.end_block[3 + a];
  nc->feed = record.feed;
}

void capture_controller(PanelControllerValues* c) {
  const ControllerSettings& s = g_controller_settings;
  c->name = s.name;
  c->name_colour = colour_of(s.name_colour);
  c->unit = s.unit;
  // The sync plug-in's enable value is 1 until the plug-in says otherwise.
  const PluginSlot& sync = plugin_slot(kPluginSync);
  c->sync_get = sync.library != nullptr && sync.entries[kSyncGet] != nullptr ? 1 : 0;
  c->sync_put = sync.library != nullptr && sync.entries[kSyncPut] != nullptr ? 1 : 0;
}

void capture_conditions(PanelAxisValues* axes) {
  const NcModalState& m = g_nc_modal_state;
  AxisLabelConditions& c = axes->conditions;
  c.tcp_mode = m.tcp_mode;
  c.tilted_frame = g_tilted_plane_state.frame_flag;
  c.rotation_state = g_coordinate_rotation_list.state;
  c.polar_interpolation = m.polar_interpolation;
  c.cylindrical_interpolation = m.cylindrical_interpolation;
  c.plane_code = m.plane_code;
  axes->cylindrical_axis = m.plane_code == kPlaneZX || m.plane_code == -kPlaneZX ? 0 : 1;
  axes->cylindrical_factor = m.cylindrical_factor;
  axes->cylindrical_radius = m.cylindrical_radius;
}

// The positions; the tool tip values of axes that did not move in the last
// finished move keep their last capture unless `force`. A thread that may
// not read the finished move (the user-interface thread during a run, at the
// run monitor's frames) takes every value.
void capture_positions(PanelAxisValues* axes, bool interpreter_owner, bool force) {
  get_program_position(axes->program);
  get_machine_position(axes->machine);
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  const double tool_tip_mode[5] = {tip[0], tip[1], tip[2], axes->machine[3], axes->machine[4]};
  for (int a = 0; a < 5; ++a) {
    bool moved = !interpreter_owner || g_nc_move_finished.start[a] != g_nc_move_finished.end[a];
    if (force || moved) axes->tool_tip_mode[a] = tool_tip_mode[a];
  }
}

void capture_stop(PanelStopValues* stop) {
  const SimulationRunState& run = g_simulation_run_state;
  stop->stop_mode = g_controller_settings.stop_mode;
  stop->run_active = run.run_mode.load() != kRunModeIdle ? 1 : 0;
  stop->held_at_stop = run.waiting_at_stop.load();
  stop->blink_phase = run.blink_phase.load();
}

void capture_measure(PanelMeasureValues* m) {
  read_measure_display(&m->measure);
  convert_point_to_work_frame(m->measure.last_point, m->last_point_work);
}

void capture_extents(PanelExtentValues* e) {
  const WorkModel& work = g_work_models[0];
  *e = PanelExtentValues();
  if (work.nx == 0) return;
  e->has_work = 1;
  e->pitch = work.pitch;
  WorkFrameConversion frame;
  get_work_frame_conversion(&frame);
  e->has_extent = compute_work_extent_machine(work, e->machine_min, e->machine_max) == 1 &&
                  compute_work_extent_work(work, frame, e->work_min, e->work_max) == 1;
}

}  // namespace

void capture_info_panel(uint32_t parts, bool interpreter_owner, bool force_axis_values) {
  // Without the interpreter, the interpreter's and the work's parts stay.
  if (!interpreter_owner) parts &= ~(kCaptureAxisConditions | kCaptureExtents);
  // The parts are built on a copy outside the lock (the work extents walk
  // the model), then stored whole; only the captured parts are stored, so
  // that a capture of another thread in between keeps its own.
  InfoPanelSnapshot next;
  {
    std::lock_guard<std::mutex> lock(g_snapshot_mutex);
    next = g_snapshot;
  }
  if (parts & kCaptureNc) capture_nc(&next.nc, interpreter_owner);
  if (parts & kCaptureController) capture_controller(&next.controller);
  if (parts & kCaptureAxisConditions) capture_conditions(&next.axes);
  if (parts & kCaptureAxisValues) capture_positions(&next.axes, interpreter_owner, force_axis_values);
  if (parts & kCaptureStop) capture_stop(&next.stop);
  if (parts & kCaptureMeasure) capture_measure(&next.measure);
  if (parts & kCaptureExtents) capture_extents(&next.extents);
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  InfoPanelSnapshot& s = g_snapshot;
  if (parts & kCaptureNc) s.nc = next.nc;
  if (parts & kCaptureController) {
    AxisLabelTable labels = s.controller.labels;  // rebuilt only by rebuild_axis_label_table
    s.controller = next.controller;
    s.controller.labels = labels;
  }
  if (parts & kCaptureAxisConditions) {
    s.axes.conditions = next.axes.conditions;
    s.axes.cylindrical_axis = next.axes.cylindrical_axis;
    s.axes.cylindrical_factor = next.axes.cylindrical_factor;
    s.axes.cylindrical_radius = next.axes.cylindrical_radius;
  }
  if (parts & kCaptureAxisValues) {
    for (int a = 0; a < 5; ++a) {
      s.axes.program[a] = next.axes.program[a];
      s.axes.machine[a] = next.axes.machine[a];
      s.axes.tool_tip_mode[a] = next.axes.tool_tip_mode[a];
    }
  }
  if (parts & kCaptureStop) s.stop = next.stop;
  if (parts & kCaptureMeasure) s.measure = next.measure;
  if (parts & kCaptureExtents) s.extents = next.extents;
  s.revision++;
}

void read_info_panel_snapshot(InfoPanelSnapshot* out) {
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  *out = g_snapshot;
}

void rebuild_axis_label_table() {
  const ControllerSettings& s = g_controller_settings;
  char letters[5];
  for (int a = 0; a < 5; ++a) letters[a] = s.axis_labels[a][1];
  AxisLabelTable table;
  fill_axis_label_table(letters, s.product_code == kProductOsp, &table);
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  g_snapshot.controller.labels = table;
  g_snapshot.revision++;
}

void reset_info_panel_snapshot() {
  std::lock_guard<std::mutex> lock(g_snapshot_mutex);
  g_snapshot = InfoPanelSnapshot();
}
