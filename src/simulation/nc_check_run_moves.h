// The check run's accounting of one finished block: dwell, used numbers,
// lengths and times of rapid and feed moves, feed extremes, canned-cycle
// dwells and the extents of the tool tip. Stateless; writes
// `g_check_run_figures` and the cycle-time totals.
#pragma once

// Books the block just finished (`g_nc_move`, `g_nc_move_finished`, the
// tool pose after the machine position update). Never fails.
void account_check_run_block();

// Widens the all-move boxes, and with `cutting` the cutting-move boxes too,
// by the program point `program` (X, Y, Z) and the machine point `machine`.
// Never fails.
void widen_check_run_extents(const double* program, const double* machine, bool cutting);
