// Building the in-memory NC program and its sub-program index, and finding
// programs in it. This file owns `g_loaded_program_stamp`, the note of what
// the index was built from.
#include "nc/nc_memory_programs.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "host/nc_file_progress.h"
#include "host/reader_plugin.h"
#include "host/settings_values.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_line_marks.h"
#include "nc/nc_line_chunks.h"
#include "nc/nc_run_status.h"
#include "nc/nc_text_replacement.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace {

// What the index in `g_nc_program_index` was built from.
struct LoadedProgramStamp {
  std::string path;
  int64_t size = -1;
  uint8_t block_skip[10] = {};
  uint8_t any_block_skip = 0;
};

LoadedProgramStamp g_loaded_program_stamp;

// How a block ends its program, as the block scanner would take it.
enum BlockEnding { kBlockGoesOn, kBlockEndsMainProgram, kBlockReturns };

// States of the index build.
enum IndexState { kInMainProgram, kBetweenPrograms, kInSubProgram };

// The index under construction; swapped into `g_nc_program_index` when done.
struct IndexBuild {
  std::vector<char> text;
  std::vector<int32_t> o_numbers, start_offsets, start_lines, byte_lengths;
  int32_t count = 0;
  int64_t main_byte_total = 0;
  int32_t main_block_total = 0;  // the main program's lines (pieces of long lines count)
  IndexState state = kInMainProgram;
  // The program being read.
  int32_t o_number = 0;
  int64_t byte_length = 0;
  int32_t start_offset = 0;
  int32_t start_line = 0;  // 1-based line of its O line
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_case_free(const char* text, const char* word) {
  for (; *word; text++, word++) {
    char c = *text;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != *word) return false;
  }
  return true;
}

// The first letter, '(', ';' or line end at or after `i`.
int32_t next_word_start(const char* line, int32_t i, bool semicolon_stops) {
  while (line[i] && line[i] != '\n' && line[i] != '(' && !is_letter(line[i]) &&
         !(semicolon_stops && line[i] == ';'))
    i++;
  return i;
}

// True with the number in *number when the line's first word, after a
// sequence number, is O followed by a number.
bool begins_sub_program(const char* line, int32_t* number) {
  int32_t i = next_word_start(line, 0, true);
  if (line[i] == 'N' || line[i] == 'n') i = next_word_start(line, i + 1, false);
  if (line[i] != 'O') return false;
  int consumed = 0;
  *number = parse_int_prefix(line + i + 1, &consumed);
  return consumed > 0;
}

// Walks the block's words as the scanner meets them and reports the first
// that ends the program or returns from it.
BlockEnding find_block_ending(const char* line) {
  const ControllerSettings& settings = g_controller_settings;
  const bool osp = settings.product_code == kProductOsp;
  const bool heidenhain = settings.product_code == kProductHeidenhain;
  const bool semicolon_comments = heidenhain || settings.siemens_dialect;
  int32_t i = 0;
  while (line[i] && line[i] != '\n') {
    const char c = line[i];
    if (c == '(') {
      const char* close = std::strchr(line + i, ')');
      if (!close) break;
      i = static_cast<int32_t>(close - line) + 1;
      continue;
    }
    if (c == ';' && semicolon_comments) break;
    if (osp && starts_case_free(line + i, "CALL")) break;  // the rest names a program
    if (osp && starts_case_free(line + i, "RTS")) return kBlockReturns;
    if (c == 'M' && is_digit(line[i + 1])) {
      int consumed = 0;
      const int32_t code = parse_int_prefix(line + i + 1, &consumed);
      if (code == 2 || code == 30) return kBlockEndsMainProgram;
      if (code == 99 && !heidenhain) return kBlockReturns;
      i += 1 + consumed;
      continue;
    }
    i++;
  }
  return kBlockGoesOn;
}

void close_sub_program(IndexBuild& build) {
  build.state = kBetweenPrograms;
  if (build.count >= kProgramIndexCapacity) return;  // the index is full: not indexed
  const int32_t entry = build.count++;
  build.o_numbers[entry] = build.o_number;
  build.start_offsets[entry] = build.start_offset;
  build.start_lines[entry] = build.start_line - 1;
  build.byte_lengths[entry] = static_cast<int32_t>(build.byte_length);
}

// Takes one chunk of the file (its `raw_length` characters in `line`, a
// buffer of kNcLineBufferSize bytes). Returns 1, or -3 when the text would
// outgrow 32-bit offsets.
int index_line(IndexBuild& build, char* line, int32_t raw_length, int32_t line_number) {
  if (build.count == 0 && build.state == kInMainProgram) {
    build.main_byte_total += raw_length;
    if (build.main_block_total < INT32_MAX) build.main_block_total++;
  }
  int32_t length = raw_length;
  apply_nc_text_replacements(&length, line, kNcLineBufferSize);
  const int32_t text_length = (length > 0 && line[length - 1] == '\n') ? length - 1 : length;
  const int64_t offset = static_cast<int64_t>(build.text.size());
  const int64_t stored_length = static_cast<int64_t>(text_length) + 1;
  if (offset + stored_length > INT32_MAX) return -3;
  build.text.insert(build.text.end(), line, line + text_length);
  build.text.push_back('\0');

  const bool skipped = g_controller_settings.any_block_skip && is_block_skipped(line);
  int32_t number = 0;
  if (!skipped && build.state != kInMainProgram && begins_sub_program(line, &number)) {
    build.state = kInSubProgram;
    build.o_number = number;
    build.byte_length = stored_length;
    build.start_offset = static_cast<int32_t>(offset);
    build.start_line = line_number;
    return 1;
  }
  build.byte_length += stored_length;
  if (skipped) return 1;
  const BlockEnding ending = find_block_ending(line);
  if (ending == kBlockReturns && build.state == kInSubProgram) {
    close_sub_program(build);
  } else if (ending == kBlockEndsMainProgram) {
    build.state = kBetweenPrograms;
  }
  return 1;
}

// Reads the whole file into `build`. Returns 1, -1 on a read error, -3 when
// too large; memory failures throw std::bad_alloc.
int index_file(LineReader& reader, IndexBuild& build) {
  char line[kNcLineBufferSize];
  int32_t carried = -1;
  int32_t line_number = 0;
  for (;;) {
    const int got = read_nc_line_chunk(reader, &carried, line);
    if (got < 0) break;
    if (line_number < INT32_MAX) line_number++;
    if (index_line(build, line, got, line_number) < 0) return -3;
  }
  if (line_reader_failed(reader)) return -1;
  build.text.push_back('\0');  // the buffer always ends in a NUL, even when empty
  return 1;
}

void empty_program_index() {
  NcProgramIndex& index = g_nc_program_index;
  std::vector<char>().swap(index.text);
  index.sub_program_count = 0;
  index.main_byte_total = 0;
  index.file_time = 0;
  set_nc_memory_block_total(0);
  g_loaded_program_stamp.path.clear();
  g_loaded_program_stamp.size = -1;
}

bool index_is_up_to_date(const std::string& path, int64_t time, int64_t size) {
  const NcProgramIndex& index = g_nc_program_index;
  const LoadedProgramStamp& stamp = g_loaded_program_stamp;
  return index.file_time != 0 && index.file_time == time && stamp.size == size && stamp.path == path &&
         stamp.any_block_skip == g_controller_settings.any_block_skip &&
         std::memcmp(stamp.block_skip, g_controller_settings.optional_block_skip, sizeof stamp.block_skip) == 0 &&
         nc_program_index_allocated();
}

int build_program_index(const std::string& path, int64_t time, int64_t size) {
  IndexBuild build;
  LineReader reader;
  build.text.reserve(static_cast<size_t>(size) + 1);
  build.o_numbers.assign(kProgramIndexCapacity, 0);
  build.start_offsets.assign(kProgramIndexCapacity, 0);
  build.start_lines.assign(kProgramIndexCapacity, 0);
  build.byte_lengths.assign(kProgramIndexCapacity, 0);
  g_nc_input_stack.sub_program_directory = path_drive_and_dir(path);
  if (open_line_reader(reader, path) < 0) return -1;
  const int result = index_file(reader, build);
  close_line_reader(reader);
  if (result < 0) return result;
  if (build.main_byte_total > INT32_MAX) return -3;

  NcProgramIndex& index = g_nc_program_index;
  index.text.swap(build.text);
  index.o_numbers.swap(build.o_numbers);
  index.start_offsets.swap(build.start_offsets);
  index.start_lines.swap(build.start_lines);
  index.byte_lengths.swap(build.byte_lengths);
  index.sub_program_count = build.count;
  index.main_byte_total = static_cast<int32_t>(build.main_byte_total);
  index.file_time = time;
  set_nc_memory_block_total(build.main_block_total);
  g_loaded_program_stamp.path = path;
  g_loaded_program_stamp.size = size;
  std::memcpy(g_loaded_program_stamp.block_skip, g_controller_settings.optional_block_skip,
              sizeof g_loaded_program_stamp.block_skip);
  g_loaded_program_stamp.any_block_skip = g_controller_settings.any_block_skip;
  return 1;
}

}  // namespace

int load_nc_program_text() {
  if (active_reader_plugin_index() != kBuiltInNcReading) return 0;
  const std::string& path = g_file_names.nc_program;
  std::string real_path;
  if (resolve_file_path(path, &real_path, nullptr) != 1) {
    empty_program_index();
    return -1;
  }
  std::error_code error;
  const auto write_time = std::filesystem::last_write_time(real_path, error);
  if (error) {
    empty_program_index();
    return -1;
  }
  const uintmax_t file_size = std::filesystem::file_size(real_path, error);
  if (error) {
    empty_program_index();
    return -1;
  }
  if (file_size > static_cast<uintmax_t>(INT32_MAX)) {
    empty_program_index();
    return -3;
  }
  int64_t time = static_cast<int64_t>(write_time.time_since_epoch().count());
  if (time == 0) time = 1;  // 0 means "rebuild"
  const int64_t size = static_cast<int64_t>(file_size);
  try {
    if (index_is_up_to_date(path, time, size)) return 0;
    empty_program_index();
    const int result = build_program_index(path, time, size);
    if (result < 0) empty_program_index();
    return result;
  } catch (const std::bad_alloc&) {
    empty_program_index();
    return -2;
  }
}

int32_t find_subprogram_by_number(int32_t number) {
  const NcProgramIndex& index = g_nc_program_index;
  int32_t count = index.sub_program_count;
  if (count > static_cast<int32_t>(index.o_numbers.size())) count = static_cast<int32_t>(index.o_numbers.size());
  for (int32_t i = 0; i < count; i++)
    if (index.o_numbers[i] == number) return i;
  return -1;
}
