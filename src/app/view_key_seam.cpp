// The view's key seam. This file owns the installed handler.
#include "app/view_key_seam.h"

namespace {
ViewKeyHandler g_view_key_handler = nullptr;
}  // namespace

void install_view_key_handler(ViewKeyHandler handler) { g_view_key_handler = handler; }

void send_key_to_view(int32_t key) {
  if (g_view_key_handler != nullptr) g_view_key_handler(key);
}
