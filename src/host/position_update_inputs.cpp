// The position update's inputs from its callers. This file owns
// `g_position_update_inputs`.
#include "host/position_update_inputs.h"

PositionUpdateInputs g_position_update_inputs;

void reset_position_update_inputs() {
  g_position_update_inputs = PositionUpdateInputs{};
}
