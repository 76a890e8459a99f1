// How the points of a head mesh are placed by the machine position into the
// frame of the part they are tested against: by translation or by one of the
// part transforms of the kinematics. Stateless; the transforms read the
// machine definition and the rotary angle cache.
#pragma once

#include <cstdint>

#include "machine/part_mesh_records.h"

// The conversions, named for the kinematics function they call.
inline constexpr int32_t kHeadByTranslation = 0;            // p + machine
inline constexpr int32_t kHeadToWorkFrameTable = 1;         // tool_point_to_work_frame_table
inline constexpr int32_t kHeadToMachineFrameHead = 2;       // tool_point_to_machine_frame_head
inline constexpr int32_t kHeadToMachineFrameHead2 = 3;      // tool_point_to_machine_frame_head2
inline constexpr int32_t kHeadMachineToWorkFrameTable = 4;  // machine_point_to_work_frame_table
inline constexpr int32_t kHeadToWorkFrameMixed = 5;         // tool_point_to_work_frame_mixed

// A conversion and the machine X, Y, Z it is called with.
struct HeadPlacement {
  int32_t kind = kHeadByTranslation;
  double machine[3] = {};
};

// Writes the head point `p` placed by `placement` to `out` (which may be
// `p`). machine_point_to_work_frame_table does nothing on machines other
// than TABLE and MIX; the point is then placed by translation, as at zero
// angles. Any unknown kind also places by translation. Never fails.
void place_head_point(const HeadPlacement& placement, const double* p, double* out);

// Places the three vertices of the nine-double `triangle` into `out`.
void place_head_triangle(const HeadPlacement& placement, const double* triangle, double* out);

// Writes the head box of `head` for `placement`: for translation
// transformed_box_bounds of the mesh box, otherwise the box of its eight
// box corners placed. Never fails.
void place_head_box(const HeadPlacement& placement, const HeadMesh& head, double* min, double* max);
