// The NC-communication plug-in seam (see nccom_plugin.h). This file owns the
// installed service record.
#include "host/nccom_plugin.h"

#include <atomic>

namespace {

// Read by the worker thread as well, so it is an atomic pointer.
std::atomic<const NcComPluginServices*> g_installed_nccom_services{nullptr};

const NcComPluginServices* installed() { return g_installed_nccom_services.load(std::memory_order_acquire); }

}  // namespace

void install_nccom_plugin_services(const NcComPluginServices* services) {
  g_installed_nccom_services.store(services, std::memory_order_release);
}

void apply_nccom_plugin_to_line(const char* line) {
  const NcComPluginServices* services = installed();
  if (services && services->apply_to_line) services->apply_to_line(line ? line : "");
}

void reset_nccom_plugin_statuses() {
  const NcComPluginServices* services = installed();
  if (services && services->reset_statuses) services->reset_statuses();
}
