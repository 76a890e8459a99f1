// The kinematics calls of the worker that are installed rather than linked.
// This file owns the installed record.
#include "simulation/simulation_worker_calls.h"

#include "machine/machine_position_update.h"
#include "machine/positions.h"

namespace {

const SimulationWorkerCalls* g_simulation_worker_calls = nullptr;

}  // namespace

void install_simulation_worker_calls(const SimulationWorkerCalls* calls) { g_simulation_worker_calls = calls; }

void worker_update_machine_position() {
  if (g_simulation_worker_calls && g_simulation_worker_calls->update_machine_position) {
    g_simulation_worker_calls->update_machine_position();
    return;
  }
  update_machine_position();
}

void worker_tool_tip_to_program_position() {
  if (g_simulation_worker_calls && g_simulation_worker_calls->tool_tip_to_program_position) {
    g_simulation_worker_calls->tool_tip_to_program_position();
    return;
  }
  double tip[3];
  double axis[3];
  get_tool_pose(tip, axis);
  tool_tip_to_program_position(tip, axis);
}
