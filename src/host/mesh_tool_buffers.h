// The mesh-tool dexel buffers as the tool table reader asks for them: the
// cutting kernel of the mesh tool owns the buffers and installs this service
// at start-up. This file owns the installed service record; until one is
// installed the request does nothing.
#pragma once

// The owner's side of the service. The member may be null: then the request
// does nothing.
struct MeshToolBufferServices {
  void (*allocate_mesh_tool_dexel_buffers)();
};

// Makes `services` the mesh-tool buffer service; nullptr restores the default
// (nothing). The record is used in place, not copied: it must stay alive and
// unchanged while installed.
void install_mesh_tool_buffer_services(const MeshToolBufferServices* services);

// Asks the owner to allocate the mesh-tool dexel buffers for the grid of the
// current work, unless they exist already. The tool table reader calls it
// after a read that met an STL tool while a work exists. Default: nothing.
// Never fails (the owner keeps its own allocation state).
void allocate_mesh_tool_dexel_buffers();
