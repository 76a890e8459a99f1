// The machine reader services: forwards each call to the installed record,
// or does nothing. This file owns the installed record pointer and the sync
// plug-in's name receiver.
#include "host/machine_reader_services.h"

#include <atomic>

namespace {

std::atomic<const MachineReaderServices*> g_installed_machine_reader_services{nullptr};
// The sync plug-in's receiver, installed on its own so that the plug-in
// manager and the owners of the record above do not replace each other.
std::atomic<void (*)(const char*)> g_sync_machine_name_receiver{nullptr};

const MachineReaderServices* installed() {
  return g_installed_machine_reader_services.load(std::memory_order_acquire);
}

}  // namespace

void install_machine_reader_services(const MachineReaderServices* services) {
  g_installed_machine_reader_services.store(services, std::memory_order_release);
}

void reset_tool_change_sequence() {
  const MachineReaderServices* services = installed();
  if (services && services->reset_tool_change_sequence) services->reset_tool_change_sequence();
}

void clear_over_stroke_axis() {
  const MachineReaderServices* services = installed();
  if (services && services->clear_over_stroke_axis) services->clear_over_stroke_axis();
}

void free_machine_part_models() {
  const MachineReaderServices* services = installed();
  if (services && services->free_machine_part_models) services->free_machine_part_models();
}

void load_machine_models_after_read() {
  const MachineReaderServices* services = installed();
  if (services && services->load_machine_models_after_read) services->load_machine_models_after_read();
}

void compute_view_rotation_centre() {
  const MachineReaderServices* services = installed();
  if (services && services->compute_view_rotation_centre) services->compute_view_rotation_centre();
}

void install_sync_machine_name_receiver(void (*receiver)(const char* name)) {
  g_sync_machine_name_receiver.store(receiver, std::memory_order_release);
}

void send_machine_name_to_sync_plugin(const char* name) {
  if (auto receiver = g_sync_machine_name_receiver.load(std::memory_order_acquire)) {
    receiver(name ? name : "");
    return;
  }
  const MachineReaderServices* services = installed();
  if (services && services->send_machine_name_to_sync_plugin)
    services->send_machine_name_to_sync_plugin(name ? name : "");
}
