// The frames the machine position update turns points through: the table
// rotation held while tool centre point control is on (`g_tcp_rotary_base`,
// `g_tcp_table_rotation`) and the conversions between machine points and the
// tilted working plane. This file owns the two tool centre point records;
// start_tool_centre_point_rotation is their only writer.
//
// Threads: used by the one driver of the interpreter at a time (the worker
// during a run, the user-interface thread otherwise), so plain data.
#pragma once

// Rotary angles (degrees) held as a fixed table rotation while tool centre
// point control stays on; added to the program's rotary values.
struct TcpRotaryBase {
  double angles[2] = {};
};

// Cosine and sine of the two table angles by which programmed points are
// turned under tool centre point control (the rotary-1 pair is used on TABLE
// machines only), with the axes' direction signs.
struct TcpTableRotation {
  double rotary1_cos = 1.0, rotary1_sin = 0.0;
  double rotary2_cos = 1.0, rotary2_sin = 0.0;
};

extern TcpRotaryBase g_tcp_rotary_base;
extern TcpTableRotation g_tcp_table_rotation;

// Sets both records at the moment tool centre point control is switched on,
// from the program position `program` (five axes) and the program origin.
// With "TCL COORDINATE" TABLE on a TABLE or MIX machine the base takes the
// program's rotary-2 value (on a TABLE machine also its rotary-1 value) and
// the rotation the angles then in force (program plus origin); the caller
// then restarts the program's rotary values from 0. Otherwise the base is 0 and the rotation is
// that of the origin's rotary values (none when both are 0). Never fails.
void start_tool_centre_point_rotation(const double* program);

// Gives both tool centre point records their start values (no base angles,
// no rotation), as before tool centre point control was first switched on.
// Never fails.
void reset_tool_centre_point_rotation();

// Turns `p` (three doubles, in place) by the table rotation, plain rotations
// about the table axes: TABLE p' = TP + R1t(TO' + R2t(p - TP - TO')), TO' =
// TO in the plane rotary 2 turns; MIX p' = p turned by R2t about TP in that
// plane; other machines leave p. Never fails.
void rotate_point_about_table_axes(double* p);

// The exact inverse of rotate_point_about_table_axes (R1t^-1 first, then
// R2t^-1). Never fails.
void rotate_point_about_table_axes_inverse(double* p);

// Takes the machine point `machine` into the tilted plane: plane = Minv
// (machine - plane origin - O) with O the program origin; with a rotated work
// offset frame plane = Minv (Wot^-1 (machine - frame origin) - plane origin).
// M is the plane's matrix read by columns (column j the plane's axis j, the
// third column its normal), Minv the stored inverse read the same way.
// `plane` may be `machine`. Never fails.
void machine_to_plane_coordinates(const double* machine, double* plane);

// The inverse: machine = M plane + plane origin + O; with a rotated work
// offset frame machine = Wot (M plane + plane origin) + frame origin.
// `machine` may be `plane`. Never fails.
void plane_to_machine_coordinates(const double* plane, double* machine);

// The normal of the tilted plane (the matrix' third column), turned by the
// work offset frame's rotation when that frame is rotated. Never fails.
void tilted_plane_normal(double* normal);
