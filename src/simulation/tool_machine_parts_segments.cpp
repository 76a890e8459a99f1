// Placing the tool rings and crossing their segments with part triangles.
// Stateless apart from the counts of its tests.
#include "simulation/tool_machine_parts_segments.h"

#include "machine/rotary_rotations.h"
#include "machine/tool_solid_mesh.h"
#include "simulation/head_interference_part_scan.h"
#include "simulation/structure_check_counts.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_files/stl/triangle_intersections.h"
#include "work_model/geometry.h"

namespace {

// Returns the address of the first of three doubles. With 36 points per ring, point 5 of ring 2
// starts at 3 * (36 * 2 + 5) = 231.
const double* ring_point(const double* table, int ring, int point) {
  return table + 3 * (kToolRingPointCount * ring + point);
}

// The segment's own axis-aligned box is used twice: once against the whole part, then to choose
// the triangles worth an exact test. The first crossing ends the search, since callers need only a
// yes or no.
int32_t segment_hits_part(const double* p, const double* q, const PartMesh& part, bool whole_box_test) {
  double min[3], max[3];
  for (int axis = 0; axis < 3; axis++) {
    min[axis] = p[axis] < q[axis] ? p[axis] : q[axis];
    max[axis] = p[axis] < q[axis] ? q[axis] : p[axis];
  }
  count_box_tests(1);
  if (whole_box_test && !boxes_overlap(min, max, part.box_min, part.box_max)) return 0;
  // Each search resumes at t + 1, so no triangle is offered twice; a negative index means no
  // candidate is left.
  for (int t = next_candidate_part_triangle(part, 0, min, max); t >= 0;
       t = next_candidate_part_triangle(part, t + 1, min, max)) {
    double x[3];
    count_triangle_tests(1);
    if (intersect_segment_with_triangle(part.bounds[t].plane, part.triangles[t].vertices, p, q, x)) return 1;
  }
  return 0;
}

}  // namespace

void place_ring_point(const RingFrame& frame, const double* p, double* out) {
  double turned[3];
  // Ring points are relative to the tip, so the turn must come before the tip is added; the other
  // order would swing the tip itself.
  if (frame.rotation == kRingsBothAxes) {
    rotate_vector_head_table(p, turned);
  } else if (frame.rotation == kRingsFirstAxis) {
    rotate_vector_first_axis(p, turned);
  } else {
    turned[0] = p[0], turned[1] = p[1], turned[2] = p[2];
  }
  vec3_add(frame.tip, turned, out);
}

void place_tool_box(const RingFrame& frame, const double* box_min, const double* box_max,
                    const double (*corners)[3], double* out_min, double* out_max) {
  // A pure shift keeps the box aligned with the axes, so its two extreme corners are enough. After
  // a turn any of the eight corners can become an extreme.
  if (frame.rotation == kRingsPlain) {
    transformed_box_bounds(box_min, box_max, frame.tip, out_min, out_max);
    return;
  }
  double placed[8][3];
  for (int k = 0; k < 8; k++) place_ring_point(frame, corners[k], placed[k]);
  points_box_bounds(&placed[0][0], 8, out_min, out_max);
}

void place_tool_rings(const RingFrame& frame, const ToolRingSpan& span) {
  for (int ring = span.first_ring; ring < span.end_ring; ring++) {
    for (int point = 0; point < kToolRingPointCount; point++) {
      // One offset serves both tables, so ring numbers mean the same in the placed table; entries
      // outside the span keep earlier values.
      int at = 3 * (kToolRingPointCount * ring + point);
      place_ring_point(frame, span.rings + at, span.placed + at);
    }
  }
}

int32_t placed_segments_hit_part(const ToolRingSpan& span, const PartMesh& part, const double* free_min,
                                 const double* free_max) {
  if (readable_part_triangle_count(part) == 0) return 0;
  bool with_free_box = free_min != nullptr && free_max != nullptr;
  // Rings are taken in pairs: a span of rings 0 to 2 (end_ring 3) gives 2 pairs of 36 segments,
  // and a single ring gives none.
  for (int ring = span.first_ring; ring + 1 < span.end_ring; ring++) {
    for (int point = 0; point < kToolRingPointCount; point++) {
      const double* p = ring_point(span.placed, ring, point);
      const double* q = ring_point(span.placed, ring + 1, point);
      // A box is convex, so a segment with both ends strictly inside stays inside. An end exactly
      // on a face does not count as inside, and the segment is then tested.
      if (with_free_box && point_strictly_inside(p, free_min, free_max) && point_strictly_inside(q, free_min, free_max))
        continue;
      if (segment_hits_part(p, q, part, !with_free_box)) return 1;
    }
  }
  return 0;
}

int32_t rings_hit_part_mesh(const RingFrame& frame, const ToolRingSpan& span, const double* tool_min,
                            const double* tool_max, const PartMesh& part) {
  // The cheap rejections come before the placing, so after either early return the scratch table
  // still holds the points of an earlier placement.
  if (readable_part_triangle_count(part) == 0) return 0;
  count_box_tests(1);
  if (!boxes_overlap(tool_min, tool_max, part.box_min, part.box_max)) return 0;
  place_tool_rings(frame, span);
  return placed_segments_hit_part(span, part, nullptr, nullptr);
}
