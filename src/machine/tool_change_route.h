// The tool-change route text of the machine definition and its parse into
// route steps. Stateless; the route lives in `g_machine_definition`.
#pragma once

#include "machine/machine_definition.h"

// Fills `route` from the route text `text` (NUL-terminated; null counts as
// empty). An empty text gives the default of two steps: Z alone, then X and
// Y together. Otherwise every character in turn: 'X', 'Y' or 'Z' flags that
// axis in the current step, a character equal to the controller's rotary-1
// or rotary-2 letter (exactly, and only a letter that is not blank) flags
// that rotary axis, '-' starts the next step, and any other character ends
// the text. The step count is the number of '-' plus one; a sixth step ends
// the text (at most kMaxToolChangeSteps steps). Never fails.
void parse_tool_change_route(const char* text, ToolChangeRoute* route);
