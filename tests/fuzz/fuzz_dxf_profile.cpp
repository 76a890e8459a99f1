// Fuzz target: the DXF tool profile, read and chained as a tool of the tool
// table reads it, with the parts set by the line kinds.
#include "fuzz_support.h"

#include "machine/dxf_tool_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("profile.dxf", std::string(reinterpret_cast<const char*>(data), size));
  std::vector<ToolProfileSegment> segments;
  double extent[2] = {0, 0};
  read_dxf_tool_profile("profile.dxf", &segments, extent);
  return 0;
}
