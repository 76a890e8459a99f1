// Fuzz target: the controller definition file, read as the start-up and the
// change watcher read it (twice, so that what a read keeps meets the next
// one), then the interpreter reset that derives from it.
#include "fuzz_support.h"

#include "host/settings_values.h"
#include "nc/config/controller_definition.h"
#include "nc/nc_interpreter_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  write_fuzz_file("waitfile", "hand-shake");
  g_file_names.controller_definition =
      write_fuzz_file("fuzz.ctl", std::string(reinterpret_cast<const char*>(data), size));
  read_controller_definition();
  read_controller_definition();
  reset_interpreter_state();
  return 0;
}
