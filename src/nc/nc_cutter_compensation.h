// Cutter radius compensation (G41, G42, G40; HEIDENHAIN RL, RR, R0) as the
// sequencer runs it: the start-up, the look-ahead that serves each element
// one call late with its corner, and the cancel move; the functions of the
// compensation hooks (the save hook is save_block_state). Stateless: the
// snapshots' file owns the elements, the modal state the compensation state.
#pragma once

// The start-up: the block that switched compensation on (state 1) has been
// scanned. Takes it (or, when it makes no move, the next block that moves)
// as the start-up element, reads ahead to the next block that moves in the
// plane (queuing the plane-normal moves met on the way in the point queue),
// offsets that block and serves the start-up element ending at that block's
// offset start. When the program ends first, the start-up element is served
// as offset on its own; when no block moves at all, no move is served.
// Never fails: NC errors (6, reversed offset arc) go to the run status.
void start_compensation();

// The look-ahead (state 1): the sequencer has read the next line. Scans it
// and further lines until a block moves in the plane (or a pending cancel
// ends: at once under "ONLY G40" RESET, else at the next plane move or the
// program end), queuing plane-normal moves; offsets that block, joins the
// corner (trim, tangent points, G39 arc or connecting row with the
// radius-offset alarm) and serves the previous element in its offset form.
// When the program ends while compensation is on, the pending element is
// served in its offset form. When no line can be read (an NC error) no move
// is served. Never fails otherwise.
void continue_compensation();

// The hook for a program end that the sequencer meets itself while
// compensation is on (the file ends, or its end line comes, with no G40):
// serves the pending element in its offset form. Never fails.
void end_compensation_at_program_end();

// The cancel move (state 2): serves the cancel block from the last offset
// end to its programmed end (not valid when it does not move) and turns
// compensation off (state 0). Never fails.
void cancel_compensation();
