// The warning file of a run: named after the NC file, it lists the long
// movements of a rotary axis that the angle solver reports. The stream, its
// name and the warning count live in `g_simulation_output_files` (host); the
// worker writes during a run, the run monitor closes after it has ended.
// Written only when the controller's WARNING LEVEL is above 0.
#pragma once

#include <string>

inline constexpr const char* kWarningFileSuffix = "_warning.txt";
inline constexpr const char* kWarningHeader = "<<< WARNING INFORMATION >>>\n-----------\n";

// The warning file's name for NC file `nc_path`: the extension (from the last
// '.' after the last '\' or '/') replaced by "_warning.txt", or that appended
// when there is none. "" when memory runs out.
std::string warning_file_name(const std::string& nc_path);

// Creates the warning file for the NC program (mode "w") with its header;
// the warning count becomes 0. Returns 1; 0 when WARNING LEVEL is not above
// 0 (nothing done); -1 when the file cannot be created (no stream).
int open_warning_file();

// The long movement of a rotary axis from (a1, b1) to (a2, b2), degrees:
// opens the file at the first warning, writes the position text,
// "* Long movement of rotary axis *\n" and "( %f , %f ) -> ( %f , %f )\n\n",
// and counts the warning. Meant to be installed as the host's rotary move
// warning writer. Does nothing when WARNING LEVEL is not above 0 or the file
// cannot be opened. Never fails.
void append_rotary_move_warning(double a1, double b1, double a2, double b2);

// 1 when the warning file is open, holds warnings and a display exists
// outside log and batch mode: close_warning_file will open it in the shell.
// 0 otherwise. Changes nothing.
int warning_file_due_to_show();

// The end of a run: closes the warning file and, when it holds warnings and
// a display exists outside log and batch mode, opens it in the shell; the
// count and name are reset. Returns 1 when a file was closed, 0 when none was
// open, -1 when the close failed.
int close_warning_file();
