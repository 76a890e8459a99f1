// The face attributes of the next cut and the resets of the shared run state.
// This file owns `g_new_surface_attributes`.
#include "simulation/run_records.h"

#include <cstdint>
#include <limits>

#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "nc/config/nc_records.h"

// Puts the shared run state back to known values and builds the face attributes of the next cut.
// The state is stored field by field, so another thread can see a reset half done. The full reset
// returns to idle, while the start of a run clears fewer fields and keeps the run mode, the pacing
// counts and the abort request.
NewSurfaceAttributes g_new_surface_attributes = {{0, 0}, {0, 0}};

// Pen attribute 0x20 on a rapid move gives 0x21 in both bytes, and block 57 with a corner flag
// gives -57 in both ids. Block 0 has no sign, so its id is 0 with or without the flag.
NewSurfaceAttributes make_new_surface_attributes(uint8_t pen_attribute, int32_t motion_type, int32_t block_id,
                                                 int32_t corner_flag) {
  uint8_t attribute = pen_attribute;
  if (motion_type == kMotionRapid) attribute = static_cast<uint8_t>(attribute | kPaintAttributeBit);
  int32_t id = block_id;
  if (corner_flag != 0) {
    // The one value without a negative twin keeps its sign rather than overflow.
    id = block_id == std::numeric_limits<int32_t>::min() ? block_id : -block_id;
  }
  return NewSurfaceAttributes{{attribute, attribute}, {id, id}};
}

static int32_t at_least_one(int32_t value) { return value < 1 ? 1 : value; }

void reset_simulation_run_state() {
  SimulationRunState& state = g_simulation_run_state;
  state.run_mode.store(kRunModeIdle);
  state.block_held.store(0);
  state.steps_per_frame.store(at_least_one(g_define_settings.skip_view));
  state.blocks_per_frame.store(at_least_one(g_define_settings.skip_block));
  state.frame_request.store(0);
  state.waiting_at_stop.store(0);
  state.blink_phase.store(0);
  state.abort_request.store(0);
  state.repaint_once.store(0);
  state.step_display.store(0);
  state.layout_drawing.store(0);
  state.last_framed_line.store(0);
  state.ended_by_error.store(0);
  state.run_ending.store(0);
  state.tool_rotation_angle.store(0.0);
  g_step_cut_state.store(kStepCutIdle);
}

void begin_run_records() {
  SimulationRunState& state = g_simulation_run_state;
  state.frame_request.store(0);
  state.waiting_at_stop.store(0);
  state.blink_phase.store(0);
  state.repaint_once.store(0);
  state.step_display.store(0);
  state.last_framed_line.store(0);
  state.ended_by_error.store(0);
  state.tool_rotation_angle.store(0.0);
  g_step_cut_state.store(kStepCutRemoved);
}

void reset_step_cut_state_after_tool_change() { g_step_cut_state.store(kStepCutIdle); }

static int32_t shifted_count(int32_t count, int32_t delta) {
  // The sum is made in 64 bits because the largest int32 plus 1 would overflow before the clamp
  // could act. A count of 3 with a delta of -5 gives -2, which becomes 1.
  int64_t shifted = static_cast<int64_t>(count) + delta;
  if (shifted < 1) return 1;
  if (shifted > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(shifted);
}

void adjust_frame_spacing(int32_t delta) {
  SimulationRunState& state = g_simulation_run_state;
  // Each count is clamped by itself, so their distance can change: 5 and 2 with -3 become 2 and 1,
  // and +3 then gives 5 and 4.
  state.steps_per_frame.store(shifted_count(state.steps_per_frame.load(), delta));
  state.blocks_per_frame.store(shifted_count(state.blocks_per_frame.load(), delta));
}
