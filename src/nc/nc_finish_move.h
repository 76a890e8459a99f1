// The finished move: `NcMoveFinished` derived from `NcMove` by the tool
// length offset, the coordinate rotation and the mirror image. Stateless;
// the motion sequencer calls it for every move before handing it out.
#pragma once

// Derives `g_nc_move_finished` from `g_nc_move`: the finished start is the
// previous finished end. A rotation whose cancel was requested (G69) ends
// here instead: the move's end (and the last commanded position) on the
// rotation's axes take the finished end, less the length on the length
// axis, the rotation list is emptied and the finished end kept. Otherwise
// the end (coordinates below 1e-6 made 0), plus the length offset, turned by
// every rotation entry from the last to the first (not in the block that
// defines it) and mirrored; arcs carry their centres, start unit vector and
// axis along, and a G2 or G3 word mirrored in exactly one plane axis
// reverses its direction and the compensation side once. Never fails.
void finish_block_position();
