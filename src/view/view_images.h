// Pictures of the 3D view: the capture sizes, the read-back of the rendered
// pixels (the colour attachment of a bound framebuffer object, else the
// front buffer, or the back buffer where the front reads all black) and the
// PNG writer. This file owns `g_view_capture_buffer` and the panel seam.
#pragma once

#include <cstdint>
#include <vector>

// Capture sizes; rows bottom first, three bytes per pixel, padded to 4 bytes.
struct ViewCaptureBuffer {
  int32_t width = 0, height = 0;
  int32_t stride = 0;       // width × 3 rounded up to a multiple of 4
  int64_t image_size = 0;   // stride × height
  int32_t front_back = -1;  // -1 not yet known, 1 front buffer, 0 back buffer
};

extern ViewCaptureBuffer g_view_capture_buffer;

// Sets the capture sizes for a view of `width` x `height` (negative sizes
// count as 0). Keeps the front/back choice.
void set_view_capture_size(int32_t width, int32_t height);

// Reads the whole view in `format` (GL_RGB or GL_BGR) as unsigned bytes into
// `destination`, which is resized to the capture's image size first, so a
// resize between the sizing and the read never writes past it. With a
// framebuffer object bound its colour attachment is read and the front/back
// probe is skipped. Returns 1, or 0 when the view has no pixels.
int read_frame_buffer(uint32_t format, std::vector<uint8_t>* destination);

// Writes `pixels` (bottom row first, `stride` bytes a row) as an 8-bit RGB
// PNG file, top row first. Returns 1, or 0 when the file cannot be made or
// libpng fails (a partly written file is removed).
int write_png_image(const char* name, const uint8_t* pixels, int32_t stride, int32_t width, int32_t height);

// The floating panels over the view (command menu bar, tool display panel):
// the shell installs the function that shows (1) or hides (0) them; until
// then nothing happens.
extern void (*g_show_floating_panels)(int show);
void show_floating_panels(int show);
