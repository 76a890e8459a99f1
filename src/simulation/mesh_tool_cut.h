// The cutting part of a tool given as an STL mesh (shape 999): at one
// placement the mesh's triangles are moved to the tool's position,
// rasterised into the temporary model on the work's grid, tidied into in/out
// pairs and subtracted from the work. This file owns the cutter's
// installation and the per-thread placement override; the temporary model is
// owned by mesh_tool_cut_dexels.cpp.
#pragma once

#include <cstdint>

struct DexelDirectionContext;
struct MeshToolDexelFamily;
struct WorkModel;

// Makes the cutting kernel cut shape-999 tools with cut_work_with_mesh_tool
// (`g_mesh_tool_cutter`) and installs the mesh-tool buffer service that the
// tool table reader calls (host/mesh_tool_buffers.h). The shell calls it once
// at start-up, before the tool table is first read. Never fails.
void install_mesh_tool_cutter();

// Allocates the temporary model for `work`'s grid with every count 0,
// replacing one held before. Call after the tool table is read and whenever
// a work is made or loaded (the cutter also remakes the buffers by itself
// when it meets a work whose grid they do not fit).
// Returns 1; 0 when `work` is null or holds no grid; -1 when memory runs out
// (no buffers are held then, and mesh tools remove nothing until a later
// allocation succeeds).
int allocate_mesh_tool_dexel_buffers(WorkModel* work);

// Releases every heap list of the temporary model and sets every count to 0.
// `work` is not read. Never fails.
void free_mesh_tool_dexel_overflow(WorkModel* work);

// Releases the temporary model entirely. `work` is not read. Never fails.
void free_mesh_tool_dexel_buffers(WorkModel* work);

// Places the mesh tool of the cuts that follow on the calling thread at the
// spindle gauge point `machine_position` (five axes: X, Y, Z, rotary 1,
// rotary 2) instead of the current machine position; null goes back to the
// machine position. The layout cut sets it for each layout pot. Never fails.
void set_mesh_tool_placement(const double* machine_position);

// One placement of the mesh tool (the kernel's `g_mesh_tool_cutter`; call
// with the kernel mutex held, after cut_work_at_tool_position has placed the
// tool): the mesh (`g_imported_tool_mesh`, hanging from the spindle gauge
// point) is placed at the machine position (or the override above), its
// triangles rasterised where the work holds material, and the tidied pairs
// cut from `work` with the attributes of `g_new_surface_attributes`; the
// contexts' removed volumes grow and the touched display blocks are marked.
// Does nothing when the mesh has no triangles, `work` is null, holds no grid
// or is disabled, or the placed mesh's box misses the work's box. Never
// fails: a dexel that would get more than 10000 crossings, or whose cut
// does not fit, is left as it was.
void cut_work_with_mesh_tool(WorkModel* work);

// Subtracts the tidied temporary family `family` from the work family of
// `context` (dexels that hold both material and crossings): three values
// cut as one interval from the first to the third, otherwise each pair; the
// context's removed volume grows and the display blocks of removed pieces
// are marked. Its rows go to the run's cutting threads (cutting_rows.h).
// Call with the kernel mutex held. Never fails.
void subtract_mesh_tool_dexels_direction(DexelDirectionContext* context, MeshToolDexelFamily* family);
