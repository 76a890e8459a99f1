// The editor link: its flags and the forwarding of the two editor calls to
// the installed record. This file owns `g_editor_link` and the record pointer.
#include "host/editor_link.h"

#include <new>

EditorLink g_editor_link;

int reset_editor_link_to_defaults() {
  EditorLink& e = g_editor_link;
  e.linked.store(0);
  e.follows_jumps.store(0);
  e.editor_kind.store(kEditorOther);
  e.macro_number = -1;
  e.select_open = 0;
  e.close_end = 0;
  try {
    e.program = "notepad";
    e.option_template = "%1";
    e.macro_name = "ZELMORJUMP.MAC";
    for (std::string* editor : {&e.tool_table_editor, &e.controller_editor, &e.machine_editor, &e.settings_editor,
                                &e.template_editor})
      editor->clear();
    e.self_option = "/X2 ZEZAR!.NC";
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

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
