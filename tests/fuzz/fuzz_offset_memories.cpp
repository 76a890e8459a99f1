// Fuzz target: the offset memories of a controller definition: its MEMORY
// lines read, then both rewrites of the file (tool offsets of either kind and
// the work offsets) and a second read of the rewritten file.
#include "fuzz_support.h"

#include "host/settings_values.h"
#include "nc/config/controller_definition.h"
#include "nc/config/offset_memory_rewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  g_file_names.controller_definition =
      write_fuzz_file("fuzz.ctl", std::string(reinterpret_cast<const char*>(data), size));
  read_controller_definition();
  rewrite_tool_offset_memory(0);
  rewrite_tool_offset_memory(1);
  rewrite_work_offset_memory();
  read_controller_definition();
  return 0;
}
