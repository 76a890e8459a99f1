// Fuzz target: the arbor (holder) definition file, read as the tool table's
// ARBOR FILE line reads it.
#include "fuzz_support.h"

#include "machine/arbor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  std::string name = write_fuzz_file("holder.atl", std::string(reinterpret_cast<const char*>(data), size));
  ArborRecord record;
  read_arbor_definition_file(&name, &record);
  return 0;
}
