// The shell's view-area services and their defaults (see view_area_services.h).
#include "app/view_area_services.h"

#include "view/view_window_services.h"

namespace {

// Borrowed, not owned: the installed record has to outlive its use here, and a member changed
// later takes effect at the next call.
const ViewAreaServices* g_view_area_services = nullptr;

}  // namespace

void install_view_area_services(const ViewAreaServices* services) { g_view_area_services = services; }

void delete_view_display_lists(uint32_t first, int32_t count) {
  if (g_view_area_services != nullptr && g_view_area_services->delete_display_lists != nullptr)
    g_view_area_services->delete_display_lists(first, count);
}

void repaint_view_area() {
  // Both the record and the member are tested, so a partly filled record still falls back to the
  // window's repaint request. The return keeps one call from asking twice.
  if (g_view_area_services != nullptr && g_view_area_services->repaint_view != nullptr) {
    g_view_area_services->repaint_view();
    return;
  }
  request_view_repaint();
}

int32_t capture_view_picture(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height) {
  // On this path the caller's vector and sizes are left untouched, so they mean nothing unless the
  // result is 1.
  if (g_view_area_services == nullptr || g_view_area_services->capture_view == nullptr) return 0;
  return g_view_area_services->capture_view(pixels, stride, width, height);
}
