// The NC check run: the whole selected program replayed through the
// interpreter without cutting, gathering extents, feeds, lengths, times, the
// codes and tools used. Stateless itself; it fills `g_check_run_figures`
// and `g_cycle_time_totals`, and leaves the positions, the work offset in use
// and the tools as they were.
#pragma once

// Runs the check over the program of `g_file_names.nc_program` (or the
// active reader plug-in). The caller sets the interpreter's check-run mark
// before and clears it after; the run records the G and M codes used while it
// lasts. The figures gathered up to an NC error stay; a program whose start
// code never came ends with NC error 3 in `g_nc_run_status`. When more than
// 200 tool slots would be needed, the list keeps the first 200 (with their
// times) and sets `tool_list_overflow`; the later tools' times count in the
// totals only. A file that cannot be opened leaves the figures cleared and
// sets their `nc_source_missing` (NC error 3 too when a start code is
// required). Never fails otherwise.
void run_nc_program_check();
