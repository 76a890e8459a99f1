// The start of a pass through the active reader plug-in (see
// nc_plugin_source.h). Holds no state of its own.
#include "nc/nc_plugin_source.h"

#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "nc/nc_consumer_positions.h"
#include "nc/plugin_tool_records.h"
#include "nc/tool_shape_dimensions.h"
#include "work_model/automatic_pitch.h"

namespace {

// Guards the whole of take_reader_tool, which indexes element 0 of each of these arrays. When one
// of them is empty, the reader's TOOL is not called at all, while its start point is still taken.
bool temporary_tool_exists() {
  const ToolTable& t = g_tool_table;
  return t.pot_count > 0 && !t.shapes.empty() && !t.lengths.empty() && !t.arbors.empty() && !t.shifts.empty() &&
         !t.pens.empty();
}

// TOOLLEN and then, only with TOOLLEN, ARBOR into pot 0's records.
void take_reader_length_and_holder(const ReaderPluginEntries& reader) {
  ToolTable& table = g_tool_table;
  ToolLengthRecord& length = table.lengths[0];
  // Zeroed first, so that a value the plug-in leaves unwritten reaches take_plugin_length_extra as
  // 0.
  float extra[ZM_TOOL_LENGTH_EXTRA] = {};
  reader.tool_length(&length.kind, &length.length, &length.a, &length.b, extra);
  take_plugin_length_extra(extra, 1, &length);
  if (!reader.arbor) return;
  ArborRecord& arbor = table.arbors[0];
  reader.arbor(&arbor.defined, &arbor.kind, &arbor.count, arbor.diameter, arbor.height, arbor.flag);
  // The count comes straight from the plug-in, so it is brought into 0 to ZM_ARBOR_STEPS before it
  // stays in the table; a count of -1, for example, becomes 0.
  if (arbor.count < 0) arbor.count = 0;
  if (arbor.count > ZM_ARBOR_STEPS) arbor.count = ZM_ARBOR_STEPS;
}

// Hands the plug-in pointers into pot 0's own records, so most values land there directly; the
// radius, side, shape and name areas go through `areas` and are taken over afterwards.
void take_reader_tool(const ReaderPluginEntries& reader) {
  ToolTable& table = g_tool_table;
  ToolShape& shape = table.shapes[0];
  shape.code = kShapeOther;
  shape.name.clear();
  shape.named = 0;
  PluginToolAreas areas;
  reader.tool(&shape.code, &shape.diameter, areas.radius, &shape.flat_radius, &shape.corner_height,
              &shape.bottom_angle, areas.side, areas.shape, &shape.length, areas.name, &table.shifts[0],
              &table.pens[0]);
  take_plugin_tool_areas(&areas, &shape);
  // A negative code ends the work here: length, holder, current pot, temporary tool flag and
  // geometry keep their values.
  if (shape.code < 0) return;
  derive_tool_shape_dimensions(&shape);
  shape.defined = 1;
  // Both are reset before the optional entries run, so that a reader without TOOLLEN or ARBOR does
  // not leave an earlier tool's length or holder on the new shape.
  table.lengths[0].kind = kLengthNone;
  table.arbors[0].defined = 0;
  if (reader.tool_length) take_reader_length_and_holder(reader);
  // Selection comes last, once shape, length and holder are filled in pot 0.
  table.current_pot = 0;
  g_temporary_tool_flag = 1;
  select_tool_geometry(0, g_pitch_settings.work_pitch);
  g_tool_display_panel.repaint_request = kToolPanelRepaintWanted;
}

// The plug-in receives the present home point as its starting values, so an axis it does not write
// keeps its coordinate; the result then goes to every position record alike.
void take_start_point(ZmReadStartPointEntry* start_point) {
  NcModalState& m = g_nc_modal_state;
  double start[ZM_START_POINT_VALUES];
  for (int axis = 0; axis < kAxisCount; axis++) start[axis] = m.home_point[axis];
  start_point(start);
  set_program_position(start);
  for (int axis = 0; axis < kAxisCount; axis++) {
    g_nc_consumer_positions.previous_program[axis] = start[axis];
    // Start and end are made equal, so both move records describe a move of no length that stands
    // at the start point.
    g_nc_move.start[axis] = g_nc_move.end[axis] = start[axis];
    g_nc_move_finished.start[axis] = g_nc_move_finished.end[axis] = start[axis];
    m.home_point[axis] = start[axis];
  }
}

}  // namespace

// OPEN comes before the other entries. A missing reader is treated like the built-in reading and
// also gives 0.
int open_plugin_nc_source() {
  const ReaderPluginEntries* reader = active_reader_plugin_entries();
  if (!reader || active_reader_plugin_index() == kBuiltInNcReading) return 0;
  open_reader_plugin_source(g_file_names.nc_program.c_str());
  if (reader->tool && temporary_tool_exists()) take_reader_tool(*reader);
  if (reader->start_point) take_start_point(reader->start_point);
  return 1;
}
