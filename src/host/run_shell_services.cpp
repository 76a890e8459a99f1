// What a run asks of the shell, the view and the panels. This file owns the
// installed service record.
#include "host/run_shell_services.h"


namespace {

// A plain pointer without synchronisation of its own, so installing must not overlap with calls
// from other threads.
const RunShellServices* g_run_shell_services = nullptr;

// Looks up one entry by its member pointer. For &RunShellServices::open_in_shell, Member becomes
// void (*)(const char*). The result is null both without a record and with a null member, so
// callers need a single test.
template <typename Member>
Member installed(Member RunShellServices::*member) {
  return g_run_shell_services ? g_run_shell_services->*member : nullptr;
}

}  // namespace

void install_run_shell_services(const RunShellServices* services) { g_run_shell_services = services; }

void open_in_shell(const char* path) {
  if (auto call = installed(&RunShellServices::open_in_shell)) call(path ? path : "");
}

void play_system_sound(const char* name) {
  if (auto call = installed(&RunShellServices::play_system_sound)) call(name ? name : "");
}

void repaint_tool_display_panel() {
  if (auto call = installed(&RunShellServices::repaint_tool_display_panel)) call();
}

// A null `out` returns before the entry is looked up, so an installed formatter can rely on a
// valid string.
void format_tool_type_name(int32_t pot, std::string* out) {
  if (!out) return;
  if (auto call = installed(&RunShellServices::format_tool_type_name)) {
    call(pot, out);
    return;
  }
  // Reached only without an entry; clearing keeps a reused string from showing the previous tool's
  // name.
  out->clear();
}

void show_run_frame() {
  if (auto call = installed(&RunShellServices::show_run_frame)) call();
}

void show_stop_at_alarm() {
  if (auto call = installed(&RunShellServices::show_stop_at_alarm)) call();
}

void release_stop_controls() {
  if (auto call = installed(&RunShellServices::release_stop_controls)) call();
}

void update_window_title() {
  if (auto call = installed(&RunShellServices::update_window_title)) call();
}

void enable_menus_after_run() {
  if (auto call = installed(&RunShellServices::enable_menus_after_run)) call();
}

void restore_view_after_abort() {
  if (auto call = installed(&RunShellServices::restore_view_after_abort)) call();
}
