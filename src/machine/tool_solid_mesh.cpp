// The tool solid record. This file owns `g_tool_solid_mesh`.
#include "machine/tool_solid_mesh.h"

ToolSolidMesh g_tool_solid_mesh;

void reset_tool_solid_mesh() {
  g_tool_solid_mesh = ToolSolidMesh{};
}
