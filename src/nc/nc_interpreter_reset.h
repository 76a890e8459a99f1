// The interpreter reset: every record of the interpreter, the move queues,
// the run status and the values the consumers keep given their start
// values before a pass over an NC program. Stateless; the records have
// their owners. (The axis mapping that the controller reader derives is in
// nc/config/plane_axes.h.)
#pragma once

// Prepares the interpreter for a pass, in this order: the plug-in status
// words; the initial plane, call depth 0, block G code 0 (HEIDENHAIN: the
// shortest-route flags cleared) and the plane axes; the fixed tool centre
// point mode, the diameter mode of a lathe and the cutting state at reset;
// every transformation off; the interpolation and dialect modes off; the
// block and move state at rest (rapid, G90, no offset, no cycle, selected
// tool -1); the run status and the queues empty, the compensation's
// look-ahead snapshots at their start values and the NURBS curve empty; the
// G52 and G92 shifts 0, the program origin from the work offset in use and
// the run-start copies of the number in use, the work offset table and the
// origin; the temporary tool undefined; the decimal form and the start-seen
// flag ("EOR" blank or a reader plug-in: seen); every position at the program
// position P (the machine at origin + P, raised by the tool's gauge length
// less its shift); the tool base point offset and the length offset vector
// when the controller asks; the length offset axis by "LENGTH OFFSET TYPE";
// the status bar during a run.
// Preconditions: the controller definition is read, the work offset table
// holds the offsets to use, the program position holds the start point.
// Never fails.
void reset_interpreter_state();
