// The simulation worker: the thread procedure of a run, its state kept across
// blocks, and the guarded step count of a move. This file owns
// `g_simulation_worker_state`; the worker and the step processing it calls
// write it on the worker thread, the run monitor reads it after the worker
// has ended and resets it at the run start.
#pragma once

#include <atomic>
#include <cstdint>

#include "nc/config/nc_records.h"

// The worker's state kept across blocks. Touched by the worker thread during
// a run; the monitor reads the last three groups after joining the worker.
struct SimulationWorkerState {
  double move_start_machine[kAxisCount] = {};  // machine position at the start of the current move
  double move_end_machine[kAxisCount] = {};    // and at its end
  double previous_program_position[kAxisCount] = {};  // handed to the kinematics
  // Distances of the tool point from the two rotary axes at the move start
  // and end; all four start at 1.0.
  double start_rotary_radii[2] = {1.0, 1.0};
  double end_rotary_radii[2] = {1.0, 1.0};
  double run_start_machine_position[kAxisCount] = {};  // restored by the run monitor
  int32_t waiting_pot = -1;       // the tool waiting in the changer; -1 none
  int32_t previous_layout_pot = 0;  // the pot before a change to a layout pot
  int32_t layout_shift = 0;       // 1: the next finished move is shifted between layout pots
  int32_t limit_tag_selector = 0; // reset to none before every block
  // Results the run monitor evaluates at the end.
  std::atomic<int32_t> over_stroke_axis{-1};     // index of the axis over its stroke; -1 none
  std::atomic<int32_t> alarm_snapshot_taken{0};  // the last step took an alarm snapshot
  std::atomic<int32_t> nc_source_missing{0};     // the NC program could not be opened: no block ran
  std::atomic<int32_t> finished{0};              // 1 once simulation_thread_main has returned
};

extern SimulationWorkerState g_simulation_worker_state;

// Puts `g_simulation_worker_state` back to its initial values. Called by the
// run start before the worker is started. Never fails.
void reset_simulation_worker_state();

// The thread procedure of a run; returns 0. Relies on the starter to have set
// `run_mode`, cleared the stop and abort requests, reset the worker state and
// opened the tool-length report when one is due. Clears the per-run records,
// resets the interpreter (loading the program first under "RUN TYPE"
// MEMORY), places the machine, opens the limit file for the current pot and
// the NC source; when the source cannot be opened, marks
// `nc_source_missing` and returns before any block. Then runs block by block
// until the program's end, an NC error (`ended_by_error`), an abort, or a
// move whose steps end the run: the stop hold before a block, the tool
// changes by ATC TYPE, the mode blocks and process_move_steps. The run's
// pool of cutting threads (cutting_pool.h) runs from after the start until
// the blocks end. Closes the source, sets `finished` and signals the run monitor at its end. Never
// calls the user interface: it draws only through the host services and
// waits on the hand-shake.
int simulation_thread_main();

// The step count of a move of length `length` at `move_pitch`:
// max(1, ceil(length / move_pitch)). A pitch that is not above 0 or not a
// number, a length that is not a number or not above 0, and a count beyond
// the int32 range give the safe results 1 (no pitch, no length) and
// INT32_MAX. Pure; never fails.
int32_t move_step_count(double length, double move_pitch);

// The step processing the worker hands every move to: process_move_steps
// unless another processor was installed (a test's fake). Takes and returns
// what process_move_steps does.
using MoveStepsProcessor = int (*)();

// Makes `processor` the worker's step processing; nullptr restores
// process_move_steps. Called only while no run is active. Never fails.
void install_move_steps_processor(MoveStepsProcessor processor);
