// The sweeps of the tool's body (neck taper, cone to the shank, shank) and of
// its holder steps through one dexel family, either cutting them from the
// work or only testing whether they would touch material, with their
// interval cut. This file owns `g_holder_colour_group`; the placement sets it
// before every cutting body or holder pass.
#pragma once

#include <cstdint>

#include "work_model/dexel_intervals.h"

struct DexelDirectionContext;

// The attribute pair given to faces that the holder and the body of LENGTH2
// and LENGTH3 tools make. Initially 1 and 1.
struct HolderColourGroup {
  uint8_t attributes[2] = {1, 1};
};

extern HolderColourGroup g_holder_colour_group;

// Sweeps body surface `context->surface` (0 neck taper, 1 cone to the shank,
// 2 shank) from the context's base with the segment values of
// `g_tool_placement_landmarks`. In the output form ("ARBOR CHECK" OUTPUT and
// a length kind below 10) returns 1 at the first dexel the surface would cut,
// changing nothing; otherwise cuts, stores, marks blocks and (LENGTH2A and
// LENGTH3A with "HEIGHT CHECK" on) measures heights, and returns 0. Call with
// `g_cutting_kernel_mutex` held.
int sweep_dexels_tool_body(DexelDirectionContext* context);

// Sweeps holder step `context->surface` of the current tool's holder from the
// context's base. With "ARBOR CHECK" OUTPUT returns 1 at the first dexel the
// step would cut, changing nothing; otherwise cuts with the holder colour
// group, stores, marks blocks and returns 0; also 0 for a step index outside
// the holder. Call with `g_cutting_kernel_mutex` held.
int sweep_dexels_arbor_steps(DexelDirectionContext* context);

// sweep_dexels_tool_body and sweep_dexels_arbor_steps on the `count` (at most
// 3) contexts, in the order given, with all their rows handed to the cutting
// threads at once: 1 when, in the output form, some family would be cut (the
// rows not yet begun are then not run), else 0; the work, the volumes and the
// marks come out as with the sweeps one after the other. Call with
// `g_cutting_kernel_mutex` held.
int sweep_tool_body_of_families(DexelDirectionContext* const* contexts, int32_t count);
int sweep_arbor_steps_of_families(DexelDirectionContext* const* contexts, int32_t count);

// The interval cut of the body and holder sweeps: the cutting part's
// cut_interval_from_dexel_with_volume, whose work length tolerance (never
// below 1e-9 mm) makes a boundary that close to lo or hi count as reached.
// Same returns: 1 removed, 0 nothing, kDexelTooManyBoundaries when a split
// does not fit (nothing changed).
int subtract_body_interval_from_dexel(BoundaryBuffer* list, const DexelCut& cut, RemovedPieces* removed);
