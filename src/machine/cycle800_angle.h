// The choice of one CYCLE800 angle by the mode of the tilted plane, shared by
// the interpreter and the tool-vector angle solver. Stateless; reads the
// tilted plane's CYCLE800 arguments.
#pragma once

// The angle of the CYCLE800 arguments that the mode names: A (the first
// angle) for modes 27, 39, 125, 155 and 167; C (the third) for 45, 57, 173
// and 185; B (the second) for 30, 54, 158 and 182; `value` itself for any
// other mode.
double select_cycle800_angle(double value);
