// Fuzz target: the placement files: the "STL MATRIX" file read when an STL
// work is loaded (its twelve numbers placing the work), and the matrix file
// written for the loaded work under "CHECK MATRIX".
#include "fuzz_support.h"

#include "work_files/compressed_work_files.h"
#include "work_files/placement_files.h"
#include "work_files/work_file_records.h"
#include "work_model/work_model.h"

namespace {

const char* const kWork =
    "solid work\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 4 0 0\nvertex 0 4 3\nendloop\nendfacet\n"
    "facet normal 0 0 1\nouter loop\nvertex 4 0 0\nvertex 4 4 3\nvertex 0 4 3\nendloop\nendfacet\nendsolid work\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("work.stl", kWork);
  g_work_file_settings.stl_matrix_file = write_fuzz_file("matrix.txt", std::string(reinterpret_cast<const char*>(data), size));
  g_work_file_settings.check_matrix = 1;
  WorkLoadRequest request;
  request.pitch = 1.0;
  if (load_routed_work_file(&g_work_models[0], "work.stl", request) == 1) {
    write_matrix_txt(g_work_models[0], "check_matrix.txt");
  }
  end_fuzz_input();
  return 0;
}
