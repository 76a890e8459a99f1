// Pushing and popping sub-program levels of `g_nc_input_stack`: the only
// code that changes the call depth during a pass (the line reader pops ended
// levels through end_nc_subprogram_level).
#include "nc/nc_subprogram_calls.h"

#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/editor_link.h"
#include "host/progress.h"
#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_line_chunks.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_run_status.h"
#include "platform/paths.h"

namespace {

constexpr int32_t kMaxProgramNameLength = kProgramNameSize - 1;

// "O" and the number, with at least `digits` digits ("O0012" for 12 and 4).
std::string program_name_of_number(int32_t number, int digits) {
  // `to_chars` writes no NUL, so the length comes from its end pointer; 16 bytes hold any
  // `int32_t`, sign included.
  char digits_text[16];
  const auto end = std::to_chars(digits_text, digits_text + sizeof digits_text, number).ptr;
  std::string name = "O";
  const int written = static_cast<int>(end - digits_text);
  if (written < digits) name.append(static_cast<size_t>(digits - written), '0');
  name.append(digits_text, end);
  return name;
}

void set_level_name(NcInputLevel& level, std::string_view name) {
  // A longer name is cut to fit, which keeps the last byte for the NUL.
  const size_t length = name.size() < static_cast<size_t>(kMaxProgramNameLength) ? name.size() : kMaxProgramNameLength;
  std::memcpy(level.program_name, name.data(), length);
  level.program_name[length] = '\0';
}

// Puts the slot of the 1-based `depth` back to its empty state, closing its file first.
// `call_depth` is left to the caller, so a push can clear the slot above the current level before
// it knows whether it will succeed.
void clear_level(int32_t depth) {
  NcInputLevel& level = g_nc_input_stack.levels[depth - 1];
  close_line_reader(level.file);
  reset_nc_source_chunk(depth);
  level.in_memory = 0;
  level.line_counter = 0;
  level.program_name[0] = '\0';
  level.program_index = 0;
  level.read_position = 0;
  level.calls_left = 0;
}

bool may_push() {
  // A push fills `levels[call_depth]`, so the depth must still be below the size of the array.
  const int32_t depth = g_nc_input_stack.call_depth;
  return depth >= 0 && depth < kMaxCallDepth;
}

// The bytes of program `program` of the in-memory index, what its lines add
// to the sub progress; 0 for an index out of range.
int64_t memory_program_byte_length(int32_t program) {
  const std::vector<int32_t>& lengths = g_nc_program_index.byte_lengths;
  if (program < 0 || static_cast<size_t>(program) >= lengths.size()) return 0;
  return lengths[program];
}

// Starts the next pass of the current level when it has one left. Returns
// true when it did.
bool start_next_pass(int32_t depth) {
  NcInputStack& stack = g_nc_input_stack;
  NcInputLevel& level = stack.levels[depth - 1];
  const std::vector<int32_t>& start_lines = g_nc_program_index.start_lines;
  // `calls_left` counts the passes after the running one. Levels that read a file are turned away
  // here, so their callers go on to remove them.
  if (!level.in_memory || level.calls_left <= 0) return false;
  // The index is tested again before use; when it no longer fits the table, the level counts as
  // finished and is popped.
  if (level.program_index < 0 || static_cast<size_t>(level.program_index) >= start_lines.size()) return false;
  const int32_t start_line = start_lines[level.program_index];
  level.calls_left--;
  level.read_position = 0;
  level.line_counter = start_line;
  stack.sub_program_line_shown = start_line;
  stack.sub_program_base_line = start_line;
  stack.report_sub_program_base_line = start_line;
  begin_memory_sub_progress(memory_program_byte_length(level.program_index));
  return true;
}

bool run_follows_editor() {
  return g_simulation_run_state.run_mode > kRunModeIdle && g_editor_link.linked && g_editor_link.follows_jumps;
}

}  // namespace

int push_nc_memory_subprogram(int32_t o_number, int32_t call_count) {
  if (!g_controller_settings.memory_run || !may_push() || o_number < 0 || call_count < 1) return 0;
  const int32_t program = find_subprogram_by_number(o_number);
  if (program < 0) return 0;
  NcInputStack& stack = g_nc_input_stack;
  const int32_t depth = stack.call_depth + 1;
  // Clearing comes before the fields are filled because it would wipe them, and it closes a file
  // the slot may still hold.
  clear_level(depth);
  NcInputLevel& level = stack.levels[depth - 1];
  const int32_t start_line = g_nc_program_index.start_lines[program];
  try {
    // 999 becomes "O0999" and 1000 becomes "O1000".
    set_level_name(level, program_name_of_number(o_number, o_number <= 999 ? 4 : 0));
  } catch (const std::bad_alloc&) {
    level.program_name[0] = '\0';  // the call still works without its name
  }
  level.in_memory = 1;
  level.line_counter = start_line;
  level.program_index = program;
  level.read_position = 0;
  // The push itself starts the first pass: a count of 3 leaves 2 to be started when the level ends
  // or returns.
  level.calls_left = call_count - 1;
  stack.sub_program_base_line = start_line;
  stack.report_sub_program_base_line = start_line;
  // The depth goes up last, once the level it makes current is filled in.
  stack.call_depth = depth;
  begin_memory_sub_progress(memory_program_byte_length(program));
  return 1;
}

int push_nc_file_subprogram(std::string_view name) {
  if (!may_push() || name.empty() || name.size() > static_cast<size_t>(kMaxProgramNameLength)) return 0;
  // The level keeps its name NUL-terminated, so a NUL inside would cut it short.
  if (name.find('\0') != std::string_view::npos) return 0;
  NcInputStack& stack = g_nc_input_stack;
  const int32_t depth = stack.call_depth + 1;
  try {
    // The path is composed before the slot is cleared, so running out of memory here leaves the
    // levels as they were.
    stack.composed_path = join_dir_and_file_name(stack.sub_program_directory, name);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (stack.composed_path.empty()) return -1;
  clear_level(depth);
  NcInputLevel& level = stack.levels[depth - 1];
  // On failure the depth has not been raised yet, so the calling level stays current; only the
  // unused slot and `composed_path` have changed.
  if (open_line_reader(level.file, stack.composed_path) < 0) return 0;
  set_level_name(level, name);
  level.in_memory = 0;
  level.line_counter = 0;
  stack.sub_program_base_line = 0;
  stack.report_sub_program_base_line = 0;
  stack.call_depth = depth;
  begin_sub_progress(stack.composed_path.c_str());
  return 1;
}

int push_nc_numbered_file_subprogram(int32_t number) {
  if (!may_push() || number < 0) return 0;
  try {
    const int pushed = push_nc_file_subprogram(program_name_of_number(number, 0));
    // Any result but 0 is final, including -1 for lack of memory. Number 12 tries "O12" and then
    // "O0012"; from 1000 on the padded name would be the same, so a second try is pointless.
    if (pushed != 0 || number >= 1000) return pushed;
    return push_nc_file_subprogram(program_name_of_number(number, 4));
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int pop_nc_subprogram(int32_t jump_editor) {
  NcInputStack& stack = g_nc_input_stack;
  const int32_t depth = stack.call_depth;
  if (depth <= 0 || depth > kMaxCallDepth) return 0;
  // With passes left, a return restarts the sub-program, and the caller's line is neither shown
  // nor jumped to yet.
  if (start_next_pass(depth)) return 1;
  const int32_t now = depth - 1;
  const bool main_program = now == 0;
  // `levels` is 0-based and `now` is a depth: returning from depth 2 gives `now` 1 and reads
  // `levels[0]`, while returning from depth 1 reads the main program's counter.
  const int32_t shown = main_program ? g_nc_run_status.line_counter.load() : stack.levels[now - 1].line_counter.load();
  stack.sub_program_line_shown = shown;
  // When the level returned to reads its own file, the editor stays where it is, though the shown
  // line has been updated.
  if (jump_editor && run_follows_editor() && (main_program || stack.levels[now - 1].in_memory))
    jump_editor_to_line(g_editor_link.editor_kind, shown, 0);
  clear_level(depth);
  stack.call_depth = now;
  if (main_program) end_sub_progress();
  return 1;
}

// Differs from `pop_nc_subprogram` in that removing a level here neither updates the shown line
// nor moves the editor.
int end_nc_subprogram_level() {
  NcInputStack& stack = g_nc_input_stack;
  const int32_t depth = stack.call_depth;
  if (depth <= 0 || depth > kMaxCallDepth) return 0;
  if (start_next_pass(depth)) return 1;
  clear_level(depth);
  stack.call_depth = depth - 1;
  if (depth == 1) end_sub_progress();
  return 1;
}

void empty_nc_input_stack() {
  NcInputStack& stack = g_nc_input_stack;
  // Every slot is cleared, not just those up to `call_depth`, so nothing remains above the current
  // level either.
  for (int32_t depth = 1; depth <= kMaxCallDepth; depth++) clear_level(depth);
  stack.call_depth = 0;
  stack.sub_program_line_shown = 0;
  stack.sub_program_base_line = 0;
  stack.report_sub_program_base_line = 0;
}

std::string_view bracketed_program_name(std::string_view text) {
  if (text.empty() || text[0] != '<') return {};
  const size_t close = text.find('>', 1);
  if (close == std::string_view::npos) return {};
  // The result is a view into `text` and lives no longer than it. "<AB>L2" has its '>' at 3 and
  // gives the 2 characters "AB"; "<>" gives an empty view, as a missing '>' does.
  return text.substr(1, close - 1);
}

std::string_view rest_of_line_program_name(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) start++;
  size_t end = start;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != '\0') end++;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
  // Blanks inside the name stay: "  PART 1 \r\n" gives "PART 1". The result points into `text`.
  return text.substr(start, end - start);
}
