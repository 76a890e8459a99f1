// The tool records that the reader and NC-communication plug-ins fill: the
// value areas a TOOL call writes besides the shape's own fields, and the
// mapping of the returned tool kind into the `ToolShape`. Stateless.
#pragma once

#include <cstdint>

#include "machine/tool_shapes.h"
#include "zelmor_plugin.h"

// Tool kinds a TOOL entry returns besides the shape codes (below 100).
inline constexpr int32_t kPluginToolKindSecondValue = 100;   // 100 + code: with the second ';' value
inline constexpr int32_t kPluginToolKindFirstValue = 1000;   // shape code 0 with the first ';' value
inline constexpr int32_t kPluginToolKindBothValues = 1100;   // shape code 0 with both ';' values

// The areas of one TOOL call; the system owns them, the plug-in fills them.
struct PluginToolAreas {
  float radius[ZM_TOOL_RADIUS_VALUES] = {};  // [0] R, [1] T-slot value, [4] bottom angle, [5] first ';' value
  float side[ZM_TOOL_SIDE_VALUES] = {};      // [0] side angle, [1] second ';' value
  float shape[ZM_TOOL_SHAPE_VALUES] = {};    // [0] first (T-slot also second) shape value, [1] third
  char name[ZM_TEXT_SIZE] = {};              // empty: no name
};

// Takes the result of a TOOL call into `shape`, whose code field received
// the tool kind: R, bottom angle, side angle and the first shape value from
// the areas, the ';' values and the shape code by the kind, the T-slot
// values for code 7 (else 0), and the name (terminated at its last byte;
// empty: no name). A negative kind is kept as the code (no tool). Never
// fails.
void take_plugin_tool_areas(PluginToolAreas* areas, ToolShape* shape);

// Takes a TOOLLEN call's extra area into `length`: with `with_shank` the
// shank diameter from extra[0]; for length kind 3 the fourth and fifth
// section values from extra[1] and extra[2]. Never fails.
void take_plugin_length_extra(const float extra[ZM_TOOL_LENGTH_EXTRA], int with_shank, ToolLengthRecord* length);
