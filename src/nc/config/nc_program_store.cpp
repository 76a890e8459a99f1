// The NC program source's lasting records and their release. This file owns
// `g_nc_input_stack`, `g_nc_text_replacements` and `g_nc_program_index`.
#include "nc/config/nc_program_store.h"

#include <new>

#include "host/nc_file_progress.h"

// Holds the call stack, replacement pairs and program index as globals, and manages their memory.
// The four index arrays act as one unit: allocation leaves all or none, and the allocated test
// wants all four. After free_nc_memory_programs they must be allocated again before use.
NcInputStack g_nc_input_stack;
NcTextReplacementTable g_nc_text_replacements;
NcProgramIndex g_nc_program_index;

namespace {

// Swapping with an empty temporary gives the capacity back too, which clear() need not do.
void release_vector(std::vector<int32_t>& values) { std::vector<int32_t>().swap(values); }

// Works field by field, since the atomic line counter makes a level unassignable.
void empty_call_level(NcInputLevel& level) {
  level.in_memory = 0;
  level.line_counter = 0;
  close_line_reader(level.file);
  level.program_name[0] = '\0';
  level.program_index = 0;
  level.read_position = 0;
}

}  // namespace

int add_nc_text_replacement(std::string_view pattern, std::string_view replacement) {
  std::vector<NcTextReplacement>& pairs = g_nc_text_replacements.pairs;
  if (pattern.empty() || pairs.size() >= static_cast<size_t>(kMaxTextReplacements)) return 0;
  try {
    // Both strings are built before the table is touched, and a push_back that fails to grow
    // leaves it as it was.
    NcTextReplacement pair{std::string(pattern), std::string(replacement)};
    pairs.push_back(std::move(pair));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

void free_nc_text_replacements() { std::vector<NcTextReplacement>().swap(g_nc_text_replacements.pairs); }

int allocate_nc_program_index_arrays() {
  // Existing entries survive a second call; a partial set counts as unallocated and is assigned
  // afresh.
  if (nc_program_index_allocated()) return 0;
  NcProgramIndex& index = g_nc_program_index;
  try {
    index.o_numbers.assign(kProgramIndexCapacity, 0);
    index.start_offsets.assign(kProgramIndexCapacity, 0);
    index.start_lines.assign(kProgramIndexCapacity, 0);
    index.byte_lengths.assign(kProgramIndexCapacity, 0);
  } catch (const std::bad_alloc&) {
    // If the third assign throws, two arrays are already filled, so all four are released.
    release_vector(index.o_numbers);
    release_vector(index.start_offsets);
    release_vector(index.start_lines);
    release_vector(index.byte_lengths);
    return -1;
  }
  return 1;
}

bool nc_program_index_allocated() {
  const NcProgramIndex& index = g_nc_program_index;
  return !index.o_numbers.empty() && !index.start_offsets.empty() && !index.start_lines.empty() &&
         !index.byte_lengths.empty();
}

void free_nc_memory_programs() {
  NcProgramIndex& index = g_nc_program_index;
  std::vector<char>().swap(index.text);
  release_vector(index.o_numbers);
  release_vector(index.start_offsets);
  release_vector(index.start_lines);
  release_vector(index.byte_lengths);
  index.sub_program_count = 0;
  index.file_time = 0;
  set_nc_memory_block_total(0);

  NcInputStack& stack = g_nc_input_stack;
  // Level d sits at index d - 1, so depth 0 refers to none of the levels emptied next.
  stack.call_depth = 0;
  for (NcInputLevel& level : stack.levels) empty_call_level(level);
  std::string().swap(stack.sub_program_directory);
  std::string().swap(stack.composed_path);
}
