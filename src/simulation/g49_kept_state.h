// The G49 kept state (the controller's G49MODE KEEP left the length offset in
// force until an axis moves), resolved the same way by the simulation worker
// and the NC check run. Stateless; changes the interpreter's move records and
// the program position.
#pragma once

// Resolves the kept state of the current block. State 2 (an axis moved) is
// only cleared. State 1: under a tilted plane the kept offset is cleared and
// the block done; with G69, OSP G126 or G255 in the block the state ends and
// the block goes on; otherwise the moves of NcMove and NcMoveFinished are
// rebuilt from the machine position (machine - program origin), the program
// position becomes the finished end, `position_kept` (may be null) is called
// so the caller can make its move's machine start and end the current
// machine position, the state is cleared and the block is done.
// Returns 1 when the block is done, 0 when it goes on. Never fails.
int resolve_g49_kept_state(void (*position_kept)());
