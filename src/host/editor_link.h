// The link to the external editor that shows the NC program: the flags the
// line reader tests and the two calls that move the editor along with the
// run. This file owns `g_editor_link` and the installed service record; the
// shell sets the flags when it starts the editor on the NC file and installs
// its calls at start-up. Until then both calls do nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Editor kinds.
inline constexpr int32_t kEditorOther = 0;   // also notepad
inline constexpr int32_t kEditorPlugin = 99; // the editor plug-in supplied the program

// The flags are set by the shell (user-interface thread) and read by the line
// reader on the worker thread, hence atomics. The texts of sections
// "ExecEditor" and "ExecSelf" are written by the settings reader at start-up
// and read by the user-interface thread only.
struct EditorLink {
  std::atomic<int32_t> linked{0};         // the editor window was found, or its plug-in reports it
  std::atomic<int32_t> follows_jumps{0};  // an editor plug-in exists, or the editor kind is 1, 2 or 3
  std::atomic<int32_t> editor_kind{0};    // the shell's editor kind, passed to both calls
  std::string program = "notepad";        // "EXEC_PROGRAM"
  std::string option_template = "%1";     // "EXEC_OPTION": "%1" the file, "%2" the line
  int32_t macro_number = -1;              // "EXEC_MACRO_NO"
  std::string macro_name = "ZELMORJUMP.MAC";  // "EXEC_MACRO_NAME"
  int32_t select_open = 0;                // "SELECT OPEN": 1 YES
  int32_t close_end = 0;                  // "CLOSE END": 1 YES
  std::string tool_table_editor;          // "EXEC_TTL_EDITOR"; default the program
  std::string controller_editor;          // "EXEC_CTL_EDITOR"
  std::string machine_editor;             // "EXEC_MTL_EDITOR"
  std::string settings_editor;            // "EXEC_INI_EDITOR"
  std::string template_editor;            // "EXEC_DEF_EDITOR"
  std::string self_option = "/X2 ZEZAR!.NC";  // "EXEC_OPTION" of "ExecSelf"
};

extern EditorLink g_editor_link;

// Restores every member of g_editor_link to its default. Returns 1, or -1
// when a text could not be allocated (it is then empty).
int reset_editor_link_to_defaults();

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
