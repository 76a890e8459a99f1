// Status-bar text and message boxes that the lower subsystems ask of the
// application shell. This file owns the installed service record; the shell
// installs its own at start-up. Until then status texts are dropped and
// messages go to standard error.
#pragma once

// The shell's side of the message services. Either member may be null: a
// null member behaves as the default of its function below.
struct MessageServices {
  void (*set_status_text)(const char* text);
  void (*show_message)(const char* text, const char* caption);
};

// Makes `services` the message services; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged while
// installed.
void install_message_services(const MessageServices* services);

// Shows `text` (UTF-8, passed through unchanged; null counts as empty) in
// part 0 of the status bar, e.g. "Backup(C-Key=UNDO)". Default: nothing.
// Never fails.
void set_status_text(const char* text);

// Shows `text` in a message box of the shell with `caption` as its title
// (UTF-8, passed through; null counts as empty). Default: writes the line
// "caption: text" to standard error. Never fails.
void show_message(const char* text, const char* caption);

// The default of show_message: writes the line "caption: text" to standard
// error in one write (null counts as empty). For a shell's service that
// cannot show its box. Never fails.
void write_message_line_to_stderr(const char* text, const char* caption);
