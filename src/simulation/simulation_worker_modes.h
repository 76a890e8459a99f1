// The worker's handling of the blocks that change coordinate modes without a
// stepped move (G92, G68, the G49 kept state, the cancels of tilted planes
// and rotations, tool centre point control, polar and cylindrical
// interpolation, plane selections) and the finishing of every other block.
// Stateless; changes the interpreter's move records, the positions and the
// worker state on the worker thread.
#pragma once

// Results of apply_worker_mode_blocks.
inline constexpr int kModeBlockNextBlock = 0;  // the block is done: go to the next one
inline constexpr int kModeBlockSteps = 1;      // the block was finished: hand it to the step processing

// Handles the current block after a possible tool change, in the order of the
// run: G92 (the finished start becomes the program position, the machine is
// placed); G68 and OSP G127; moves skipped under an active rotation; the G49
// kept state; the rotary radii of the last move's end become the previous
// ones; the cancel of a tilted plane or rotation (G69, OSP G126, G255)
// without an active rotation, rebuilt from the machine position; otherwise
// finish_block_position with the layout shift (a rapid whose start moves by
// the current pot's layout position minus the previous pot's); then the
// tool-centre-point, polar and cylindrical switches and the blocks that only
// select a plane; last, for a moving block under a HEIDENHAIN tilted frame,
// the rotary override of the position update. Returns kModeBlockSteps or
// kModeBlockNextBlock. Never fails.
int apply_worker_mode_blocks();
