// The external editor that shows the NC program: recognising the configured
// editor, starting it on the NC file with the option template expanded into
// argument words (no shell), finding its window, moving it to a line (the
// editor plug-in's entries, else starting it again with the line template),
// closing it, the Hidemaru macro file and other files opened in editors.
// This file owns `g_editor_link_state` and the line notices; the state is
// touched on the user-interface thread only: the interpreter's thread posts
// coalesced line notices that serve_editor_line_notices carries out.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Editor kinds besides kEditorOther and kEditorPlugin (host/editor_link.h).
inline constexpr int32_t kEditorHidemaru = 1;  // Hidemaru or Maruo
inline constexpr int32_t kEditorTeraPad = 2;
inline constexpr int32_t kEditorK2Editor = 3;

// How long open_nc_file_in_editor waits for the editor's window.
inline constexpr int kEditorWindowWaitMs = 5000;
// The shortest time between two restarts of the editor that follow the run.
inline constexpr int kEditorRestartIntervalMs = 1000;

struct EditorLinkState {
  int32_t macro_command_id = 0;   // the WM_COMMAND id of the chosen Hidemaru macro
  int32_t quote_at_end = 0;       // MIW
  std::string titles[4];          // window titles searched for, by kind
  std::string editor_name;        // kind 1: "Maruo" or "秀丸エディタ"
  std::string title_suffix;       // kind 1: " - Maruo" or " - 秀丸"
  int32_t suffix_match_count = 0; // characters (bytes) of the suffix that must match
  uint32_t window = 0;            // the editor's window (X11 id), 0 none
  std::string shown_file;         // the NC file the editor window shows
  int32_t picked_line = 0;        // the picked block's line, set by the view's block search; 0 none
  int64_t last_restart_ms = -1;   // when the editor was last started again to follow the run
};

extern EditorLinkState g_editor_link_state;

// Puts g_editor_link_state and the pending notices back to their defaults.
// Never fails.
void reset_editor_link_state();

// Recognises the configured editor from its program path (EXEC_PROGRAM):
// sets the editor kind, the quote-at-end flag, the macro command id and
// macro file (kind 1), the window titles for `nc_path`, unloads the editor
// plug-in for the known editors and replaces a two-character option template
// for them. Returns the editor kind afterwards.
int32_t recognise_editor(const std::string& nc_path);

// The option template split into words at blanks and tabs, with "%1" in a
// word replaced by `nc_path` and "%2" by `line`; a '%' before any other
// character is kept. Returns the words (an empty template gives none).
std::vector<std::string> expand_editor_option_template(const std::string& option_template, const std::string& nc_path,
                                                       int32_t line);

// The line "%2" stands for: the absolute value of the picked block's line
// when one is picked, else the NC line counter, at least 1.
int32_t editor_template_line();

// The editor command: starts the configured editor on the NC program
// (`g_file_names.nc_program`, made absolute) with the expanded template,
// then lets the editor plug-in find its window (FINDWINDOW) or, for the
// kinds 1 to 3, looks for the window within kEditorWindowWaitMs. Sets the
// linked and follows-jumps flags of g_editor_link. Runs on the
// user-interface thread.
// Returns 1 started; 2 when the known window already shows this file (it is
// raised, nothing started); 0 without an NC program; -1 when the program
// could not be started.
int open_nc_file_in_editor();

// Moves the editor to `line` now: JUMP2 with `extra` or JUMP with the line
// when the editor plug-in has them, else the editor is started again with
// the line template (kind 1 also gets its macro file written). Runs on the
// user-interface thread. Never fails.
void jump_external_editor_to_line(int32_t editor_kind, int32_t line, int32_t extra);

// Moves the editor one line on (or to the top for line 1): TOP, DOWN2 with
// the main progress value or DOWN with the line when the editor plug-in has
// them, else as jump_external_editor_to_line, at most once every
// kEditorRestartIntervalMs during a run. Never fails.
void move_external_editor_line(int32_t editor_kind, int32_t line);

// Closes the editor: EXIT of the editor plug-in, else the window is asked
// to close (when it is known) and forgotten. Never fails.
void close_external_editor(int32_t editor_kind);

// Starts `program` on `parameters` (one argument; empty: none) without
// following it. Returns what start_program returns.
int open_file_in_editor(const std::string& program, const std::string& parameters);

// Writes the Hidemaru macro file for `line` ("moveto 0,<line - 1>;"); only
// for kind 1. Returns 1 written, 0 not kind 1, -1 when the file cannot be
// created (skipped silently).
int write_editor_line_macro(int32_t editor_kind, int32_t line);

// The macro file path by the program path and "EXEC_MACRO_NAME".
std::string editor_macro_file_path();

// Sets the macro command id from "EXEC_MACRO_NO". Returns the id.
int32_t choose_editor_macro_command();

// What a kind-1 window title is: 0 no match, 1 the idle editor frame, 2 a
// window showing the NC file.
int match_editor_window(const std::string& title, const std::string& nc_path);

// Installs the line notices as the interpreter's editor services (the
// interpreter's thread posts, serve_editor_line_notices acts). Never fails.
void install_editor_line_notices();

// Carries out the last posted line notice (a jump wins over moves posted
// with it). Called by the user-interface thread's tick. Never fails.
void serve_editor_line_notices();

// Unloads the editor plug-in, clears its handle and entries, and reads
// "EXEC_OPTION" of section "ExecEditor" of the settings file again (default
// "%1", 256 characters). Never fails.
void reset_editor_plugin_and_read_exec_option();
