// Fuzz target: NC program text, two programs one after the other in one
// process (the input's two parts), each run through the run monitor, the
// interpreter and the step processing to its end on a three-axis machine
// with a box work. State that carries from run to run is part of what is
// tried.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  std::vector<std::string> programs = split_fuzz_input(data, size, 2);
  if (!set_up_fuzz_machine(kFuzzControllerText, kFuzzMachineText)) return 0;
  run_fuzz_program(programs[0]);
  run_fuzz_program(programs[1]);
  end_fuzz_input();
  return 0;
}
