// The link to the external editor that shows the NC program: the flags the
// line reader tests and the two calls that move the editor along with the
// run. This file owns `g_editor_link` and the installed service record; the
// shell sets the flags when it starts the editor on the NC file and installs
// its calls at start-up. Until then both calls do nothing.
#pragma once

#include <atomic>
#include <cstdint>

// Set by the shell (user-interface thread), read by the line reader on the
// worker thread, hence atomics.
struct EditorLink {
  std::atomic<int32_t> linked{0};         // the editor window was found, or its plug-in reports it
  std::atomic<int32_t> follows_jumps{0};  // an editor plug-in exists, or the editor kind is 1, 2 or 3
  std::atomic<int32_t> editor_kind{0};    // the shell's editor kind, passed to both calls
};

extern EditorLink g_editor_link;

// The shell's side of the editor link. Either member may be null: a null
// member does nothing.
struct EditorServices {
  void (*move_editor_line)(int32_t editor_kind, int32_t line);
  void (*jump_editor_to_line)(int32_t editor_kind, int32_t line, int32_t flags);
};

// Makes `services` the editor calls; nullptr restores the defaults (both do
// nothing). The record is used in place, not copied: it must stay alive and
// unchanged while installed.
void install_editor_services(const EditorServices* services);

// Moves the editor: line 1 to the top of the file, any other value one line
// down. Default: nothing. Never fails.
void move_editor_line(int32_t editor_kind, int32_t line);

// Makes the editor show `line` (1-based); `flags` is passed through (the
// line reader passes 0). Default: nothing. Never fails.
void jump_editor_to_line(int32_t editor_kind, int32_t line, int32_t flags);
