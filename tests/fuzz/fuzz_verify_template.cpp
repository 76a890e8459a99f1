// Fuzz target: the verify report template "verify_form.def", expanded with
// the figures of a check run of a small fixed program, as the verify command
// writes its report.
#include "fuzz_support.h"

#include "host/settings_values.h"
#include "nc/nc_consumer_positions.h"
#include "simulation/nc_check_run.h"
#include "simulation/verify_report_writer.h"

namespace {

const char* const kProgram =
    "G90 G54 G00 X0 Y0 Z5.\nT1 M06\nS1000 M03\nG01 Z-2. F300.\nG02 X10. Y10. R10.\nG01 X20.\nG00 Z5.\nM30\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  if (!set_up_fuzz_machine(kFuzzControllerText, kFuzzMachineText)) return 0;
  write_fuzz_file("verify_form.def", std::string(reinterpret_cast<const char*>(data), size));
  g_file_names.nc_program = write_fuzz_file("main.nc", kProgram);
  g_nc_consumer_positions.check_run = 1;
  run_nc_program_check();
  g_nc_consumer_positions.check_run = 0;
  write_verify_report(1);
  end_fuzz_input();
  return 0;
}
