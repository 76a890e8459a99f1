// The warning line that the angle solver writes when a rotary axis would
// swing a long way because one of two solutions dropped out. This file owns
// the installed writer; the run reports install their own at start-up, and
// until then the warning is dropped.
#pragma once

// Appends "* Long movement of rotary axis *" for a move from the rotary
// angles (previous1, previous2) to (new1, new2), degrees, to the warning file.
using RotaryMoveWarningWriter = void (*)(double previous1, double previous2, double new1, double new2);

// Makes `writer` the warning writer; nullptr restores the default (nothing).
void install_rotary_move_warning_writer(RotaryMoveWarningWriter writer);

// Hands the warning to the installed writer; without one does nothing.
// Never fails.
void write_rotary_move_warning(double previous1, double previous2, double new1, double new2);
