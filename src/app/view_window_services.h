// What the shell's commands ask of the 3D view window: deleting the work's
// display lists in the view's context, repainting the view and reading its
// picture. This file owns the installed service record; the view window
// installs its own when it exists. Until then the lists are left to the
// next context (there is none), a repaint does nothing and no picture can
// be read.
#pragma once

#include <cstdint>
#include <vector>

// The view window's side. Every member may be null: a null member behaves as
// the default of its function below.
struct ViewWindowServices {
  void (*delete_display_lists)(uint32_t first, int32_t count);
  void (*repaint_view)();
  // Fills *pixels with the view as 8-bit RGB, rows bottom first and padded to
  // 4 bytes; returns 1 with the sizes, 0 when there is no picture.
  int32_t (*capture_view)(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height);
};

// Makes `services` the view window services; nullptr restores the defaults.
// Used in place, not copied.
void install_view_window_services(const ViewWindowServices* services);

// Deletes the GL lists `first` to `first + count - 1` that exist, in the
// view's context. Default: nothing. Never fails.
void delete_view_display_lists(uint32_t first, int32_t count);

// Repaints the view area. Default: nothing. Never fails.
void repaint_view_area();

// Reads the view's picture as capture_view describes it. Returns 1, or 0
// when there is no picture (default).
int32_t capture_view_picture(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height);
