// The tool's rings placed into the frame of a machine part, and the segments
// between consecutive rings crossed with the part's triangles. Stateless: the
// caller passes the ring table to read and the scratch table to write.
#pragma once

#include <cstdint>

#include "machine/part_mesh_records.h"

// How ring points (relative to the tip, in the tool frame) are turned before
// the tip is added.
inline constexpr int32_t kRingsPlain = 0;      // T + p
inline constexpr int32_t kRingsBothAxes = 1;   // T + rotate_vector_head_table(p)
inline constexpr int32_t kRingsFirstAxis = 2;  // T + rotate_vector_first_axis(p)

struct RingFrame {
  double tip[3] = {};
  int32_t rotation = kRingsPlain;
};

// The rings in use: rings first_ring to end_ring - 1 of `rings` (point j of
// ring i at 3 (36 i + j)), placed into the same positions of `placed`. The
// caller makes sure both tables hold those rings.
struct ToolRingSpan {
  const double* rings;
  double* placed;
  int first_ring;
  int end_ring;
};

// Writes the ring point `p` placed in `frame` to `out`. Never fails.
void place_ring_point(const RingFrame& frame, const double* p, double* out);

// Writes the tool box in `frame`: tip + box_min to tip + box_max when plain,
// else the box of the eight `corners` placed. Never fails.
void place_tool_box(const RingFrame& frame, const double* box_min, const double* box_max,
                    const double (*corners)[3], double* out_min, double* out_max);

// Places every point of the span's rings into `span.placed`. Never fails.
void place_tool_rings(const RingFrame& frame, const ToolRingSpan& span);

// Returns 1 when a segment between placed points (i, j) and (i + 1, j) of
// consecutive rings crosses a triangle of `part`
// (intersect_segment_with_triangle with the plane of its bounds), else 0.
// The segments' points must be placed already. Each segment whose box
// overlaps the part box (inclusive) is tested against the candidate triangles
// that next_candidate_part_triangle gives for its box. With `free_min` and
// `free_max` not null, the whole-part box test is left out and a segment
// whose two ends lie strictly inside that free box is passed over instead.
int32_t placed_segments_hit_part(const ToolRingSpan& span, const PartMesh& part, const double* free_min,
                                 const double* free_max);

// The test of one mesh: returns 0 when the tool box [tool_min, tool_max]
// does not overlap the part box (inclusive) or the part holds no triangles;
// else places the rings in `frame` and returns placed_segments_hit_part with
// no free box.
int32_t rings_hit_part_mesh(const RingFrame& frame, const ToolRingSpan& span, const double* tool_min,
                            const double* tool_max, const PartMesh& part);
