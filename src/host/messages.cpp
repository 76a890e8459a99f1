// Status text and message boxes: forwards each call to the installed record,
// or does the default. This file owns the installed record pointer.
#include "host/messages.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

namespace {

// Read by the worker thread as well, so it is an atomic pointer.
std::atomic<const MessageServices*> g_installed_message_services{nullptr};

const MessageServices* installed() {
  return g_installed_message_services.load(std::memory_order_acquire);
}

}  // namespace

// One write of the whole line, so that lines of two threads do not mix.
void write_message_line_to_stderr(const char* text, const char* caption) {
  try {
    std::string line = caption ? caption : "";
    line += ": ";
    line += text ? text : "";
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  } catch (const std::bad_alloc&) {
    std::fputs(caption ? caption : "", stderr);
    std::fputs(": ", stderr);
    std::fputs(text ? text : "", stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

void install_message_services(const MessageServices* services) {
  g_installed_message_services.store(services, std::memory_order_release);
}

void set_status_text(const char* text) {
  const MessageServices* services = installed();
  if (services && services->set_status_text) services->set_status_text(text ? text : "");
}

void show_message(const char* text, const char* caption) {
  const MessageServices* services = installed();
  if (services && services->show_message) {
    services->show_message(text ? text : "", caption ? caption : "");
    return;
  }
  write_message_line_to_stderr(text, caption);
}
