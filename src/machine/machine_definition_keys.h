// The ordered key table of the machine definition file and the value forms
// of each key. Stateless; every handler writes `g_machine_definition`,
// `g_machine_part_models`, the controller's rotary letters, the TOOL BASE
// POINT setting, or the values a read keeps until its end (MachineReadState).
#pragma once

#include <cstdint>

inline constexpr int kRouteTextLength = 10;  // characters of TOOL CHANGE ROUTE kept
inline constexpr int kMaxKeptStrokeLines = 5;

// What one read keeps from its lines for the derivation at its end. Owned by
// the reader for the length of one read.
struct MachineReadState {
  char route_text[kRouteTextLength + 1] = {};  // empty: no TOOL CHANGE ROUTE
  double axis1_angle = 0.0;                    // AXIS1 ANGLE, degrees
  double axis2_angle = 0.0;                    // AXIS2 ANGLE
  // STROKE RANGE lines whose letter is not the X, Y or Z letter.
  int32_t kept_stroke_count = 0;
  char kept_stroke_letters[kMaxKeptStrokeLines] = {};
  double kept_stroke_ranges[kMaxKeptStrokeLines][2] = {};
};

// Applies one line (NUL-terminated, at most 1023 characters, with its '\n'
// when it had one) of the machine definition file: the first key of the
// table that the line begins with, letters compared without case, handles
// it; any other line is ignored.
// Returns 1 when a key handled the line; 0 when no key matched (nothing
// changed); -1 when a model name could not be stored for lack of memory (that
// name is then left empty).
int read_machine_line(const char* line, MachineReadState* state);
