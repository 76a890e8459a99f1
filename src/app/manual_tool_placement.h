// Putting the tool at once where the program position says, outside a run,
// as the jog keys and the control point dialog do: the machine position
// follows, the stroke check, then the cut and the structure checks of a
// placement made by hand. Stateless; runs on the user-interface thread.
#pragma once

// Results of place_tool_by_hand.
inline constexpr int kPlacementQuiet = 0;       // nothing removed, no alarm flag
inline constexpr int kPlacementAlarm = 1;       // material removed or an alarm flag set
inline constexpr int kPlacementOverStroke = 2;  // an axis is over its stroke; nothing cut

// Marks the faces cut now like those of a rapid move (both attribute bytes
// the current pen code with the paint bit), computes the machine position
// and the tool pose from the program position, and checks the strokes when
// the machine has stroke limits: over a stroke the alarm position is saved
// and kPlacementOverStroke returned, the position staying set. Otherwise
// cuts the current work and runs the structure checks whose modes are on
// (cut_and_check_manual_placement). Shows nothing; the caller reports.
int place_tool_by_hand();
