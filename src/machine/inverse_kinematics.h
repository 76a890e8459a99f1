// Inverse kinematics: the machine X, Y, Z of the spindle gauge point that
// puts the tool tip at a given point with the rotary axes at given angles,
// the exact inverse of forward_kinematics. Pure functions on the machine
// definition and the tool's gauge length: this file owns no state.
#pragma once

// Writes into `machine` (three doubles) the gauge point M for which
// forward_kinematics(M, angles) puts the tip at `tip`, angles in degrees,
// with the gauge length G of the tool solid:
// HEAD: M = tip - R1(R2(tip0) - HO), tip0 = -HP - G e_Z.
// TABLE: u = tip - TP less TO in (p2, q2); a = R2^-1(u) plus TO in (p2, q2);
// M = R1^-1(a) + TP + G d0.
// MIX (any other type): a = tip turned back by plain R2 about TP in
// (p2, q2); M = a - (R1(tip0) + HP).
// `machine` may be `tip`. Never fails.
void inverse_kinematics(const double* tip, const double* angles, double* machine);

// The same inverse under tool centre point control: HEAD and MIX put the tip
// `compensation_length` (the tool length compensation value L) below the
// pivot instead of G; TABLE adds (G + L - S) d0 instead of G d0, S being
// the tool's `length_shift`. Never fails.
void kinematics_machine_to_work(const double* tip, const double* angles, double compensation_length,
                                double length_shift, double* machine);
