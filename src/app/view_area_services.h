// What the shell's commands ask of the 3D view window: deleting the work's
// display lists in the view's context, repainting the view and reading its
// picture. This file owns the installed service record (the window's own
// handlers, for mouse, keys and timers, are the view's ViewWindowServices).
// Until one is installed the lists are left to the next context, a repaint
// goes to the view window's repaint request and no picture can be read.
#pragma once

#include <cstdint>
#include <vector>

// The view window's side. Every member may be null: a null member behaves as
// the default of its function below.
struct ViewAreaServices {
  void (*delete_display_lists)(uint32_t first, int32_t count);
  void (*repaint_view)();
  // Fills *pixels with the view as 8-bit RGB, rows bottom first and padded to
  // 4 bytes; returns 1 with the sizes, 0 when there is no picture.
  int32_t (*capture_view)(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height);
};

// Makes `services` the view window services; nullptr restores the defaults.
// Used in place, not copied.
void install_view_area_services(const ViewAreaServices* services);

// Deletes the GL lists `first` to `first + count - 1` that exist, in the
// view's context. Default: nothing. Never fails.
void delete_view_display_lists(uint32_t first, int32_t count);

// Repaints the view area. Default: the view window's repaint request
// (nothing without a window). Never fails.
void repaint_view_area();

// Reads the view's picture as capture_view describes it. Returns 1, or 0
// when there is no picture (default).
int32_t capture_view_picture(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height);
