// The tool and holder check of a step: the segments along the surface of the
// tool's solid of revolution (between corresponding points of consecutive
// rings) crossed with the vices, the rotary tables, the machine table and
// the basic models. Stateless: reads the tool solid, the part meshes, the
// machine definition and position; writes the scratch table `placed_points`
// of `g_tool_solid_mesh` and the hit flags of `g_alarm_flags`.
//
// Threads: the worker during a run, or the user-interface thread for manual
// moves; never while the part models or the tool solid are being replaced.
#pragma once

// Tests rings first_ring to end_ring - 1 of the tool solid (`tilted_points`
// on an angle-head machine, else `ring_points`), whose box before placing is
// [box_min, box_max] with the eight `box_corners`, the tip standing at `tip`
// (the tool tip of the tool pose). A call with first_ring 0 is the cutting
// part (TOOL-... pairs), any other the holder (ARBOR-... pairs): the cutting
// part goes from ring 0 to tool_count with the tool box, the holder from
// tool_count - 1 to full_count with the holder box.
//
// Pairs, in this order, each only when its check mode is above 0 and the
// part holds triangles: each vice (11 / 18; a hit skips the other vices),
// TABLE2 (12 / 19), every TABLE1 region (13 / 20), TABLE (14 / 21), the
// basic models (17 / 24). A crossing sets the pair's flag and ends the pair.
// Angles are those of the machine position, compared with 0 exactly; the
// ring points of each part are placed with its own tip and rotation:
// - vices, TABLE2: the tip given; plain when both angles are 0, else by both
//   axes.
// - TABLE1 on a TABLE machine: the tip of forward_kinematics with angle 2 set
//   to 0; plain when angle 1 is 0, else by the first axis. On other machines
//   as the vices.
// - TABLE on a HEAD machine: as the vices. TABLE machine: the tip of
//   forward_kinematics with both angles 0, plain. MIX: forward_kinematics
//   with angle 2 set to 0, plain when angle 1 is 0, else the first axis. No
//   rotary type: forward_kinematics of the position as it is, plain when
//   both angles are 0, else the first axis, the tool box placed with the tip
//   given.
// - basic models: forward_kinematics of the position with the table-moving
//   axes set to 0 and, on a TABLE machine both angles, on a MIX machine
//   angle 2, set to 0; plain on a TABLE machine or when both remaining angles
//   are 0, by both axes on a HEAD machine, else by the first axis. One basic
//   model file: nothing when the tool box lies strictly inside its free box,
//   else each of its 18 regions as a mesh. Several: a file is passed over
//   when the tool box lies strictly inside its free box, a segment when both
//   its ends do.
//
// Nothing is done (no flag, no scratch write) when end_ring - first_ring is
// below 2 (no segment), when the rings are outside 0 to full_count (at most
// 49), or when the ring or scratch tables are not allocated.
void check_tool_rings_vs_machine_parts(int first_ring, int end_ring, const double* box_min, const double* box_max,
                                       const double (*box_corners)[3], const double* tip);

// The tool and holder checks of one step, as the step processing makes them,
// with the current tool solid and the tip of the tool pose: the cutting part
// (rings 0 to tool_count, the tool box) when one of the TOOL-... pairs is
// on, then the holder (rings tool_count - 1 to full_count, the holder box)
// when one of the ARBOR-... pairs is on.
void check_tool_and_holder_of_step();
