// Fuzz target: NC programs on a five-axis table machine (A about X carrying C
// about Z): two programs one after the other (the input's two parts), each
// run to its end with the real kinematics.
#include "fuzz_support.h"

#include <string>

#include "simulation/simulation_worker_calls.h"
#include "machine/machine_position_update.h"

namespace {

void real_machine_position_update() { update_machine_position(); }
const SimulationWorkerCalls kRealKinematics = {&real_machine_position_update, nullptr};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  std::vector<std::string> programs = split_fuzz_input(data, size, 2);
  const std::string controller = std::string(kFuzzControllerText) + "ROTARY1 CHAR = A\nROTARY2 CHAR = C\n";
  if (!set_up_fuzz_machine(controller, kFuzzFiveAxisMachineText)) return 0;
  install_simulation_worker_calls(&kRealKinematics);
  run_fuzz_program(programs[0]);
  run_fuzz_program(programs[1]);
  install_simulation_worker_calls(nullptr);
  end_fuzz_input();
  return 0;
}
