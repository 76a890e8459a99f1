// The tool table: the per-pot records of the machine's magazine (shape,
// length, holder, feed optimiser data, feed limits, shift, pen, used flag),
// the table-wide values (highest, current and initial pot, file state and
// time), the multi-tool layout, and the reader of the tool table file.
// This file owns `g_tool_table` and `g_tool_layout`; the reader fills them,
// the interpreter changes the current pot and the used flags, everyone else
// reads them.
//
// Threads: the reader runs on the user-interface thread and never while a
// run is active; the current pot is changed by the interpreter's driver while
// the panels read it, hence an atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "machine/arbor_file.h"
#include "machine/tool_pot_records.h"
#include "machine/tool_shapes.h"

// Tool table file states.
inline constexpr int32_t kToolTableNotRead = 0;
inline constexpr int32_t kToolTableRead = 1;
inline constexpr int32_t kToolTableMissing = -1;

inline constexpr int32_t kToolTableHighestPotAtReset = 11;
// Pot 0 is the temporary tool that a plug-in defines; for pot 0 a shift of
// this marker counts as 0.
inline constexpr float kTemporaryToolShiftMarker = -0.0123f;

// Parallel arrays of "MAX MAGAZINE" + 1 entries indexed by the pot number.
struct ToolTable {
  int32_t pot_count = 0;  // entries of each array; 0 until alloc_tool_table
  std::vector<uint8_t> used_flags;
  std::vector<ToolShape> shapes;
  std::vector<ToolLengthRecord> lengths;
  std::vector<ArborRecord> arbors;
  std::vector<ToolFeedOptimizeRecord> feed_optimize;
  std::vector<ToolFeedLimit> feed_limits;
  std::vector<float> shifts;   // SHIFT: length shift
  std::vector<int32_t> pens;   // PEN: 0 to 15

  int32_t highest_pot = kToolTableHighestPotAtReset;
  std::atomic<int32_t> current_pot{1};
  int32_t initial_pot = 1;
  int32_t file_state = kToolTableNotRead;
  int64_t file_time = 0;  // last-write time, nanoseconds since the epoch; 0 none yet
};

extern ToolTable g_tool_table;

// The multi-tool layout (LAYOUT1 lines) of pots 0 to 200.
inline constexpr int kLayoutPotCount = 201;
inline constexpr int kMaxLayoutListEntries = 200;

struct ToolLayout {
  int32_t flags[kLayoutPotCount] = {};
  double positions[kLayoutPotCount][3] = {};
  int32_t count = 0;                  // pots listed
  int32_t list[kLayoutPotCount] = {}; // entries 1 to count, in the order of their lines
  int32_t ignored_lines = 0;          // LAYOUT1 lines of the last read for a pot above 200 or beyond 200 entries
};

extern ToolLayout g_tool_layout;

// The caption of the message a read shows when it ignored LAYOUT1 lines.
inline constexpr const char* kLayoutLinesIgnoredCaption = "LAYOUT1";
inline constexpr const char* kLayoutLinesIgnoredText =
    "LAYOUT1 lines for a pot above 200, or beyond 200 entries, were ignored.";

// The highest pot number of the allocated table (pot_count - 1), or -1 when
// the table is not allocated.
int32_t max_tool_pot();

// Allocates the arrays for "MAX MAGAZINE" + 1 pots (a negative setting counts
// as 0) with every record at its reset value; called once by the settings
// reader. Any arrays held before are released.
// Returns 1; -1 when memory runs out (the table is then empty, pot_count 0).
int alloc_tool_table();

// Releases every pot's name and profile, the imported mesh and the arrays
// (pot_count 0). Never fails.
void free_tool_table();

// Gives `g_tool_layout` its start value: no layout pot. Never fails.
void reset_tool_layout();

// Reads the tool table file named in the file names: resets every pot, the
// layout and the table-wide values, records the file time, reads the
// initial-pot line, the arbor in force, the MAGAZINE lines and their pot
// content (shapes, lengths, holders, shift, pen, feed limits, OPT-F, layout)
// up to a MAGAZINE number outside 1 to "MAX MAGAZINE", then applies the TOOL
// BASE POINT, the command line's start pot (when it is a pot of the table)
// and selects the current pot with the work pitch.
// Returns 1 (file state 1); -1 when the file cannot be opened (file state
// -1, every pot cleared, current and initial pot 1, nothing selected); -2
// when the table is not allocated (nothing done); -3 when memory ran out for
// a name or a profile (the read went on without it).
int read_tool_table();

// Reads one line of pot content from character `position` of `line` into
// pot `pot`, as the reader does for the rest of a MAGAZINE line and for the
// lines that follow it. `stl_tool_read` (may be null) is set to 1 when the
// line held an STL tool.
// Returns 1; 0 when `pot` is not a pot of the table (nothing done); -3 when
// memory ran out for a name or a profile.
int read_pot_content(const char* line, int32_t position, int32_t pot, int32_t* stl_tool_read);
