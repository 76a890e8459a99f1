// Forward kinematics and the rotary transforms of machine parts: from machine
// axis positions to the tool pose, the tool axis and rotated vectors, the
// distances of the tool tip from the rotary axes, the transforms that carry
// tool, head and table points through the current angles, the frame carried
// by the rotary table, the work placement and the turn of the work. Pure
// functions on the machine definition, the tool's gauge length, the rotary
// angle cache and the work rotation angle: this file owns no state.
//
// Notation: M the machine X, Y, Z; HP, HO the head position and offset; TP,
// TO the table position and offset; d0 the spindle direction; G the gauge
// length of the tool solid; R1, R2 the rotations of rotary 1 and 2
// (rotary_rotations.h); (p2, q2) the axes rotary 2 turns, k2 its own axis.
// A rotary type other than HEAD and TABLE counts as MIX. In every function an
// output may be the same array as an input.
#pragma once

#include "work_model/work_model.h"

// Components of a tool axis below this magnitude are set to 0.
inline constexpr double kAxisSnapLimit = 1e-9;

// The tool pose for `machine` (X, Y, Z, rotary 1, rotary 2 in degrees):
// HEAD: tip0 = -HP - G e_Z, tip = M + R1(R2(tip0) - HO), axis = R1(R2(d0)).
// TABLE: the tip in the frame of the table: g = R1(M - TP - G d0), TO
// subtracted in (p2, q2), h = R2(g), TO added back, tip = h + TP; axis =
// R2(R1(d0)). MIX: w = R1(tip0) + HP + M, tip = w turned by R2 about TP in
// (p2, q2); axis = R2(R1(d0)). Axis components below kAxisSnapLimit become 0.
// Exact at quarter turns when the inputs are. Never fails.
void forward_kinematics(const double* machine, double* tip, double* axis);

// The tool axis alone for the two rotary angles (degrees), as in
// forward_kinematics, snapped the same way. Never fails.
void kinematics_axis_to_machine(const double* angles, double* axis);

// Turns `v` by both rotary axes at `angles` (degrees) in the order of the
// tool axis: HEAD R1(R2(v)), all others R2(R1(v)). No snapping.
void kinematics_point_to_machine(const double* angles, const double* v, double* out);

// The distances of the tool tip from rotary 1 and rotary 2, each measured in
// the plane that axis turns. HEAD: r2 from tip0 in (p2, q2), r1 from R2(tip0)
// - HO in (p1, q1). TABLE: f = M - TP (no gauge length), r1 from f, r2 from
// R1(f) less TO in (p2, q2). MIX: r1 from tip0, r2 from R1(tip0) + HP + M -
// TP. Never fails.
void rotary_axis_radii(const double* machine, double* radii);

// The part transforms, at the current angles (rotary angle cache); M and the
// points are three doubles.

// w = HP + R1(p - HP) + M; out = w turned by R2 about TP in (p2, q2).
void tool_point_to_work_frame_table(const double* m, const double* p, double* out);

// MIX: out = M + HP + R1(p - HP); all others: out = M + p turned by the plain
// rotary-1 rotation, without offsets.
void tool_point_to_machine_frame_head(const double* m, const double* p, double* out);

// With HO' = HO in (p2, q2) only: out = M + R1(R2(p + HO') - HO'), R1 plain.
void tool_point_to_machine_frame_head2(const double* m, const double* p, double* out);

// q = a + b. TABLE: out = TP + R1(q - TP). MIX: out = q turned by R2 about TP
// in (p2, q2). Returns 1, or 0 on other machines (out is then not written).
int machine_point_to_work_frame_table(const double* a, const double* b, double* out);

// q = a + b - TP; r = R1(q) less TO in (p2, q2); s = R2(r) plus TO in
// (p2, q2); out = s + TP.
void tool_point_to_work_frame_mixed(const double* a, const double* b, double* out);

// The frame carried by the table for `machine` (X, Y, Z, rotary 1, rotary 2):
// `point` its origin and `matrix` its rotation (nine doubles by columns),
// `scaled` = scale x matrix. TABLE with either angle not 0: point =
// R2(R1(M - TP) - TO) + TO + TP (TO in (p2, q2)), columns R2(R1(c)). MIX
// with rotary 2 not 0: point = M turned by R2 about TP in (p2, q2), columns
// R2(c). Otherwise point = M and the identity. Never fails.
void transform_through_rotary_table(const double* machine, double* point, double* matrix, double scale,
                                    double* scaled);

// When the work's placement is not the identity, replaces the machine-frame
// point `p` by its model-frame coordinates, inverse rotation x (p + negated
// translation); otherwise leaves it. Never fails.
void apply_work_placement(const WorkModel& work, double* p);

// Turns (x, y) of `p` about the origin by the work rotation angle (degrees;
// exact at the quarter turns, as rotary_angle_sin_cos with sign +1) and
// copies z; angle 0 copies the point.
void rotate_xy_by_angle(const double* p, double* out);
