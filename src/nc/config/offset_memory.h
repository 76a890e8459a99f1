// The controller's offset memories: the tool offsets (D and H with their
// wear, the F table), the work offsets and the reference points, and the
// reading of their MEMORY lines (the rewrite is in offset_memory_rewrite.h).
// This file owns `g_tool_offset_memory`, `g_work_offset_table` and
// `g_reference_points`; the controller reader fills them, the interpreter and
// the offset dialogs change them, the rewrites save them.
//
// Threads: the tables are changed by the one driver of the interpreter, or by
// the dialogs and readers on the user-interface thread while no run is
// active, so they are plain data.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

inline constexpr int kOffsetSlotCount = 1004;  // slots 0 to 999 are used
inline constexpr int kMaxOffsetNumber = 999;
inline constexpr int kWorkOffsetCount = 201;   // 0 common, 1-6 G54-G59, 7-200 extended
inline constexpr int kMaxWorkOffsetEntry = 200;
inline constexpr int kReferencePointCount = 4;

// Indexed by the offset number. The offset in force is value plus wear.
struct ToolOffsetMemory {
  float d[kOffsetSlotCount] = {};       // radius offsets
  float d_wear[kOffsetSlotCount] = {};
  float h[kOffsetSlotCount] = {};       // length offsets
  float h_wear[kOffsetSlotCount] = {};
  float f[kOffsetSlotCount] = {};       // F numbers, when "FEEDRATE" is not DIRECT
};

struct WorkOffsetTable {
  double entries[kWorkOffsetCount][kAxisCount] = {};
  int32_t index_in_use = 1;  // the work coordinate system selected (0: the common offset alone)
  int32_t saved_index = 1;   // the index in use when the run started
  double g92_shift[kAxisCount] = {};
  double g52_shifts[kWorkOffsetCount][kAxisCount] = {};
  double run_start_copy[kWorkOffsetCount][kAxisCount] = {};
};

// The targets of the reference point returns. The flags are cleared by every
// controller read; the values keep what the last file gave.
struct ReferencePoints {
  int32_t given[kReferencePointCount] = {};
  float values[kReferencePointCount][kAxisCount] = {};
};

extern ToolOffsetMemory g_tool_offset_memory;
extern WorkOffsetTable g_work_offset_table;
extern ReferencePoints g_reference_points;

// Clears what a controller read clears before it reads: D, D wear, H and H
// wear (numbers 0 to 999), the 201 work offsets and their G52 shifts, and the
// reference point flags. The F table and the reference point values stay.
// Never fails.
void clear_offset_memories_for_read();

// Gives the tool offsets, the work offsets and the reference points their
// start values, the F table and the reference point values included, as
// before the first controller read. Never fails.
void reset_offset_memories();

// Applies one controller file line that begins with "MEMORY" (any case),
// followed by blanks and '=' and the sub-key D, H, F, "EXOFS", "WK", "G5" or
// "REF-PT" with its number and values. `line` is NUL-terminated.
// Returns 1 when a table entry was set; 0 when the line fits no sub-key, has
// no number right after the sub-key, or names an entry outside its table
// (nothing changed).
int read_memory_line(const char* line);

// Applies a line that begins with D, H or F (any case) and a digit, as the
// MEMORY form with that letter. Returns as read_memory_line.
int read_bare_offset_line(const char* line);

// What a MEMORY line (or a bare D, H or F line) addresses.
enum MemorySubKey {
  kMemoryD, kMemoryH, kMemoryF, kMemoryCommonOffset, kMemoryWorkOffset, kMemoryG5Offset,
  kMemoryReferencePoint
};

struct MemoryLineTarget {
  MemorySubKey sub_key = kMemoryD;
  int32_t number = 0;           // the number as written after the sub-key (0 for EXOFS)
  int32_t entry = 0;            // the table index: the offset number, work offset entry or point 0 to 3
  int32_t values_position = 0;  // where the first value is scanned from
};

// Reads the sub-key of a MEMORY line at `position` of `line` (after "MEMORY"
// and the blanks and '=' signs). The sub-keys are tried as case-free prefixes
// in the order D, H, F, "EXOFS", "WK", "G5", "REF-PT"; the number is the run
// of digits right after the letters (G5 n addresses entry n - 3; REF-PT takes
// a digit 1 to 4, point 1 without it).
// Returns 1 with *target filled; 0 when no sub-key matches, the digits are
// missing or the entry lies outside its table (D, H, F 0 to 999, work offsets
// 0 to 200); *target is then unspecified.
int parse_memory_line_target(const char* line, int32_t position, MemoryLineTarget* target);

// Applies one controller file line that begins with "MEMORY" (any case),
// followed by blanks and '=' and a sub-key with its number and values (D and
// H: the value, then the wear when a ',', blank or tab follows the value,
// else wear 0; F: the value; the others: five values after commas).
// `line` is NUL-terminated.
// Returns 1 when a table entry was set; 0 when the line does not fit
// (parse_memory_line_target) and nothing changed.
int read_memory_line(const char* line);

// Applies a line that begins with D, H or F (any case) directly followed by
// a digit, as the MEMORY form with that letter. Returns as read_memory_line.
int read_bare_offset_line(const char* line);
