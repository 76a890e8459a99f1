// The tool change of a block by the machine's ATC TYPE, shared by the
// simulation worker and the NC check run: which pot becomes current and
// which becomes the waiting tool. Stateless; the caller owns the waiting pot
// and says through small callbacks what it does beside the change.
#pragma once

#include <cstdint>

// What differs between the users of the tool change. Any callback may be
// null (nothing done).
struct RunToolChangeActions {
  int32_t* waiting_pot = nullptr;  // the waiting tool; must not be null
  // A new waiting tool was stored (the worker repaints the tool panel).
  void (*waiting_changed)(int32_t pot) = nullptr;
  // Before `pot` becomes current; the previous pot is still current (the
  // worker notes layout pots and writes the tool-length line).
  void (*before_change)(int32_t pot) = nullptr;
  // After `pot` became current and its geometry was selected (the worker
  // clears the step cut state and repaints, the check run books the change
  // time and opens a tool slot).
  void (*after_change)(int32_t pot) = nullptr;
};

// Makes `pot` the waiting tool when it differs from the one stored, then
// calls `waiting_changed`. Returns 1 when stored, 0 when it was already the
// waiting tool.
int make_run_waiting_tool(const RunToolChangeActions& actions, int32_t pot);

// Changes to `pot`: makes it the waiting tool, `before_change`, the current
// pot, select_tool_geometry at the current work pitch, `after_change`.
// Never fails (a pot without geometry stays current as the selection left it).
void change_run_tool(const RunToolChangeActions& actions, int32_t pot);

// The tool change of the current block, when the interpreter selected a
// tool and its tool-change queue is empty. WAIT2: M06 with a T word changes
// to the waiting tool (when one is stored) and makes the selected tool the
// waiting one; M06 alone changes to the selected tool; no M06 only stores the
// waiting tool. DIRECT: every selected tool is changed to. WAIT and the other
// types: M06 changes to the selected tool, no M06 only stores it. After a
// change to the selected tool the interpreter's selected tool becomes -1 and
// for the HEIDENHAIN and SIEMENS dialects the base point offset is set again.
// Returns the number of changes made (0 or 1). Never fails.
int apply_run_tool_change(const RunToolChangeActions& actions);
