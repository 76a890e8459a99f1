// The origin operations of the interpreter: the change of the work
// coordinate system, carrying the current positions into a new origin, the
// G92 setting, the G52 shift, the OSP G15 and G16 selections and the table
// work offset. Stateless; works on `g_program_origin`, the work offset table
// and the move records.
#pragma once

#include <cstdint>

// Writes the full origin of work coordinate entry `entry` (0 to 200): entry
// 0 + the G92 shift + entry `entry` (not added again for 0) + its G52 shift.
// Returns 1; -1 for an entry outside 0 to 200 (nothing written).
int full_work_origin(int32_t entry, double* out);

// Makes `origin` (five doubles) the program origin while the tool keeps its
// machine position: with delta = old origin - new origin, the move's start
// and end, the finished end and the last commanded position grow by delta,
// the program position takes the new end; then the frame of the work offset
// in use is recomputed. Never fails.
void carry_positions_to_origin(const double* origin);

// G54 to G59 and their extended forms: makes entry `entry` (0 to 200) the
// work coordinate system in use, carries the positions into its full origin
// and refreshes the displays that depend on it.
// Returns 1; -1 for an entry outside 0 to 200 (nothing changed).
int select_work_coordinate_system(int32_t entry);

// OSP G15 H: makes entry `entry` the system in use with the entry alone as the
// origin (the common offset not added), positions carried, displays
// refreshed. Returns 1; -1 for an entry outside 0 to 200 (nothing changed).
int select_osp_work_coordinate_g15(int32_t entry);

// OSP G16 after the scan: with e the entry in use, delta = program origin - e;
// the finished end grows by delta, the program position and the move's end
// take the move's end + delta. The origin is not changed. Never fails.
void carry_positions_for_osp_g16();

// G92 after the scan, as "G92MODE" asks (NORMAL, or a G92 already executed in
// this run): delta = program position - end on every axis; the FANUC-like
// dialect adds delta to the G92 shift; the origin grows by delta. Then the
// last commanded position, the program position, the finished start and end
// and the move's start take the end. The first G92 of a run also sets the
// home point and marks that a G92 was executed. Never fails.
void apply_g92_setting();

// G52 after the scan (FANUC-like): saves the origin before the block, makes
// the origin the full origin of the entry in use and the queued-move origin
// the same. Never fails.
void apply_g52_shift();

// G8110 W: rotates the work offset in use through the table by the block's
// end point `end` (five doubles) and the current machine rotary 1 angle into
// entry W + 6 (W 1 to 48) or W - 53 (W 55 to 59), and marks the frames
// display list. Returns 1; 0 for any other W (nothing changed).
int rotate_work_offset_for_table(const double* end, int32_t number);
