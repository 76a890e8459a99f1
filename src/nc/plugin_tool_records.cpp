// The mapping of the plug-ins' tool records (see plugin_tool_records.h).
// Stateless.
#include "nc/plugin_tool_records.h"

#include <new>

#include "machine/tool_pot_records.h"

// Maps what a plug-in returned for a tool into the system's own shape and length records. The
// incoming code field holds a tool kind, which decides the ';' values to take and is then replaced
// by a shape code. The T-slot fields depend on that final code, so they are filled after the
// mapping.
void take_plugin_tool_areas(PluginToolAreas* areas, ToolShape* shape) {
  ToolShape& s = *shape;
  const int32_t kind = s.code;
  s.corner_radius = areas->radius[0];
  s.bottom_angle = areas->radius[4];
  s.side_angle = areas->side[0];
  s.ring_width = areas->shape[0];
  s.bottom_centre_diameter = 0.0f;
  s.taper_end_diameter = 0.0f;
  if (kind == kPluginToolKindBothValues) {
    s.bottom_centre_diameter = areas->radius[5];
    s.taper_end_diameter = areas->side[1];
    s.code = kShapeOther;
  } else if (kind == kPluginToolKindFirstValue) {
    // The two larger kinds must be tested before the >= 100 branch, which would also match them;
    // there, kind 107 becomes code 7.
    s.bottom_centre_diameter = areas->radius[5];
    s.code = kShapeOther;
  } else if (kind >= kPluginToolKindSecondValue) {
    s.taper_end_diameter = areas->side[1];
    s.code = kind - kPluginToolKindSecondValue;
  }
  const bool t_slot = s.code == kShapeTSlot;
  s.second_corner_radius = t_slot ? areas->radius[1] : 0.0f;
  s.thickness = t_slot ? areas->shape[0] : 0.0f;
  s.neck_diameter = t_slot ? areas->shape[1] : 0.0f;
  areas->name[ZM_TEXT_SIZE - 1] = '\0';
  try {
    s.name = areas->name;
  } catch (const std::bad_alloc&) {
    // When memory runs out the tool counts as unnamed.
    s.name.clear();
  }
  s.named = s.name.empty() ? 0 : 1;
}

void take_plugin_length_extra(const float extra[ZM_TOOL_LENGTH_EXTRA], int with_shank, ToolLengthRecord* length) {
  if (with_shank) length->shank_diameter = extra[0];
  if (length->kind == kLengthTaperNeck) {
    length->c = extra[1];
    length->d = extra[2];
  }
}
