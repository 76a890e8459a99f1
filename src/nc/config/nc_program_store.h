// The records of the NC program source that outlive one line: the
// sub-program call stack, the text replacement pairs of the controller, and
// the NC file held in memory with its index of sub-programs. This file owns
// `g_nc_input_stack`, `g_nc_text_replacements` and `g_nc_program_index`, and
// is the only one that frees them; the controller reader fills the
// replacements and asks for the index arrays, the program source uses the
// rest.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"

inline constexpr int kMaxCallDepth = 4;
inline constexpr int kProgramNameSize = 32;  // at most 31 characters and a NUL
inline constexpr int kProgramIndexCapacity = 1000;
inline constexpr int kMaxTextReplacements = 30;

// One sub-program call level.
struct NcInputLevel {
  int32_t in_memory = 0;  // 1: reads a program of the in-memory index; 0: a file
  // Lines read at this level (for an in-memory level it starts at the 0-based
  // line index of the program's O line). The panels read it during a run.
  std::atomic<int32_t> line_counter{0};
  LineReader file;  // the sub-program file; closed for an in-memory level
  char program_name[kProgramNameSize] = {};
  int32_t program_index = 0;  // into the in-memory index
  int32_t read_position = 0;  // byte offset from the program's start offset
  // Passes of the in-memory program still to run after the current one (the
  // L word of M98 P less one): its M99 or its end starts it again from its O
  // line instead of returning.
  int32_t calls_left = 0;
};

// The sub-program call stack. The NC file's path is the NC program name of
// the file names. The depth and the line numbers are read by the
// user-interface thread during a run, hence atomics.
struct NcInputStack {
  std::atomic<int32_t> call_depth{0};  // 0 while the main program is read, at most 4
  NcInputLevel levels[kMaxCallDepth];  // level d at index d - 1
  LineReader main_file;                // opened by the consumer
  std::string sub_program_directory;   // drive and directory of the NC file
  std::string composed_path;           // directory followed by the program name
  std::atomic<int32_t> sub_program_line_shown{0};
  int32_t sub_program_base_line = 0;   // 0-based line of the called in-memory program's O line
  int32_t report_sub_program_base_line = 0;  // the same, kept for the reports
};

struct NcTextReplacement {
  std::string pattern;      // at least one byte
  std::string replacement;  // may be empty
};

// The controller's REPLACE pairs in file order, at most 30.
struct NcTextReplacementTable {
  std::vector<NcTextReplacement> pairs;
};

// The NC file held in memory for "RUN TYPE" MEMORY, and its sub-programs.
struct NcProgramIndex {
  std::vector<char> text;  // every line followed by one NUL, after replacement
  int64_t file_time = 0;   // the NC file's last-write time for `text`; 0 forces a rebuild
  int32_t main_byte_total = 0;
  int32_t sub_program_count = 0;
  // Per sub-program, in file order; 1000 entries each while allocated, empty
  // otherwise.
  std::vector<int32_t> o_numbers;
  std::vector<int32_t> start_offsets;  // byte offset of the O line in `text`
  std::vector<int32_t> start_lines;    // 0-based line index of the O line
  std::vector<int32_t> byte_lengths;
};

extern NcInputStack g_nc_input_stack;
extern NcTextReplacementTable g_nc_text_replacements;
extern NcProgramIndex g_nc_program_index;

// Appends the pair (`pattern`, `replacement`) to the replacement table.
// Returns 1; 0 when the table holds 30 pairs already or `pattern` is empty;
// -1 when memory runs out. The table is unchanged unless 1 is returned.
int add_nc_text_replacement(std::string_view pattern, std::string_view replacement);

// Releases every pattern and replacement and empties the table. Never fails.
void free_nc_text_replacements();

// Allocates the four index arrays of `g_nc_program_index` (1000 entries each,
// zeroed) unless they exist.
// Returns 1 when allocated; 0 when they existed (unchanged); -1 when memory
// runs out (none is left allocated).
int allocate_nc_program_index_arrays();

// True while the four index arrays are allocated.
bool nc_program_index_allocated();

// Releases the in-memory text and the four index arrays, sets the sub-program
// count to 0, clears the stored file time (so that the next load rebuilds)
// and the published block total of the main program, and empties the call stack: depth 0, and per level the file
// closed, the name, counters and positions cleared; the sub-program
// directory and composed path emptied. The main file is left to its
// consumer. Never fails.
void free_nc_memory_programs();
