// Read-back of the view and PNG files through libpng.
#include "view/view_images.h"

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <new>

// Sizes the capture, reads the view's pixels back from GL and writes pixel rows as a PNG file.
// set_view_capture_size must come first, since read_frame_buffer takes its sizes from
// g_view_capture_buffer and returns 0 while the image size is 0. The first read without a
// framebuffer object also settles the front or back choice kept there. write_png_image shares no
// state with this and works only on what its caller passes.
ViewCaptureBuffer g_view_capture_buffer;
void (*g_show_floating_panels)(int show) = nullptr;

void set_view_capture_size(int32_t width, int32_t height) {
  ViewCaptureBuffer& b = g_view_capture_buffer;
  b.width = width < 0 ? 0 : width;
  b.height = height < 0 ? 0 : height;
  // A width of 5 needs 15 bytes, and (15 + 3) / 4 * 4 gives a stride of 16.
  b.stride = (b.width * 3 + 3) / 4 * 4;
  b.image_size = static_cast<int64_t>(b.stride) * b.height;
}

void show_floating_panels(int show) {
  if (g_show_floating_panels) g_show_floating_panels(show);
}

int read_frame_buffer(uint32_t format, std::vector<uint8_t>* destination) {
  const ViewCaptureBuffer b = g_view_capture_buffer;
  if (b.image_size <= 0) return 0;
  try {
    destination->assign(static_cast<size_t>(b.image_size), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // GL pads each row to 4 bytes, which must match the stride used to size the destination.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  if (framebuffer != 0) {
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, b.width, b.height, format, GL_UNSIGNED_BYTE, destination->data());
    return 1;
  }
  int32_t& choice = g_view_capture_buffer.front_back;
  glReadBuffer(choice == 0 ? GL_BACK : GL_FRONT);
  glReadPixels(0, 0, b.width, b.height, format, GL_UNSIGNED_BYTE, destination->data());
  // The probe runs once: one non-zero byte settles on the front buffer, while an all-zero image
  // settles on the back buffer and is read again from there.
  if (choice == -1) {
    bool any = false;
    for (uint8_t byte : *destination) any = any || byte != 0;
    choice = any ? 1 : 0;
    if (!any) {
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, b.width, b.height, format, GL_UNSIGNED_BYTE, destination->data());
    }
  }
  return 1;
}

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// libpng reports errors by longjmp; everything that needs freeing lives
// outside this function.
bool write_png_rows(FILE* file, png_bytep* rows, int32_t width, int32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in any call below returns here with a non-zero value, and both structs are
  // freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int write_png_image(const char* name, const uint8_t* pixels, int32_t stride, int32_t width, int32_t height) {
  if (!name || !pixels || width < 1 || height < 1 || stride < width * 3) return 0;
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  try {
    rows.resize(static_cast<size_t>(height));
    pointers.resize(static_cast<size_t>(height));
    for (int32_t i = 0; i < height; i++) {
      // Rows are flipped: with height 3, PNG row 0 comes from source row 2. The 64-bit product
      // keeps large images from overflowing.
      const uint8_t* from = pixels + static_cast<int64_t>(stride) * (height - 1 - i);
      rows[static_cast<size_t>(i)].assign(from, from + static_cast<size_t>(width) * 3);
      pointers[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].data();
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(name, "wb"));
  if (!file) return 0;
  bool written = write_png_rows(file.get(), pointers.data(), width, height);
  // release() stops the deleter from closing the file a second time. The result of fclose counts
  // because buffered data may fail only at this point.
  bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    std::remove(name);
    return 0;
  }
  return 1;
}
