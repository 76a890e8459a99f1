// The NC block that cut a picked face: the line of the picked point's block
// id read from the NC program, shown in the information panel's NC cell with
// a short blink and sent to the editor. The worker reads its own handle of
// the file, so the lookup opens the program separately and leaves the run's
// reading alone. This file owns the lookup flag and the blink pause.
#pragma once

#include <cstdint>
#include <string>

// Set when an NC program is selected and when a work is loaded; while clear
// the lookup shows "no block".
extern int32_t g_block_lookup_enabled;

// Milliseconds of each blink step of the NC cell (100; tests set 0).
extern int32_t g_block_blink_milliseconds;

inline constexpr int kNcLineLimit = 1024;

// Reads lines 1 to `line` of the file `path` (each cut to 1024 characters)
// and writes the last one without its line end into `text` and the count of
// characters before it into `offset`. Returns 1, or 0 when the file cannot be
// opened or ends before that line (outputs then unchanged).
int read_nc_block_line(const std::string& path, int32_t line, std::string* text, int64_t* offset);

// After a pick in mouse mode 5 with an NC program selected: the NC cell's
// state kNcCellNotCut (lookup off or block id 0) or kNcCellDash (the special
// id), else the block's line as the cell's text with the picked block id, "pi.wav" when "SOUND" is on, the editor
// moved to the line when the editor link is on, and the cell's blink.
// Returns the line number shown, or 0.
int32_t show_block_of_picked_point();
