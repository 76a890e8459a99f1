// Fuzz target: a controller definition and an NC program (the input's two
// parts): the definition read as the start-up reads it, then the program run
// to its end on a three-axis machine with a box work.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  std::vector<std::string> parts = split_fuzz_input(data, size, 2);
  if (!set_up_fuzz_machine(parts[0], kFuzzMachineText)) return 0;
  run_fuzz_program(parts[1]);
  end_fuzz_input();
  return 0;
}
