// The services a run installs; see run_services.h.
#include "simulation/run_services.h"

#include "host/position_update_inputs.h"
#include "host/rotary_move_warning.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_standard_hooks.h"
#include "simulation/layout_cutting.h"
#include "simulation/mesh_tool_cut.h"
#include "simulation/simulation_worker.h"
#include "simulation/warning_report.h"

namespace {

// Prepares the interpreter hooks, the mesh cutter and the rotary warning writer for a run. The
// reset function is not called here but handed over as a hook, so that the interpreter can restore
// the run's own values.
NcInterpreterHooks g_run_nc_hooks{};

}  // namespace

void reset_run_consumer_values() {
  SimulationWorkerState& w = g_simulation_worker_state;
  w.over_stroke_axis = -1;
  w.previous_layout_pot = 0;
  w.layout_shift = 0;
  g_position_update_inputs.tilted_plane_rotary_override = 0;
  reset_layout_pot_statuses();
}

void prepare_run_services() {
  fill_standard_nc_hooks(&g_run_nc_hooks);
  // Set after the standard fill, which could otherwise overwrite it.
  g_run_nc_hooks.reset_consumer_values = reset_run_consumer_values;
  install_nc_interpreter_hooks(&g_run_nc_hooks);
  install_mesh_tool_cutter();
  install_rotary_move_warning_writer(append_rotary_move_warning);
}
