// Offsetting one element of cutter radius compensation sideways by the
// signed radius, and the side of the corner between two elements.
// Stateless; the results go to the snapshots of
// nc_cutter_compensation_snapshots.h.
#pragma once

#include <cstdint>

// Offset modes.
inline constexpr int32_t kOffsetStartUp = 0;  // the start stays as programmed
inline constexpr int32_t kOffsetOn = 1;
inline constexpr int32_t kOffsetCancel = 2;   // the end stays as programmed

// Offsets the current move (`g_nc_move`, a line or an arc in the plane of the
// modal state) by the signed radius into D (`offset_result`), in `mode`. A
// line of no length in the plane keeps its points. An arc's feed is lowered
// inside the arc ("CONCAVE-ARC FEED") and its length follows the radii. With
// "CHECK REVERSE ARC", an offset radius that falls below zero sets NC error
// 6 (D is formed all the same). The move itself is not changed.
void compute_radius_offset_points(int32_t mode);

// Sets the outside-corner flag of the snapshots from the programmed end
// tangent of C (the previous element) and the start tangent of A (the next
// one): 1 when the path turns away from the offset side. Never fails.
void update_compensation_side_flag();
