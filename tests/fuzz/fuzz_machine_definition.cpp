// Fuzz target: the machine definition file, read with its part models (small
// STL models lie beside it under the names the dictionary knows).
#include "fuzz_support.h"

#include "host/settings_values.h"
#include "machine/machine_definition.h"

namespace {

const char* const kPartModel =
    "solid part\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\nendloop\nendfacet\n"
    "facet normal 0 0 1\nouter loop\nvertex 10 0 0\nvertex 10 10 0\nvertex 0 10 0\nendloop\nendfacet\nendsolid part\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  for (const char* name : {"table1.stl", "table2.stl", "vice.stl", "head1.stl", "head2.stl", "basic.stl"}) {
    write_fuzz_file(name, kPartModel);
  }
  g_file_names.machine_definition =
      write_fuzz_file("fuzz.mtl", std::string(reinterpret_cast<const char*>(data), size));
  read_machine_definition(1);
  read_machine_definition(0);
  return 0;
}
