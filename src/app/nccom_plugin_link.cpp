// The NC-communication plug-in's per-line and whole-file tool data (see
// nccom_plugin_link.h). This file owns the per-line statuses, the shift the
// plug-in last gave and the seam record.
#include "app/nccom_plugin_link.h"

#include <atomic>
#include <new>
#include <string>

#include "app/plugin_tables.h"
#include "host/nccom_plugin.h"
#include "host/settings_values.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/current_tool.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "nc/plugin_tool_records.h"
#include "nc/tool_shape_dimensions.h"
#include "work_model/automatic_pitch.h"

namespace {

struct NcComEntries {
  ZmNcComToolEntry* tool = nullptr;
  ZmNcComToolLengthEntry* length = nullptr;
  ZmNcComArborEntry* arbor = nullptr;
};

struct NcComStatuses {
  int32_t tool = 0;
  int32_t length = 0;
  int32_t arbor = 0;
};

// Touched only by the thread that drives the interpreter (the reset runs
// there too).
NcComStatuses g_line_statuses;
// The length shift of the plug-in's last tool, before the tool base point is
// added: every application adds it to this value, never to a shift that
// already holds it.
float g_plugin_shift = 0.0f;

constexpr int32_t kStopped = 2;

const NcComPluginServices kSeam = {apply_nccom_plugin_line, reset_nccom_plugin_line_statuses};

bool plugin_usable() {
  return plugin_slot(kPluginNcCom).library && nccom_plugin_enabled() && g_tool_table.pot_count > 0 &&
         !g_tool_table.shapes.empty();
}

// Step 1 and 2: TOOL on a working copy of pot 0's shape. Returns true when
// its data was applied.
bool call_tool(ZmNcComToolEntry* entry, char* text, int32_t* status) {
  ToolTable& t = g_tool_table;
  ToolShape work = t.shapes[0];
  t.shapes[0].name.clear();
  t.shapes[0].named = 0;
  float shift = t.shifts[0];
  int pen = t.pens[0];
  PluginToolAreas areas;
  *status = 0;
  entry(text, &work.code, &work.diameter, areas.radius, &work.flat_radius, &work.corner_height, &work.bottom_angle,
        areas.side, areas.shape, &work.length, areas.name, &shift, &pen, status);
  take_plugin_tool_areas(&areas, &work);
  t.shapes[0].name = work.name;
  t.shapes[0].named = work.named;
  if (*status <= 0) return false;
  derive_tool_shape_dimensions(&work);
  work.defined = 1;
  t.shapes[0] = std::move(work);
  t.shifts[0] = shift;
  t.pens[0] = pen;
  g_plugin_shift = shift;
  t.current_pot = 0;
  g_temporary_tool_flag = 1;
  g_nccom_changed_tool_flag = 1;
  return true;
}

bool call_length(ZmNcComToolLengthEntry* entry, char* text, int32_t* status) {
  ToolLengthRecord work = g_tool_table.lengths[0];
  float extra[ZM_TOOL_LENGTH_EXTRA] = {};
  *status = 0;
  entry(text, &work.kind, &work.length, &work.a, &work.b, extra, status);
  if (*status <= 0) return false;
  take_plugin_length_extra(extra, 0, &work);
  g_tool_table.lengths[0] = work;
  return true;
}

bool call_arbor(ZmNcComArborEntry* entry, char* text, int32_t* status) {
  ArborRecord work = g_tool_table.arbors[0];
  *status = 0;
  entry(text, &work.defined, &work.kind, &work.count, work.diameter, work.height, work.flag, status);
  if (*status <= 0) return false;
  if (work.count < 0) work.count = 0;
  if (work.count > ZM_ARBOR_STEPS) work.count = ZM_ARBOR_STEPS;
  g_tool_table.arbors[0] = work;
  return true;
}

// Step 5: the "TOOL BASE POINT" added to the plug-in's shift, then the
// current tool rebuilt and the tool display panel asked to repaint.
void apply_base_point_and_rebuild() {
  ToolTable& t = g_tool_table;
  const double pitch = g_pitch_settings.work_pitch;
  double added = 0.0;
  t.shifts[0] = g_plugin_shift;
  switch (g_define_settings.tool_base_point) {
    case kToolBasePointBallCenter: {
      const ToolShape& shape = t.shapes[0];
      if (shape.code == kShapeBall || shape.code == kShapeTaperBall) added = shape.corner_radius;
      break;
    }
    case kToolBasePointFCenter:
      select_tool_geometry(0, pitch);
      added = g_current_tool_geometry.f_centre_height;
      break;
    case kToolBasePointLengthTop:
      added = t.lengths[0].length;
      break;
    case kToolBasePointArborTop:
      select_tool_geometry(0, pitch);
      added = g_tool_solid_mesh.gauge_length;
      break;
    default:
      break;
  }
  // A shift the plug-in did not give (the marker) counts as 0 under a base
  // point.
  const double base = g_plugin_shift == kTemporaryToolShiftMarker ? 0.0 : g_plugin_shift;
  t.shifts[0] = added == 0.0 ? g_plugin_shift : static_cast<float>(base + added);
  select_tool_geometry(t.current_pot.load(), pitch);
  g_tool_display_panel.repaint_request = kToolPanelRepaintWanted;
}

// The three entries on `text`; with `keep_stops` an entry whose status is 2
// is skipped.
void run_entries(const NcComEntries& e, const char* text, NcComStatuses* s, bool keep_stops) {
  std::string copy;
  try {
    copy = text;
  } catch (const std::bad_alloc&) {
    return;
  }
  bool applied = false;
  if (e.tool && !(keep_stops && s->tool == kStopped)) applied |= call_tool(e.tool, copy.data(), &s->tool);
  if (e.length && !(keep_stops && s->length == kStopped)) applied |= call_length(e.length, copy.data(), &s->length);
  if (e.arbor && !(keep_stops && s->arbor == kStopped)) applied |= call_arbor(e.arbor, copy.data(), &s->arbor);
  if (applied && g_nccom_changed_tool_flag.load()) apply_base_point_and_rebuild();
}

NcComEntries entries_of(int tool, int length, int arbor) {
  const PluginSlot& slot = plugin_slot(kPluginNcCom);
  NcComEntries e;
  e.tool = plugin_entry<ZmNcComToolEntry>(slot, tool);
  e.length = plugin_entry<ZmNcComToolLengthEntry>(slot, length);
  e.arbor = plugin_entry<ZmNcComArborEntry>(slot, arbor);
  return e;
}

}  // namespace

void install_nccom_plugin_link() {
  install_nccom_plugin_services(plugin_slot(kPluginNcCom).library ? &kSeam : nullptr);
}

void apply_nccom_plugin_line(const char* line) {
  if (!plugin_usable()) return;
  run_entries(entries_of(kNcComTool, kNcComToolLength, kNcComArbor), line ? line : "", &g_line_statuses, true);
}

void reset_nccom_plugin_line_statuses() { g_line_statuses = NcComStatuses{}; }

void apply_nccom_plugin_to_file() {
  if (!plugin_usable()) return;
  NcComStatuses statuses;
  run_entries(entries_of(kNcComToolFile, kNcComToolLengthFile, kNcComArborFile), g_file_names.nc_program.c_str(),
              &statuses, false);
}

int32_t nccom_plugin_loaded() { return plugin_slot(kPluginNcCom).library ? 1 : 0; }

int32_t nccom_plugin_enabled() {
  return std::atomic_ref<int32_t>(g_plugin_tables.nccom_enabled).load() != 0 ? 1 : 0;
}

void set_nccom_plugin_enabled(int32_t enabled) {
  std::atomic_ref<int32_t>(g_plugin_tables.nccom_enabled).store(enabled != 0 ? 1 : 0);
}
