// Fuzz target: the .DMF work file, loaded as the load command loads it
// (under the work-memory budget) over a small box work, which it replaces.
#include "fuzz_support.h"

#include "work_files/compressed_work_files.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("work.dmf", std::string(reinterpret_cast<const char*>(data), size));
  const double box[6] = {0, 0, 0, 4, 4, 2};
  if (create_box_work_identity(&g_work_models[0], box, 1.0) != 1) return 0;
  WorkLoadRequest request;
  load_routed_work_file(&g_work_models[0], "work.dmf", request);
  end_fuzz_input();
  return 0;
}
