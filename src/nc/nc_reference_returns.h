// The reference point returns G28, G30 and G29 in two legs: the first to the
// intermediate point (G28, G30) or through it (G29), the second to the
// reference point, the start point or the G29 point. This file owns the
// reference state of the motion sequencer; the sequencer serves the legs,
// the interpreter reset clears the state.
#pragma once

#include <cstdint>

// 0 none; 1 a first leg was served; 2 the second leg went to a defined
// reference point (the consumer moves the machine there), cleared at the
// next call of the sequencer.
struct NcReferenceState {
  int32_t state = 0;
  int32_t kind = 0;  // the block's return state: 1 G28 or G30, 2 G29
};

extern NcReferenceState g_nc_reference_state;

// Serves the first leg of the current block's return (G28 or G30: every axis
// named in the block goes to the intermediate point; G29: to the
// intermediate point of the earlier G28): a rapid, valid when an axis is
// named; with "AUTOMATIC TOOL OFFSET" the offset vector is subtracted from
// X, Y and Z; the last commanded position takes the new end. Reference state
// 1. Returns 1; 0 when the block asked for no return (nothing changed).
int32_t serve_reference_first_leg();

// Serves the second leg (reference state 1): G28 and G30 go to the
// reference point of the block (REF-PT1 for G28, REF-PT2 for G30, REF-PTn
// for G30 Pn): when it is defined, the named axes' machine-coordinate target
// takes its values, the last commanded position their program values, and
// the state becomes 2; when it is not, the named axes go to the start point
// (less the length on the length axis while a length is on) and the state
// becomes 0. G29 goes to the G29 point (state 0). A rapid, valid when an
// axis is named. Never fails.
void serve_reference_second_leg();

// Clears the reference state. Never fails.
void clear_nc_reference_state();
