// Fuzz target: the .DMF work file, loaded as the load command loads it
// (under the work-memory budget), twice: the second load replaces the first.
#include "fuzz_support.h"

#include "work_files/compressed_work_files.h"
#include "work_model/work_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("work.dmf", std::string(reinterpret_cast<const char*>(data), size));
  WorkLoadRequest request;
  load_routed_work_file(&g_work_models[0], "work.dmf", request);
  load_routed_work_file(&g_work_models[0], "work.dmf", request);
  return 0;
}
