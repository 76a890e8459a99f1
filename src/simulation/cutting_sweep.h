// The sweep of a tool's cutting part through one dexel family: per dexel the
// tool's solid built from the primitives of the surface intersections,
// combined into material intervals and cut out, with the paint marks, block
// marks and measures. Stateless between calls apart from the measures and
// flags it raises; it works on the records of tool_placement_cut.h.
#pragma once

#include <cstdint>

struct DexelDirectionContext;

// One crossing pair: present is 1 when the dexel meets the solid between lo
// and hi (lo <= hi), 0 when it misses.
struct DexelRangePair {
  double lo;
  double hi;
  int32_t present;
};

// Removes the current tool's cutting part (and the body cylinder and neck that
// belong to it) from the dexels of `context` in its ranges, at the placement
// of `g_tool_placement_landmarks`: the context's removed volume grows, display
// blocks are marked, the height and chip-width measures and the BOTTOM flag
// are updated, and in the chip-width output mode of the radius mill the
// centre height of `g_tool_output_measures` grows. Call with
// `g_cutting_kernel_mutex` held. Returns 0.
int sweep_dexels_cutting_part(DexelDirectionContext* context);

// sweep_dexels_cutting_part on the `count` (at most 3) contexts, in the order
// given, with all their rows handed to the cutting threads at once; the
// result is that of the sweeps one after the other. Call with
// `g_cutting_kernel_mutex` held.
void sweep_cutting_part_of_families(DexelDirectionContext* const* contexts, int32_t count);

// Combines up to three crossing pairs: `second` is joined to `main` by hull
// (or taken as the main pair when `main` is absent), then `third` by union.
// Writes the resulting intervals ascending into `out` and returns how many
// (0, 1 or 2). Any pointer may be null for an absent pair.
int merge_dexel_ranges(const DexelRangePair* main, const DexelRangePair* second, const DexelRangePair* third,
                       DexelRangePair out[2]);

// The paint rule of a cut [pair[0], pair[1]] along `dexel_axis` (0 X, 1 Y,
// 2 Z): both bytes of `attributes` become the current pen code, and the byte
// of each end whose height above the tip plane exceeds the cutting length
// (strictly) gets the paint bit. Needs the dexel height of the current dexel.
void test_piece_against_plane(int dexel_axis, const double* pair, uint8_t* attributes);

// Adds the paint bit to the byte of each end of `pair` on the dexel (u, v)
// of grid axes `grid_axis_1`, `grid_axis_2` (running along `dexel_axis`) that
// lies within the non-cutting centre of a vertical tool: squared distance
// from the axis line through landmark 0 below (D/2 - W)^2.
void test_piece_against_line(int grid_axis_1, int grid_axis_2, int dexel_axis, double u, double v,
                             const double* pair, uint8_t* attributes);
