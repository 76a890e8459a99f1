// Fuzz target: a macro file, run line by line against a recording
// dispatcher: every command, key, wait and sleep is only counted, EXEC starts
// nothing, and the file names, pitches, checks and difference settings the
// lines set are reset afterwards.
#include "fuzz_support.h"

#include "app/job_services.h"
#include "app/macro_file.h"
#include "app/shell_records_reset.h"
#include "app/shell_view.h"
#include "host/batch_run_state.h"
#include "host/check_modes.h"

namespace {

int g_calls = 0;

const JobServices kCountingJob = {
    [](int32_t, int64_t) {
      g_calls++;
      return 1;
    },
    [](int32_t) { g_calls++; },
    [](int32_t) { g_calls++; },
    [](int32_t) { g_calls++; },
    [] { g_calls++; },
    [] { g_calls++; },
    [](int32_t) { g_calls++; },
    nullptr,
    [](const std::vector<std::string>& words) {
      g_calls += static_cast<int>(words.size());
      return 0;
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  reset_every_shell_record();
  reset_batch_run_state();
  g_check_modes = CheckModes{};
  install_job_services(&kCountingJob);
  set_main_window_minimised(static_cast<int32_t>(size & 1));
  g_file_names.macro_file =
      write_fuzz_file("job.mac", std::string(reinterpret_cast<const char*>(data), size));
  run_batch_file(static_cast<int32_t>(size & 2) >> 1);
  install_job_services(nullptr);
  reset_batch_run_state();
  g_check_modes = CheckModes{};
  update_stop_on_interference_flag();
  reset_every_shell_record();
  return 0;
}
