// The kinematics calls of the worker: the machine position update and the
// tool-tip to program position conversion of the machine library, which a
// test may replace. This file owns the installed record; without one the
// machine library's functions run.
#pragma once

// Either member may be null: a null member behaves as the default below.
struct SimulationWorkerCalls {
  void (*update_machine_position)();
  void (*tool_tip_to_program_position)();
};

// Makes `calls` the worker's calls; nullptr restores the defaults. The record
// is used in place, not copied: it must stay alive and unchanged while
// installed. Called only while no run is active.
void install_simulation_worker_calls(const SimulationWorkerCalls* calls);

// Turns the program position into the machine position and tool pose.
// Default: update_machine_position. Never fails.
void worker_update_machine_position();

// Recomputes the program position from the tool pose after tool centre point
// control was switched on. Default: tool_tip_to_program_position of the
// current pose. Never fails.
void worker_tool_tip_to_program_position();
