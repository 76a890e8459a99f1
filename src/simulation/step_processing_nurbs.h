// The step processing of a NURBS move (motion type 132): the curve walked
// knot span by knot span, each span split into steps of at most the move
// pitch. Stateless; called by process_move_steps on the worker thread.
#pragma once

// Walks the current curve of the interpreter from its first to its last
// open knot span: per point the move end from the curve, the finished move,
// the program position, the tool placement, the single cut and the alarm
// evaluation (no turning, layout, ring or head checks, no limit lines). A
// stopping alarm ends the span and the move; a pause-mode alarm lets the
// walk go on. Frames after every span in stop mode 2 and after the move in
// stop mode 3. Resets the motion type to rapid at the end.
// Returns kMoveStepsNextBlock, or kMoveStepsEndRun at a stopping alarm, an
// over-stroke or an abort request. Never fails.
int process_nurbs_move();
