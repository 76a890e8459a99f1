// The run log writer: forwards to the installed writer or to standard error.
// This file owns the installed writer pointer.
#include "host/run_log.h"

#include <atomic>
#include <cstdio>

namespace {

// Called from the worker thread too, hence an atomic pointer.
std::atomic<RunLogWriter> g_installed_run_log_writer{nullptr};

}  // namespace

void install_run_log_writer(RunLogWriter writer) {
  g_installed_run_log_writer.store(writer, std::memory_order_release);
}

void write_run_log(const char* text) {
  const char* shown = text ? text : "";
  RunLogWriter writer = g_installed_run_log_writer.load(std::memory_order_acquire);
  if (writer) {
    writer(shown);
    return;
  }
  std::fputs(shown, stderr);
  std::fflush(stderr);
}
