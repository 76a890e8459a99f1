// The tool put in place by hand (see manual_tool_placement.h).
#include "app/manual_tool_placement.h"

#include <cstdint>

#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/cutting_sweep_dexel.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/step_processing_checks.h"

// Places the tool at the program position and returns after the stroke check or after the cut. The
// machine position must be updated first, because the stroke check reads it back. An axis over its
// stroke saves the alarm snapshot and skips the cut, but the new position is not undone.
int place_tool_by_hand() {
  const uint8_t pen = current_pen_code();
  // Setting the lowest bit keeps the rest of the pen code: 4 becomes 5, and 5 stays 5.
  g_new_surface_attributes.attributes[0] = g_new_surface_attributes.attributes[1] = static_cast<uint8_t>(pen | 1);
  g_new_surface_attributes.ids[0] = g_new_surface_attributes.ids[1] = 0;
  update_machine_position();
  if (g_machine_definition.strokes_on) {
    double machine[kAxisCount];
    get_machine_position(machine);
    if (find_axis_over_stroke(machine) >= 0) {
      g_simulation_worker_state.alarm_snapshot_taken = 1;
      save_alarm_position_snapshot();
      return kPlacementOverStroke;
    }
  }
  return cut_and_check_manual_placement() ? kPlacementAlarm : kPlacementQuiet;
}
