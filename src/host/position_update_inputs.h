// What the machine position update needs of its callers above the machine
// library: the motion sequencer's reference state, the rotary angles at the
// start of the current move and the tilted-plane rotary override flag. This
// file owns `g_position_update_inputs`; the driver of the interpreter (the
// worker during a run, the path display, the check run) keeps it current.
//
// Threads: written and read by the one driver of the interpreter only, so
// plain data.
#pragma once

#include <cstdint>

// Value of `reference_state` while the current move goes to a reference point
// given in machine coordinates (the consumer has set the machine position).
inline constexpr int32_t kReferenceMoveInMachineCoordinates = 2;

struct PositionUpdateInputs {
  // The motion sequencer's reference state: 0 none, 1 a first leg was served,
  // 2 the move goes to a defined reference point; cleared at the next move.
  int32_t reference_state = 0;
  // Rotary 1 and rotary 2 of the machine position at the start of the move
  // (degrees): the angle solver's reference.
  double move_start_angles[2] = {};
  // 1 when the block programs rotary words under a tilted plane, or the
  // solved angles differ from those stored with the plane: the machine's
  // rotary axes then follow the program.
  int32_t tilted_plane_rotary_override = 0;
};

extern PositionUpdateInputs g_position_update_inputs;

// Gives `g_position_update_inputs` its start values. Never fails.
void reset_position_update_inputs();
