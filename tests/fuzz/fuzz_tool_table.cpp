// Fuzz target: the tool table file, read with its arbor file, DXF profile and
// STL tool beside it (under the names the dictionary knows), and the tool of
// every defined pot selected as a tool change does.
#include "fuzz_support.h"

#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"

namespace {

const char* const kProfile =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n"
    "0\nLINE\n8\n0\n10\n5\n20\n0\n11\n5\n21\n30\n0\nENDSEC\n0\nEOF\n";
const char* const kStlTool =
    "solid tool\nfacet normal 1 0 0\nouter loop\nvertex 5 0 0\nvertex 5 0 30\nvertex 0 5 0\nendloop\nendfacet\n"
    "endsolid tool\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("holder.atl", "ARBOR 40, 30\n");
  write_fuzz_file("profile.dxf", kProfile);
  write_fuzz_file("tool.stl", kStlTool);
  g_file_names.tool_table = write_fuzz_file("fuzz.ttl", std::string(reinterpret_cast<const char*>(data), size));
  g_define_settings.max_magazine = 20;
  if (alloc_tool_table() != 1 || allocate_tool_mesh_tables() != 1) return 0;
  read_tool_table();
  for (int32_t pot = 1; pot <= max_tool_pot(); pot++) {
    if (g_tool_table.shapes[pot].defined) select_tool_geometry(pot, 1.0);
  }
  return 0;
}
