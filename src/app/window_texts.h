// The caption of the main window and the status-bar parts 3 to 9, built from
// the shared records. This file owns `g_view_display_flags` and the
// stop-kind label; the texts go out through shell_view.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// The view's fixed-table and fixed-rotary-table display switches that part 8
// marks (the view's keys set them).
struct ViewDisplayFlags {
  std::atomic<int32_t> fixed_table{0};
  std::atomic<int32_t> fixed_rotary_table{0};
};

extern ViewDisplayFlags g_view_display_flags;

// The label of the stop kind that part 3 shows while a block is held (the
// interference report sets it). Safe from any thread.
void set_stop_kind_label(const std::string& text);
std::string stop_kind_label_text();

// The caption text: machine name, NC program, work file, the definition
// files, the run mode or the progress caption, and the four check letters,
// in the language of g_ui_language. Never fails.
std::string build_window_title();

// Publishes build_window_title() as the caption, unless the main window is
// minimised during a run (the caption then shows the progress). Never fails.
void refresh_window_title();

// Rewrites status-bar parts 3 to 9 (and empties 2 when no block is held).
// Safe from any thread. Never fails.
void update_status_bar_parts();

// The basic-model flag and the title name of the basic model shown in part 7
// live in g_file_names; this frees the basic model and its difference copy,
// greys command 32893, shows the notice when `notice` is not 0, empties both
// names and refreshes the status bar. Never fails.
void clear_basic_model(int32_t notice);

// The right edges of the ten status-bar parts for a client `width`: 140,
// 190, then parts 2 to 8 share the width right of part 1 in eighths, and
// part 9 runs to the end (-1).
void status_bar_part_edges(int32_t width, int32_t edges[10]);

// The file name of `path` after its last '/' or '\', with its extension when
// `with_extension` is not 0.
std::string path_file_name(const std::string& path, int32_t with_extension);

// The folder part of `path` up to and with its last '/' or '\' ("" when none).
std::string path_drive_and_dir(const std::string& path);
