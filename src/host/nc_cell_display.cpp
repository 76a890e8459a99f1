// What the NC cell shows during a run. This file owns `g_nc_cell_display` and
// the published text, which a mutex keeps whole between the worker and the
// panel.
#include "host/nc_cell_display.h"

#include <cstring>
#include <mutex>
#include <new>

NcCellDisplay g_nc_cell_display;

namespace {

std::mutex g_nc_cell_text_mutex;
std::string g_nc_cell_text;

void store_nc_cell_text(const char* text, int32_t length) {
  size_t kept = text && length > 0 ? strnlen(text, static_cast<size_t>(length)) : 0;
  if (kept > 0 && text[kept - 1] == '\n') kept--;
  if (kept > static_cast<size_t>(kNcCellTextLimit)) kept = kNcCellTextLimit;
  std::lock_guard<std::mutex> lock(g_nc_cell_text_mutex);
  try {
    g_nc_cell_text.assign(text ? text : "", kept);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

void publish_nc_cell_line(int32_t line_number, const char* text, int32_t length) {
  store_nc_cell_text(text, length);
  g_nc_cell_display.line_number = line_number;
  g_nc_cell_display.state = kNcCellCurrentBlock;
}

void publish_picked_block_line(int32_t block, const char* text, int32_t length) {
  store_nc_cell_text(text, length);
  g_nc_cell_display.picked_block = block;
  g_nc_cell_display.state = kNcCellPickedBlock;
}

void read_nc_cell_text(std::string* out) {
  if (!out) return;
  std::lock_guard<std::mutex> lock(g_nc_cell_text_mutex);
  try {
    *out = g_nc_cell_text;
  } catch (const std::bad_alloc&) {
    out->clear();
  }
}
