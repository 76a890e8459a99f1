// The tool-length report of a run (the length, height or chip-width report):
// its name, its opening at the run start, one line per tool with the lengths
// the tool's cuts needed, and its closing at the end. The stream lives in
// `g_simulation_output_files` (host), the measures in
// `g_tool_output_measures`; the run start opens, the worker and the run
// monitor write, the run monitor closes after the worker has ended.
#pragma once

#include <cstdint>
#include <string>

// Run modes at and above this value are no cutting runs: no report.
inline constexpr int32_t kFirstRunModeWithoutReport = 4;

// 1 when the report is due: one of ARBOR CHECK, HEIGHT CHECK and CHIP-W CHECK
// is at its OUTPUT value and `run_mode` is below 4; else 0.
int tool_length_report_enabled(int32_t run_mode);

// The report's file name for NC file `nc_path`, before the report folder is
// joined: "NAMING MODE(LENGTH)" FIXED "length.txt"; AUTO the NC path with its
// extension replaced by "_length.txt" (appended without one); otherwise by
// the first check at OUTPUT: ARBOR "length.txt", HEIGHT "height.txt", else
// "chip-w.txt" (the Japanese interface: "突出し長.txt", "有効刃長.txt",
// "チップ幅.txt"). "" when memory runs out.
std::string tool_length_report_name(const std::string& nc_path);

// The run start: when the report is due for `run_mode`, opens the named file
// joined to "Target_LENGTHdir" (appending under "CREATE MODE(LENGTH)" APPEND,
// else created new; the folder is made when missing), writes the NC file path
// and "\n" as its first line, and clears the measures. A report still open is
// closed first.
// Returns 1 when opened, 0 when not due (nothing done), -1 when the file
// cannot be opened ("Write protect" is shown; the measures are cleared).
int open_tool_length_report(int32_t run_mode);

// Writes the current tool's line and resets the seven measures and their
// valid flag: only when the report is due for the current run mode and the
// measures are valid. The line: "TMP:%s" for the temporary tool of a reader
// plug-in or "T%02d:%s" with the current pot and the tool's type name; the
// ARBOR part (":ARBOR not defined " without a holder, else ":Length=%8.3f"
// with the needed projection + 1.0, then for LENGTH2 and LENGTH3 tools the
// Lu/Lt part), the HEIGHT part (":Height=%8.3f", needed height + 1.0), the
// CHIP-W part by shape (VERTICAL ":TipW=%8.3f", RADIUS ":CenterH=%8.3f",
// else ":NOT VERTICAL "), each for its check at OUTPUT, and "\n"; the
// Japanese interface has texts of its own.
// Returns 1 when a line was written, 0 when none was due (the measures are
// then left as they are), -1 when the line could not be written (the measures
// are reset all the same; nothing is written while the report is not open).
int write_tool_length_line();

// The end of a run: closes the report and, outside log and batch mode and
// with a display, opens it in the shell. Returns 1 when a report was closed,
// 0 when none was open, -1 when the close failed.
int close_tool_length_report();

// The path of the report opened last ("" before the first).
const std::string& tool_length_report_path();
