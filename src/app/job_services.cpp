// The job services and their defaults (see job_services.h). This file owns
// the installed record.
#include "app/job_services.h"

#include <chrono>
#include <thread>

#include "app/command_table.h"
#include "app/macro_exec.h"
#include "app/main_window_keys.h"
#include "app/run_control.h"
#include "app/shell_view.h"
#include "app/view_key_seam.h"

namespace {
// Gives each job action one entry point that tries the installed record first and otherwise takes
// its default. The record and each member are tested separately, so a partly filled record
// replaces only the actions it sets. Just the pointer is kept, so the record must stay alive while
// it is installed.
const JobServices* g_job = nullptr;
}  // namespace

void install_job_services(const JobServices* services) { g_job = services; }

int job_send_command(int32_t id, int64_t parameter) {
  if (g_job != nullptr && g_job->send_command != nullptr) return g_job->send_command(id, parameter);
  return dispatch_command(id, parameter);
}

void job_press_main_window_key(int32_t key) {
  if (g_job != nullptr && g_job->press_main_window_key != nullptr) return g_job->press_main_window_key(key);
  handle_main_window_key_down(key, 0);
}

void job_press_view_key(int32_t key) {
  if (g_job != nullptr && g_job->press_view_key != nullptr) return g_job->press_view_key(key);
  send_key_to_view(key);
}

void job_window_command(int32_t command) {
  // The one action without a default: with no member installed the command is dropped.
  if (g_job != nullptr && g_job->window_command != nullptr) g_job->window_command(command);
}

void job_end_program() {
  if (g_job != nullptr && g_job->end_program != nullptr) return g_job->end_program();
  request_main_window_close();
}

void job_wait_for_run() {
  if (g_job != nullptr && g_job->wait_for_run != nullptr) return g_job->wait_for_run();
  wait_for_cutting_run();
}

void job_sleep(int32_t milliseconds) {
  if (g_job != nullptr && g_job->sleep_ms != nullptr) return g_job->sleep_ms(milliseconds);
  // Zero or a negative time returns at once, but an installed sleep_ms receives the value
  // unfiltered.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void job_run_on_ui_thread(void (*work)(void* context), void* context) {
  if (g_job != nullptr && g_job->run_on_ui_thread != nullptr) return g_job->run_on_ui_thread(work, context);
  // By default the work runs on the calling thread and has finished on return.
  work(context);
}

int job_exec_program(const std::vector<std::string>& words) {
  if (g_job != nullptr && g_job->exec_program != nullptr) return g_job->exec_program(words);
  return run_exec_command(words);
}
