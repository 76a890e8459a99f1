// The head interference checks of a step: the spindle head (HEAD) and the
// heads of the two rotary axes (HEAD1, HEAD2) placed by the machine position
// and tested against the work, the vices, the tables and the basic models.
// Stateless: reads the head and part meshes, the machine definition, the
// machine position and rotary angle cache, the work and the check modes;
// writes only the hit flags of `g_alarm_flags`.
//
// Threads: the worker during a run, or the user-interface thread for manual
// moves; never while the part models are being replaced.
#pragma once

// Each check does nothing when its head mesh holds no triangles. Otherwise it
// treats its targets in the order below, each only when the pair's check mode
// is above 0 and the target holds triangles (the work: a work exists and its
// enable state is kWorkEnabled); a hit sets the pair's flag and ends that
// target (a vice hit skips the remaining vices), and the check goes on with
// the next target. "Both 0" means both rotary angles of the machine
// position are exactly 0.

// HEAD1 against the work (31) and each vice (32): by translation when both
// angles are 0 or, on a HEAD machine, angle 1 is 0; else
// tool_point_to_machine_frame_head on HEAD machines and
// tool_point_to_work_frame_table on others. TABLE1 region 0 (33): translation
// when both 0, else tool_point_to_work_frame_table. TABLE (34): translation
// when angle 1 is 0, else tool_point_to_machine_frame_head. The basic models
// (37): as TABLE, with the table-moving axes of the position set to 0.
void check_head1_interference();

// HEAD2 against the work (25), each vice (26), TABLE (27) and the basic
// models (30): translation when both 0, else
// tool_point_to_machine_frame_head2; the basic models with the table-moving
// axes of the position set to 0.
void check_head2_interference();

// HEAD against the work (38) and each vice (39): translation on a HEAD
// machine, when both 0, or on a MIX machine when angle 2 is 0; else
// tool_point_to_work_frame_mixed on TABLE machines and
// machine_point_to_work_frame_table on others. TABLE2 (40): translation when
// both 0, else tool_point_to_work_frame_mixed. Every TABLE1 region (41):
// translation on a TABLE machine when angle 1 is 0, on a MIX machine when
// angle 2 is 0, else machine_point_to_work_frame_table. TABLE (42):
// translation. The basic models (45): translation with the table-moving axes
// set to 0.
void check_head_interference();

// The head checks of one step, as the step processing makes them: HEAD2,
// then HEAD1, then HEAD, each only when one of its pairs' check modes is
// above 0.
void check_heads_of_step();
