// The editor link: its flags and the forwarding of the two editor calls to
// the installed record. This file owns `g_editor_link` and the record pointer.
#include "host/editor_link.h"

EditorLink g_editor_link;

namespace {

// Read by the worker thread as well, so it is an atomic pointer.
std::atomic<const EditorServices*> g_installed_editor_services{nullptr};

const EditorServices* installed() { return g_installed_editor_services.load(std::memory_order_acquire); }

}  // namespace

void install_editor_services(const EditorServices* services) {
  g_installed_editor_services.store(services, std::memory_order_release);
}

void move_editor_line(int32_t editor_kind, int32_t line) {
  const EditorServices* services = installed();
  if (services && services->move_editor_line) services->move_editor_line(editor_kind, line);
}

void jump_editor_to_line(int32_t editor_kind, int32_t line, int32_t flags) {
  const EditorServices* services = installed();
  if (services && services->jump_editor_to_line) services->jump_editor_to_line(editor_kind, line, flags);
}
