// Placing head points by translation or by the kinematics' part transforms.
// Stateless.
#include "simulation/head_interference_placement.h"

#include "machine/forward_kinematics.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_model/geometry.h"

void place_head_point(const HeadPlacement& placement, const double* p, double* out) {
  const double* m = placement.machine;
  switch (placement.kind) {
    case kHeadToWorkFrameTable:
      tool_point_to_work_frame_table(m, p, out);
      return;
    case kHeadToMachineFrameHead:
      tool_point_to_machine_frame_head(m, p, out);
      return;
    case kHeadToMachineFrameHead2:
      tool_point_to_machine_frame_head2(m, p, out);
      return;
    case kHeadMachineToWorkFrameTable:
      if (machine_point_to_work_frame_table(m, p, out) == 1) return;
      break;
    case kHeadToWorkFrameMixed:
      tool_point_to_work_frame_mixed(m, p, out);
      return;
    default:
      break;
  }
  vec3_add(p, m, out);
}

void place_head_triangle(const HeadPlacement& placement, const double* triangle, double* out) {
  for (int v = 0; v < 3; v++) place_head_point(placement, triangle + 3 * v, out + 3 * v);
}

void place_head_box(const HeadPlacement& placement, const HeadMesh& head, double* min, double* max) {
  if (placement.kind == kHeadByTranslation) {
    transformed_box_bounds(head.box_min, head.box_max, placement.machine, min, max);
    return;
  }
  double corners[8][3];
  for (int k = 0; k < 8; k++) place_head_point(placement, head.box_corners[k], corners[k]);
  points_box_bounds(&corners[0][0], 8, min, max);
}
