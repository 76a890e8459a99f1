// The installable mesh-tool buffer request. This file owns the installed
// service record.
#include "host/mesh_tool_buffers.h"

namespace {

const MeshToolBufferServices* g_installed = nullptr;

}  // namespace

void install_mesh_tool_buffer_services(const MeshToolBufferServices* services) { g_installed = services; }

void allocate_mesh_tool_dexel_buffers() {
  if (g_installed && g_installed->allocate_mesh_tool_dexel_buffers) g_installed->allocate_mesh_tool_dexel_buffers();
}
