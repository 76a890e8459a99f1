// The placement helpers of the work files: the check of a placement taken
// from outside, turning a new work onto the rotary tables, reading a
// placement from the "STL MATRIX" file and writing one to "matrix.txt".
// Stateless: the caller passes the machine's values and the settings are
// read from g_work_file_settings.
#pragma once

#include <cstdint>

#include "work_model/geometry.h"

struct WorkModel;

// The "CHECK MATRIX" output's name, written in the current folder.
inline constexpr const char* kMatrixFileName = "matrix.txt";

// Tolerance of the rotation check below.
inline constexpr double kRotationTolerance = 1e-6;

// True when the 3x3 part of `placement` is a rotation (its columns of unit
// length and orthogonal within kRotationTolerance, its determinant +1 within
// it) and all twelve numbers are finite.
bool placement_is_rotation(const Transform3x4& placement);

// Rotary types of the machine definition.
inline constexpr int32_t kRotaryTypeNone = 0;
inline constexpr int32_t kRotaryTypeHead = 1;
inline constexpr int32_t kRotaryTypeTable = 2;
inline constexpr int32_t kRotaryTypeMix = 3;

// Turns a point or a direction (three doubles) about one rotary axis of the
// machine by the given cosine and sine, writing `out` (which may be `point`):
// the machine's rotate_about_first_rotary_axis and
// rotate_about_second_rotary_axis.
using RotaryAxisTurn = void (*)(const double* point, double cosine, double sine, double* out);

// What the turn of a work onto the rotary tables needs of the machine and the
// interpreter.
struct RotaryTableState {
  int32_t rotary_type = kRotaryTypeNone;
  double angle[2] = {0, 0};       // rotary 1 and 2 of ProgramOrigin, degrees
  int32_t direction[2] = {1, 1};  // "ROTARY1 DIRECTION", "ROTARY2 DIRECTION": +1 or -1
  double centre[2][3] = {{0, 0, 0}, {0, 0, 0}};  // TABLE: C1, C2; MIX: centre[1] is the table's P
  RotaryAxisTurn turn[2] = {nullptr, nullptr};   // about rotary axis 1 and 2
};

// Turns `work`'s placement by the rotary table angles of `table`: TABLE
// turns every rotation column about rotary axis 1 by the signed angle 1,
// then about axis 2 by the signed angle 2, and the translation t becomes
// Rot2(Rot1(t - C1) - C2) + C2 + C1; MIX turns about axis 2 alone, t becoming
// Rot2(t - P) + P; other types change nothing. Sines and cosines are exact at
// multiples of 90 degrees. Then the inverse rotation and the negated
// translation are recomputed; the not-identity flag is the caller's.
// Returns 1; 0 for another rotary type; -1 when a needed turn is null (the
// work is then unchanged).
int place_work_on_rotary_table(WorkModel* work, const RotaryTableState& table);

// Overwrites `placement` with the numbers of the file named by the "STL
// MATRIX" setting: twelve lines in Transform3x4 order, each read as a decimal
// number (leading blanks skipped, a line without one gives 0); a line longer
// than 63 characters is cut there; numbers after the file's end keep the
// value `placement` had.
// Returns 1 read; 0 when the setting is empty or the file cannot be opened
// (nothing changed).
int read_stl_matrix_file(Transform3x4* placement);

// Writes the twelve placement numbers of `work`, each with six decimals and
// "\n", to `path` (kMatrixFileName when null) when "CHECK MATRIX" is YES; the
// file is replaced only when every write succeeded.
// Returns 1 written; 0 when "CHECK MATRIX" is not YES; kWorkSaveFailed when
// the file cannot be written (an old file is left as it was).
int write_matrix_txt(const WorkModel& work, const char* path);
