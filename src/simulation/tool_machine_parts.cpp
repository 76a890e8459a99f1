// The tool and holder check: which parts are tested, in which order, and the
// tip and rotation by which the rings are placed for each. Stateless.
#include "simulation/tool_machine_parts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/check_modes.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "simulation/alarm_flags.h"
#include "simulation/head_interference_part_scan.h"
#include "simulation/tool_machine_parts_segments.h"
#include "work_files/stl/triangle_box_bounds.h"

namespace {

// The pair codes of the cutting part and of the holder.
struct RingPairCodes {
  // The order of the fields matters: the two tables below are filled by position, so a field moved
  // here would silently exchange their codes.
  int32_t vice, table2, table1, table, basic;
};
constexpr RingPairCodes kCuttingPartCodes = {kToolVsVice, kToolVsTable2, kToolVsTable1, kToolVsTable, kToolVsBasic};
constexpr RingPairCodes kHolderCodes = {kArborVsVice, kArborVsTable2, kArborVsTable1, kArborVsTable, kArborVsBasic};

// What one call tests with.
struct RingCheck {
  ToolRingSpan span;
  // The box pointers belong to the caller and are only valid during the call; tip and machine
  // position are copies.
  const double* box_min;
  const double* box_max;
  const double (*box_corners)[3];
  double tip[3];
  // X, Y, Z, rotary 1 and rotary 2. The two flags below compare the rotary values exactly with 0,
  // so even a tiny angle counts as turned.
  double machine[5];
  bool angle1_zero, angle2_zero;
};

// The code is used directly as an index, so it must be one of the structure pair codes.
bool pair_on(int32_t code) { return g_check_modes.structure_pairs[code] > 0; }

RingFrame frame_at(const double* tip, int32_t rotation) {
  RingFrame frame;
  for (int axis = 0; axis < 3; axis++) frame.tip[axis] = tip[axis];
  frame.rotation = rotation;
  return frame;
}

// The frame of the tip given: plain when both angles are 0, else both axes.
RingFrame frame_of_given_tip(const RingCheck& c) {
  return frame_at(c.tip, c.angle1_zero && c.angle2_zero ? kRingsPlain : kRingsBothAxes);
}

// The tip of forward_kinematics at `machine`.
RingFrame frame_of_kinematics(const double* machine, int32_t rotation) {
  double tip[3], axis[3];
  forward_kinematics(machine, tip, axis);
  return frame_at(tip, rotation);
}

// Tests the rings placed by `frame` against one part, with the tool's box placed by `box_frame`.
// The two frames are separate because check_table can place the box by another tip than the rings;
// the other callers pass the same frame twice.
int32_t mesh_hit(const RingCheck& c, const RingFrame& frame, const RingFrame& box_frame, const PartMesh& part) {
  double min[3], max[3];
  place_tool_box(box_frame, c.box_min, c.box_max, c.box_corners, min, max);
  return rings_hit_part_mesh(frame, c.span, min, max, part);
}

void check_vices(const RingCheck& c, int32_t code) {
  if (!pair_on(code)) return;
  // One frame serves all vices. They share a single pair flag, so the first hit settles the result
  // and the remaining vices are not tested.
  RingFrame frame = frame_of_given_tip(c);
  for (const PartMesh& vice : g_machine_part_models.vice_meshes) {
    if (readable_part_triangle_count(vice) == 0) continue;
    if (mesh_hit(c, frame, frame, vice)) {
      set_structure_pair_flag(code);
      return;
    }
  }
}

void check_table2(const RingCheck& c, int32_t code) {
  const PartMesh& part = g_machine_part_models.table2_mesh;
  if (!pair_on(code) || readable_part_triangle_count(part) == 0) return;
  RingFrame frame = frame_of_given_tip(c);
  if (mesh_hit(c, frame, frame, part)) set_structure_pair_flag(code);
}

void check_table1(const RingCheck& c, int32_t code) {
  if (!pair_on(code)) return;
  const MachinePartModels& models = g_machine_part_models;
  RingFrame frame = frame_of_given_tip(c);
  if (g_machine_definition.rotary_type == kRotaryTable) {
    // Of the rotary angles only the first is kept for the tip: a position of 10, 20, -5, 30, 45 is
    // evaluated as 10, 20, -5, 30, 0. The rotation follows the same rule, so with the first angle
    // at 0 the rings are placed plain.
    double machine[5] = {c.machine[0], c.machine[1], c.machine[2], c.machine[3], 0.0};
    frame = frame_of_kinematics(machine, c.angle1_zero ? kRingsPlain : kRingsFirstAxis);
  }
  // Limited to the size of the region array, whatever count the models carry. A count of 0 or less
  // tests nothing.
  int regions = std::min(models.table1_region_count, kTable1RegionCount);
  for (int r = 0; r < regions; r++) {
    if (readable_part_triangle_count(models.table1_regions[r]) == 0) continue;
    if (mesh_hit(c, frame, frame, models.table1_regions[r])) {
      set_structure_pair_flag(code);
      return;
    }
  }
}

void check_table(const RingCheck& c, int32_t code) {
  const PartMesh& part = g_machine_part_models.table_mesh;
  if (!pair_on(code) || readable_part_triangle_count(part) == 0) return;
  int32_t type = g_machine_definition.rotary_type;
  // Both frames start from the given tip, and the head type keeps them; each of the other types
  // replaces at least the frame of the rings.
  RingFrame frame = frame_of_given_tip(c);
  RingFrame box_frame = frame;
  if (type == kRotaryTable) {
    // For the table type neither rotary angle enters the tip, and the rings are therefore placed
    // without rotation.
    double machine[5] = {c.machine[0], c.machine[1], c.machine[2], 0.0, 0.0};
    frame = box_frame = frame_of_kinematics(machine, kRingsPlain);
  } else if (type == kRotaryNone) {
    // Here the two frames differ: the rings use the tip of the kinematics at the full machine
    // position, the box keeps the tip given by the caller. Both use the same rotation.
    bool plain = c.angle1_zero && c.angle2_zero;
    frame = frame_of_kinematics(c.machine, plain ? kRingsPlain : kRingsFirstAxis);
    box_frame = frame_at(c.tip, frame.rotation);
  } else if (type != kRotaryHead) {
    // The remaining types keep the first rotary angle and drop the second, as check_table1 does
    // for the table type.
    double machine[5] = {c.machine[0], c.machine[1], c.machine[2], c.machine[3], 0.0};
    frame = box_frame = frame_of_kinematics(machine, c.angle1_zero ? kRingsPlain : kRingsFirstAxis);
  }
  if (mesh_hit(c, frame, box_frame, part)) set_structure_pair_flag(code);
}

// The basic models stand still: the axes that move the table do not move the
// tool against them, nor do the table's rotary axes.
RingFrame basic_model_frame(const RingCheck& c) {
  const MachineDefinition& m = g_machine_definition;
  double machine[5];
  for (int axis = 0; axis < 5; axis++) machine[axis] = c.machine[axis];
  // If the table moves X, a machine position of 100, 50, -20 becomes 0, 50, -20, so the tip does
  // not follow the table's travel.
  for (int axis = 0; axis < 3; axis++)
    if (m.table_moves_axis[axis] != 0) machine[axis] = 0.0;
  if (m.rotary_type == kRotaryTable) machine[kRotary1Index] = machine[kRotary2Index] = 0.0;
  if (m.rotary_type == kRotaryMix) machine[kRotary2Index] = 0.0;
  // Tested after the angles above were cleared, not on the real position: a mix machine at 0 and
  // 45 counts as unturned here, one at 30 and 45 does not.
  bool remaining_zero = machine[kRotary1Index] == 0.0 && machine[kRotary2Index] == 0.0;
  int32_t rotation = kRingsFirstAxis;
  // The plain case has to be tested before the head type, so that a head with both angles at 0
  // gets no rotation.
  if (m.rotary_type == kRotaryTable || remaining_zero) {
    rotation = kRingsPlain;
  } else if (m.rotary_type == kRotaryHead) {
    rotation = kRingsBothAxes;
  }
  return frame_of_kinematics(machine, rotation);
}

int32_t basic_models_hit(const RingCheck& c) {
  const MachinePartModels& models = g_machine_part_models;
  RingFrame frame = basic_model_frame(c);
  double min[3], max[3];
  place_tool_box(frame, c.box_min, c.box_max, c.box_corners, min, max);
  // Keeps the index within the arrays, whatever count the models carry.
  int files = std::clamp(models.basic_model_count, 0, kMaxBasicModels);
  // With a single file, all entries of basic_regions are parts of that file and share the first
  // free box. With several files, each entry is a file with a free box of its own.
  if (files == 1) {
    // A tool box strictly inside the free box cannot reach the model, which spares the test of
    // every region.
    if (box_strictly_inside(min, max, models.basic_free_box_min[0], models.basic_free_box_max[0])) return 0;
    for (const PartMesh& region : models.basic_regions)
      if (rings_hit_part_mesh(frame, c.span, min, max, region)) return 1;
    return 0;
  }
  // The frame is the same for all files, so the rings are placed once, and only when the first
  // file gets past the two cheap tests. The segment tests below read those placed points.
  bool placed = false;
  for (int file = 0; file < files; file++) {
    const PartMesh& mesh = models.basic_regions[file];
    const double* free_min = models.basic_free_box_min[file];
    const double* free_max = models.basic_free_box_max[file];
    if (readable_part_triangle_count(mesh) == 0) continue;
    if (box_strictly_inside(min, max, free_min, free_max)) continue;
    if (!placed) place_tool_rings(frame, c.span);
    placed = true;
    if (placed_segments_hit_part(c.span, mesh, free_min, free_max)) return 1;
  }
  return 0;
}

void check_basic(const RingCheck& c, int32_t code) {
  if (!pair_on(code)) return;
  if (basic_models_hit(c)) set_structure_pair_flag(code);
}

// The ring table in use, or null when the tables cannot hold the rings.
const double* ring_table(const ToolSolidMesh& mesh, int end_ring) {
  // Three coordinates for every point of every ring from ring 0 up to `end_ring`, not just from
  // the first ring tested.
  size_t needed = static_cast<size_t>(3 * kToolRingPointCount * end_ring);
  // An angle head uses the tilted points. The placed points need the same size, because the rings
  // are placed into them.
  const std::vector<double>& rings = g_machine_definition.angle_head ? mesh.tilted_points : mesh.ring_points;
  if (rings.size() < needed || mesh.placed_points.size() < needed) return nullptr;
  return rings.data();
}

}  // namespace

void check_tool_rings_vs_machine_parts(int first_ring, int end_ring, const double* box_min, const double* box_max,
                                       const double (*box_corners)[3], const double* tip) {
  ToolSolidMesh& mesh = g_tool_solid_mesh;
  // At least two rings are needed to form a segment: rings 0 to 2 (end excluded) pass, rings 3 to
  // 4 do not.
  if (end_ring - first_ring < 2 || first_ring < 0) return;
  // The upper bound covers both the rings the mesh holds and the fixed profile size, so no later
  // index goes past them.
  if (end_ring > mesh.full_count || end_ring > kToolProfilePointCount) return;
  const double* rings = ring_table(mesh, end_ring);
  if (rings == nullptr) return;
  RingCheck c;
  // The span only points into the mesh. The placed points are shared working space, overwritten by
  // each placement, so two checks must not run at the same time.
  c.span = {rings, mesh.placed_points.data(), first_ring, end_ring};
  c.box_min = box_min;
  c.box_max = box_max;
  c.box_corners = box_corners;
  for (int axis = 0; axis < 3; axis++) c.tip[axis] = tip[axis];
  // The machine position is read once, so all the part checks below work with the same position.
  // It must already be that of the step.
  get_machine_position(c.machine);
  c.angle1_zero = c.machine[kRotary1Index] == 0.0;
  c.angle2_zero = c.machine[kRotary2Index] == 0.0;
  // The first ring decides which pair is reported: a range starting at ring 0 is the cutting part,
  // any other the holder.
  const RingPairCodes& codes = first_ring == 0 ? kCuttingPartCodes : kHolderCodes;
  // Each part sets its own flag, so a hit on one does not keep the others from being tested.
  check_vices(c, codes.vice);
  check_table2(c, codes.table2);
  check_table1(c, codes.table1);
  check_table(c, codes.table);
  check_basic(c, codes.basic);
}

void check_tool_and_holder_of_step() {
  const ToolSolidMesh& m = g_tool_solid_mesh;
  const RingPairCodes* kinds[2] = {&kCuttingPartCodes, &kHolderCodes};
  bool on[2] = {false, false};
  for (int kind = 0; kind < 2; kind++) {
    const RingPairCodes& c = *kinds[kind];
    // A side with all five pairs off is skipped as a whole, before its rings are looked at.
    on[kind] = pair_on(c.vice) || pair_on(c.table2) || pair_on(c.table1) || pair_on(c.table) || pair_on(c.basic);
  }
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  if (on[0])
    check_tool_rings_vs_machine_parts(0, m.tool_count, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
  // The holder starts on the last ring of the cutting part, so no gap is left between them: with 5
  // tool rings of 9 in all, the cutting part covers rings 0 to 4 and the holder 4 to 8.
  if (on[1])
    check_tool_rings_vs_machine_parts(m.tool_count - 1, m.full_count, m.holder_box_min, m.holder_box_max,
                                      m.holder_box_corners, tip);
}
