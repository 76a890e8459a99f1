// Fuzz target: the LZMS container and the compressed work files: the input
// unpacked as a container, then loaded as a .DMEZ and as a .DMFZ by the load
// command (under the work-memory budget).
#include "fuzz_support.h"

#include "work_files/compressed_work_files.h"
#include "work_files/lzms_container.h"
#include "work_model/work_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  std::vector<uint8_t> plain;
  unpack_lzms_container(data, size, &plain);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WorkLoadRequest request;
  for (const char* name : {"work.dmez", "work.dmfz"}) {
    write_fuzz_file(name, bytes);
    load_routed_work_file(&g_work_models[0], name, request);
  }
  end_fuzz_input();
  return 0;
}
