// Reading NC lines from the four kinds of source, and opening and closing the
// main source. Works on `g_nc_input_stack`, `g_nc_program_index` and
// `g_nc_run_status`; holds no state of its own.
#include "nc/nc_program_source.h"

#include <cstring>

#include "host/editor_link.h"
#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_character_check.h"
#include "nc/nc_line_marks.h"
#include "nc/nc_line_chunks.h"
#include "nc/nc_run_status.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_text_replacement.h"
#include "platform/paths.h"

namespace {

bool run_is_active() { return g_simulation_run_state.run_mode > kRunModeIdle; }

// The block counter stands still while the compensation state is non-zero, although the line
// counters go on.
void count_block() {
  if (g_nc_modal_state.compensation_state == 0) g_nc_run_status.block_counter++;
}

// The plug-in counterpart of read_text_line: no text reaches the line buffer, so replacements,
// character check and block skip do not apply.
int read_plugin_record() {
  NcRunStatus& status = g_nc_run_status;
  if (!fetch_nc_plugin_path_record()) {
    mark_nc_program_end();
    return 0;
  }
  if (reader_plugin_has_total_block()) add_progress(1);
  const int32_t line_number = g_nc_plugin_path_record.line_number;
  // A line number of 0 means that the record has none. A record numbered 120 sets the counter to
  // 120, and a following record with 0 makes it 121.
  if (line_number != 0) {
    status.line_counter = line_number;
  } else {
    status.line_counter++;
  }
  // Copied from the line counter rather than incremented, so it catches up in one step once the
  // compensation state is 0 again.
  if (g_nc_modal_state.compensation_state == 0) status.block_counter = status.line_counter.load();
  return 1;
}

// Returns the line's length, or -1 at the end of the main file.
int read_main_file_line(char* line) {
  NcRunStatus& status = g_nc_run_status;
  const int length = read_nc_source_chunk(kNcMainSource, line);
  // The end is tested before anything is counted, so the failed read at the end of the file leaves
  // the counters and the progress alone.
  if (length < 0) return -1;
  status.line_counter++;
  count_block();
  if (run_is_active() && g_editor_link.linked) move_editor_line(g_editor_link.editor_kind, status.line_counter);
  add_nc_main_line_progress(length);
  return length;
}

// Returns the line's length, or -1 when the file has ended.
int read_sub_program_file_line(int32_t depth, char* line) {
  // `depth` is 1 or more here and its level record sits one lower: depth 1 uses levels[0].
  const int length = read_nc_source_chunk(depth, line);
  if (length < 0) return -1;
  g_nc_input_stack.levels[depth - 1].line_counter++;
  count_block();
  // Only the outermost sub-program moves this progress; lines of nested calls are counted but add
  // nothing to it.
  if (depth == 1) add_sub_progress(length);
  return length;
}

// Returns the line's length, or -1 when the program's bytes are used up.
int read_memory_line(int32_t depth, char* line) {
  NcInputStack& stack = g_nc_input_stack;
  NcInputLevel& level = stack.levels[depth - 1];
  const NcProgramIndex& index = g_nc_program_index;
  const int32_t program = level.program_index;
  // A program index or read position out of range is treated as the end of the program, so the
  // caller pops the level instead of reading outside the stored text.
  if (program < 0 || program >= index.sub_program_count ||
      static_cast<size_t>(program) >= index.byte_lengths.size() || level.read_position < 0 ||
      level.read_position >= index.byte_lengths[program])
    return -1;
  const int64_t offset = static_cast<int64_t>(index.start_offsets[program]) + level.read_position;
  if (offset < 0 || offset >= static_cast<int64_t>(index.text.size())) return -1;
  const char* text = index.text.data() + offset;
  const size_t available = index.text.size() - static_cast<size_t>(offset);
  // Stored lines end in a zero byte; the search is bounded by what is left of the text in case the
  // last one has none.
  const size_t stored = strnlen(text, available);
  // The copy is limited to kMaxNcLineText characters, which leaves room for the line feed and the
  // terminator added below.
  const size_t copied = stored < static_cast<size_t>(kMaxNcLineText) ? stored : kMaxNcLineText;
  std::memcpy(line, text, copied);
  line[copied] = '\n';
  line[copied + 1] = '\0';
  const int length = static_cast<int>(copied) + 1;

  level.line_counter++;
  stack.sub_program_line_shown = level.line_counter.load();
  count_block();
  if (run_is_active() && g_editor_link.linked && g_editor_link.follows_jumps) {
    // Position 0 marks the first line of the program, where the editor has to jump; later lines
    // only move it on. This must therefore run before the position is advanced below.
    if (level.read_position == 0) {
      jump_editor_to_line(g_editor_link.editor_kind, level.line_counter, 0);
    } else {
      move_editor_line(g_editor_link.editor_kind, level.line_counter);
    }
  }
  // Advances by the stored length plus its zero byte, not by the copied length, so that the next
  // read starts on a line boundary. For "G0X1" the position grows by 5.
  level.read_position += static_cast<int32_t>(stored) + 1;
  if (depth == 1) add_sub_progress(length);
  return length;
}

// Reads one line of the current text source into the line buffer. Returns 1
// with the line there, 0 when the source ended.
int read_text_line(bool* from_memory) {
  NcRunStatus& status = g_nc_run_status;
  const int32_t depth = g_nc_input_stack.call_depth;
  *from_memory = false;
  int length;
  // A depth outside 1 to kMaxCallDepth falls back to the main file, which keeps the index into the
  // levels valid.
  if (depth <= 0 || depth > kMaxCallDepth) {
    length = read_main_file_line(status.line);
    if (length < 0) {
      mark_nc_program_end();
      return 0;
    }
  } else if (g_nc_input_stack.levels[depth - 1].in_memory) {
    *from_memory = true;
    length = read_memory_line(depth, status.line);
  } else {
    length = read_sub_program_file_line(depth, status.line);
  }
  // Only the level is popped and the program end is not marked, so the 0 returned here means that
  // the caller's lines follow at the next call.
  if (length < 0) {
    end_nc_subprogram_level();
    return 0;
  }
  status.line_length = length;
  return 1;
}

// The line ends in exactly one line feed: trailing carriage returns and line
// feeds become one line feed.
void normalise_line_end() {
  NcRunStatus& status = g_nc_run_status;
  // The text is measured afresh, as replacements may have changed it. "G1" with two CR LF pairs
  // becomes "G1" and one line feed, length 3; an empty line becomes a single line feed, length 1.
  int32_t length = static_cast<int32_t>(strnlen(status.line, kNcLineBufferSize - 1));
  while (length > 0 && (status.line[length - 1] == '\n' || status.line[length - 1] == '\r')) length--;
  if (length > kMaxNcLineText) length = kMaxNcLineText;
  status.line[length++] = '\n';
  status.line[length] = '\0';
  status.line_length = length;
}

bool skipped_line() {
  // The general switch is tested first, so the line is not examined when no block skip is on.
  return g_controller_settings.any_block_skip && is_block_skipped(g_nc_run_status.line);
}

}  // namespace

int open_nc_main_source() {
  if (active_reader_plugin_index() != kBuiltInNcReading) return 0;
  NcInputStack& stack = g_nc_input_stack;
  const std::string& path = g_file_names.nc_program;
  // Set before the file is opened, so it is in place even when opening fails and -1 is returned.
  stack.sub_program_directory = path_drive_and_dir(path);
  reset_nc_source_chunk(kNcMainSource);
  return open_line_reader(stack.main_file, path) < 0 ? -1 : 1;
}

void close_nc_program_source() {
  NcInputStack& stack = g_nc_input_stack;
  // Taken before the stack is emptied, because the depth is needed afterwards to decide whether
  // the sub-program progress has to end.
  const bool sub_program_open = stack.call_depth > 0;
  if (active_reader_plugin_index() != kBuiltInNcReading) {
    close_reader_plugin_source();
  } else {
    empty_nc_input_stack();
    close_line_reader(stack.main_file);
    reset_nc_source_chunk(kNcMainSource);
  }
  if (sub_program_open) end_sub_progress();
  stack.call_depth = 0;
}

int read_nc_line() {
  // The exchange reads and clears the flag in one step, so a held block is delivered again exactly
  // once. It comes before the choice of source and so holds for plug-in records too.
  if (g_simulation_run_state.block_held.exchange(0) != 0) return 1;
  if (active_reader_plugin_index() != kBuiltInNcReading) return read_plugin_record();
  NcRunStatus& status = g_nc_run_status;
  for (;;) {
    bool from_memory = false;
    if (!read_text_line(&from_memory)) return 0;
    // The first test spares a skipped line the replacements and the character check; the second,
    // further down, is needed because a replacement can put a skip mark at the start of the line.
    if (skipped_line()) continue;
    if (!from_memory) {
      int32_t length = status.line_length;
      apply_nc_text_replacements(&length, status.line, kNcLineBufferSize);
      status.line_length = length;
    }
    // This 0 looks like the end of a source to the caller, who can tell them apart by the recorded
    // NC error. The line end is put right first, so that the buffer still holds a complete line.
    if (g_controller_settings.code_check && check_nc_line_characters(status.line, nullptr)) {
      normalise_line_end();
      return 0;
    }
    if (skipped_line()) continue;
    normalise_line_end();
    return 1;
  }
}

int32_t current_call_level_line_number() {
  // Loaded once, so that the range test and the index use the same depth even if it changes in
  // between.
  int32_t depth = g_nc_input_stack.call_depth.load();
  if (depth <= 0 || depth > kMaxCallDepth) return g_nc_run_status.line_counter.load();
  return g_nc_input_stack.levels[depth - 1].line_counter.load();
}
