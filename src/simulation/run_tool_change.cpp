// The ATC TYPE rules of a block's tool change; see run_tool_change.h.
#include "simulation/run_tool_change.h"

#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_scan_state.h"
#include "work_model/automatic_pitch.h"

namespace {

// Turns a selected tool into a change at once or into a stored waiting tool, as the ATC type and
// M06 decide. A change reports to the caller's callbacks around the switch of pot and geometry.
// After a change to the selected tool itself the selection is cleared, and the base point offset
// is renewed only once the new geometry is selected.
void after_change_to_selected_tool() {
  g_nc_modal_state.selected_tool = -1;
  const ControllerSettings& c = g_controller_settings;
  if (c.heidenhain_dialect || c.siemens_dialect) update_tool_base_point_offset();
}

}  // namespace

int make_run_waiting_tool(const RunToolChangeActions& actions, int32_t pot) {
  if (pot == *actions.waiting_pot) return 0;
  *actions.waiting_pot = pot;
  if (actions.waiting_changed) actions.waiting_changed(pot);
  return 1;
}

void change_run_tool(const RunToolChangeActions& actions, int32_t pot) {
  // When the pot is already the waiting tool, nothing is stored and waiting_changed is not called.
  make_run_waiting_tool(actions, pot);
  if (actions.before_change) actions.before_change(pot);
  g_tool_table.current_pot = pot;
  select_tool_geometry(pot, g_pitch_settings.work_pitch);
  if (actions.after_change) actions.after_change(pot);
}

int apply_run_tool_change(const RunToolChangeActions& actions) {
  NcModalState& m = g_nc_modal_state;
  const int32_t selected = m.selected_tool;
  if (selected < 0 || g_nc_move_queues.tool_change_count != 0) return 0;
  const bool m6 = m.m_code == 6;
  switch (g_machine_definition.atc_type) {
    case kAtcWait2:
      if (m6 && g_nc_scan_state.t_seen) {
        // The waiting pot is read before it is replaced. With 3 waiting and 7 selected, 3 becomes
        // current, 7 waits and the result is 1; with -1 waiting, 7 is only stored and the result
        // is 0.
        const int32_t waiting = *actions.waiting_pot;
        int changes = 0;
        if (waiting >= 0) {
          change_run_tool(actions, waiting);
          changes = 1;
        }
        make_run_waiting_tool(actions, selected);
        return changes;
      }
      if (m6) break;
      make_run_waiting_tool(actions, selected);
      return 0;
    case kAtcDirect:
      break;
    default:
      if (m6) break;
      make_run_waiting_tool(actions, selected);
      return 0;
  }
  change_run_tool(actions, selected);
  after_change_to_selected_tool();
  return 1;
}
