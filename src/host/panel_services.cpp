// The panel services: forwards each call to the installed record, or does
// nothing. This file owns the installed record pointer.
#include "host/panel_services.h"

#include <atomic>

namespace {

// The worker draws through these services as well, so the pointer is atomic.
std::atomic<const PanelServices*> g_installed_panel_services{nullptr};

// The acquire load pairs with the release store in install_panel_services: a thread that sees a
// new pointer also sees the record contents written before it was installed.
const PanelServices* installed() { return g_installed_panel_services.load(std::memory_order_acquire); }

}  // namespace

// Swaps the pointer only. A call on another thread that has already loaded the old record still
// finishes through it, so that record must outlive such calls.
void install_panel_services(const PanelServices* services) {
  g_installed_panel_services.store(services, std::memory_order_release);
}

void begin_panel_drawing(void* window) {
  // Loaded once into a local, so the null tests and the call use the same record even if another
  // one is installed in between.
  const PanelServices* services = installed();
  if (services && services->begin_panel_drawing) services->begin_panel_drawing(window);
}

// Looks up the record afresh instead of remembering the one begin_panel_drawing used, so changing
// the record between the two calls would split the pair.
void end_panel_drawing(void* window) {
  const PanelServices* services = installed();
  if (services && services->end_panel_drawing) services->end_panel_drawing(window);
}

void draw_nc_status_cell() {
  const PanelServices* services = installed();
  if (services && services->draw_nc_status_cell) services->draw_nc_status_cell();
}

void draw_axis_labels() {
  const PanelServices* services = installed();
  if (services && services->draw_axis_labels) services->draw_axis_labels();
}

void draw_axis_value_cells(int32_t force) {
  const PanelServices* services = installed();
  if (services && services->draw_axis_value_cells) services->draw_axis_value_cells(force);
}

void draw_picked_point_cells() {
  const PanelServices* services = installed();
  if (services && services->draw_picked_point_cells) services->draw_picked_point_cells();
}

void draw_work_extent_cells() {
  const PanelServices* services = installed();
  if (services && services->draw_work_extent_cells) services->draw_work_extent_cells();
}

void build_axis_label_table() {
  const PanelServices* services = installed();
  if (services && services->build_axis_label_table) services->build_axis_label_table();
}
