// The status-bar and menu refreshes that the interpreter asks of the
// application shell after it changed a mode the shell shows. This file owns
// the installed service record; the shell installs its own at start-up, and
// until then both calls do nothing.
#pragma once

// The shell's side. Either member may be null: a null member does nothing.
struct ShellStatusServices {
  void (*update_status_bar)();
  void (*update_menu_checks)();
};

// Makes `services` the status services; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged while
// installed.
void install_shell_status_services(const ShellStatusServices* services);

// Rewrites the status-bar texts of parts 3 to 9 from the current state.
// Default: nothing. Never fails.
void update_status_bar();

// Sets the option check marks of the main menu (among them the three tool
// centre point control items). Default: nothing. Never fails.
void update_menu_checks();
