// The frame services: forwards each call to the installed record, or does
// nothing. This file owns the installed record pointer.
#include "host/frame_services.h"

#include <atomic>

namespace {

// The interpreter runs on the worker thread as well, so the pointer is atomic.
std::atomic<const FrameServices*> g_installed_frame_services{nullptr};

const FrameServices* installed() { return g_installed_frame_services.load(std::memory_order_acquire); }

}  // namespace

void install_frame_services(const FrameServices* services) {
  g_installed_frame_services.store(services, std::memory_order_release);
}

void update_common_offset_frame() {
  const FrameServices* services = installed();
  if (services && services->update_common_offset_frame) services->update_common_offset_frame();
}

void update_work_offset_frame() {
  const FrameServices* services = installed();
  if (services && services->update_work_offset_frame) services->update_work_offset_frame();
}
