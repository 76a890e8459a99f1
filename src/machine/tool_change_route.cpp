// The tool-change route parse. Stateless.
#include "machine/tool_change_route.h"

#include "nc/config/controller_settings.h"

namespace {

// The axis index that `c` flags in a route step, or -1.
int route_axis(char c) {
  // X, Y and Z are tested first, so they win over a rotary axis that has the same letter.
  if (c == 'X') return 0;
  if (c == 'Y') return 1;
  if (c == 'Z') return 2;
  const char* letters = g_controller_settings.rotary_letters;
  for (int rotary = 0; rotary < 2; rotary++) {
    // Without the blank test, a space in the route would match an unset letter and flag that
    // rotary axis instead of ending the text.
    if (letters[rotary] != ' ' && letters[rotary] != '\0' && c == letters[rotary]) return kRotary1Index + rotary;
  }
  return -1;
}

}  // namespace

void parse_tool_change_route(const char* text, ToolChangeRoute* route) {
  *route = ToolChangeRoute{};
  if (!text || !*text) {
    route->step_count = 2;
    route->steps[0][2] = 1;
    route->steps[1][0] = 1;
    route->steps[1][1] = 1;
    return;
  }
  int step = 0;
  for (const char* c = text; *c; c++) {
    if (*c == '-') {
      // Stopping before the increment keeps `step` a valid index for the flag write below. "Z-XY"
      // flags axis 2 in step 0 and axes 0 and 1 in step 1, giving a count of 2.
      if (step + 1 >= kMaxToolChangeSteps) break;
      step++;
      continue;
    }
    int axis = route_axis(*c);
    if (axis < 0) break;
    route->steps[step][axis] = 1;
  }
  route->step_count = step + 1;
}
