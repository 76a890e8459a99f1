// The records through which a run is driven and the attributes every cut gives
// the faces it makes: the face attributes of the next cut, the resets of the
// shared run state and the pacing counts. This file owns
// `g_new_surface_attributes`; the worker sets it before every cut on its
// thread, the user-interface thread before its own manual cuts.
#pragma once

#include <cstdint>

#include "work_model/dexel_intervals.h"

// Bit 0 of a face attribute: the paint mark of faces made by rapid moves.
inline constexpr uint8_t kPaintAttributeBit = 0x01;

// The attributes and ids the cutting kernel writes into the faces of the next
// cut. Only one thread cuts at a time.
extern NewSurfaceAttributes g_new_surface_attributes;

// The face attributes of a move: both bytes are `pen_attribute` (pen x 16,
// from the current tool) with the paint bit added when `motion_type` is the
// rapid motion (NURBS point lists and feed moves never add it); both ids are
// `block_id` (the block counter of the main program or the line inside the
// running sub-program), negated when `corner_flag` is not 0 (a move from the
// cycle and corner queue under cutter compensation). The layout tools add
// kPaintAttributeBit themselves. Pure; never fails.
NewSurfaceAttributes make_new_surface_attributes(uint8_t pen_attribute, int32_t motion_type, int32_t block_id,
                                                 int32_t corner_flag);

// Restores every field of `g_simulation_run_state` to the idle state, with
// the steps and blocks per frame taken from the "SKIP VIEW" and "SKIP BLOCK"
// settings (at least 1), and sets the step result to idle. Never fails.
void reset_simulation_run_state();

// The worker's start of a run: the step result becomes "material removed"
// and the per-run worker flags
// (frame request, waiting at a stop, blink phase, one-shot repaint, step
// display, last framed line, ended by error) are cleared. Never fails.
void begin_run_records();

// Right after a tool change the step result becomes idle. Never fails.
void reset_step_cut_state_after_tool_change();

// The arrow keys: adds `delta` to the steps per frame and to the blocks per
// frame, neither going below 1 (nor beyond the int32 range). Never fails.
void adjust_frame_spacing(int32_t delta);
