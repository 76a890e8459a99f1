// Fuzz target: STL files, ASCII and binary in either byte order: the facets
// read with their bounds as the part models and tools read them, and the
// file loaded as a work (cast into dexels under the work-memory budget).
#include "fuzz_support.h"

#include "work_files/compressed_work_files.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/stl/stl_reading.h"
#include "work_model/work_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("part.stl", std::string(reinterpret_cast<const char*>(data), size));
  StlKind kind = detect_stl_kind("part.stl");
  if (kind != kStlKindNone) {
    const double offset[3] = {0, 0, 0};
    StlMesh mesh;
    read_stl_facets(kind, "part.stl", offset, &mesh);
  }
  WorkLoadRequest request;
  request.pitch = 1.0;
  load_routed_work_file(&g_work_models[0], "part.stl", request);
  end_fuzz_input();
  return 0;
}
