// The rewrite of the controller file's MEMORY lines: the new text is made in
// memory from the file's raw lines, written to "<name>.new" with every write
// checked, and swapped in with the old file kept as "<name>.bak". Stateless
// apart from the controller file time it records on success.
#include "nc/config/offset_memory_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/messages.h"
#include "host/settings_values.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/offset_memory.h"
#include "platform/file_open.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// The reader sees at most this much of a line; the rewrite judges a line by
// the same start.
constexpr size_t kReaderLineLimit = 1023;
constexpr size_t kReadBlockSize = 64 * 1024;
constexpr int kWrittenFlagCount = kMaxOffsetNumber + 1;  // covers the 201 work entries too

// Messages of a failed rewrite.
constexpr const char* kFileNotFoundCaption = "The CTL-file is not found.";
constexpr const char* kWriteProtectText = "Write protect";
constexpr const char* kMemoryOverText = "Memory over!";
constexpr const char* kMemoryOverCaption = "Data size error";

// One line of the file as it stands: its bytes and its line end ("\n",
// "\r\n", "\r", or "" for a last line without one).
struct RawLine {
  std::string_view text;
  std::string_view end;
};

std::vector<RawLine> split_raw_lines(std::string_view content) {
  std::vector<RawLine> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t index = start;
    while (index < content.size() && content[index] != '\n' && content[index] != '\r') index++;
    size_t end_length = 0;
    if (index < content.size()) {
      bool crlf = content[index] == '\r' && index + 1 < content.size() && content[index + 1] == '\n';
      end_length = crlf ? 2 : 1;
    }
    lines.push_back({content.substr(start, index - start), content.substr(index, end_length)});
    start = index + end_length;
  }
  return lines;
}

std::string_view first_line_end(const std::vector<RawLine>& lines) {
  for (const RawLine& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

// Gives the text a line end before more lines are appended to it.
void end_last_line(std::string& out, std::string_view line_end) {
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += line_end;
}

// The MEMORY target of a line, judged as the reader would see the line.
bool memory_target_of(std::string_view text, MemoryLineTarget* target) {
  std::string line(text.substr(0, kReaderLineLimit));
  const char* start = line.c_str();
  if (!starts_with_case_free(start, "MEMORY")) return false;
  return parse_memory_line_target(start, value_start(start, 6), target) == 1;
}

// "%f" of `value`; throws bad_alloc when the text cannot be made, so that no
// half-made line is ever written.
std::string fixed_six(double value) {
  std::string text = format_double(value, 6);
  if (text.empty()) throw std::bad_alloc();
  return text;
}

// "%02d" of a number 0 to 999.
std::string two_digit_number(int32_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

void append_offset_values(std::string& out, const double values[kAxisCount]) {
  out += '(';
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (axis > 0) out += ',';
    std::string text = fixed_six(values[axis]);
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    out += text;
  }
  out += ')';
}

// Appends the line of tool offset `number` ('D' or 'H' by `letter`) and
// returns true, or returns false when the entry is empty.
bool append_tool_offset_line(std::string& out, char letter, int32_t number, std::string_view line_end) {
  const ToolOffsetMemory& memory = g_tool_offset_memory;
  float value = letter == 'D' ? memory.d[number] : memory.h[number];
  float wear = letter == 'D' ? memory.d_wear[number] : memory.h_wear[number];
  bool with_wear = g_controller_settings.offset_memory_type != kOffsetMemoryTypeA;
  bool empty = with_wear ? (value == 0.0f && wear == 0.0f) : value == 0.0f;
  if (empty) return false;
  out += "MEMORY ";
  out += letter;
  out += two_digit_number(number);
  out += "= ";
  out += fixed_six(value);
  if (with_wear) {
    out += ',';
    out += fixed_six(wear);
  }
  out += line_end;
  return true;
}

bool all_zero(const double values[kAxisCount]) {
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (values[axis] != 0.0) return false;
  }
  return true;
}

// Appends "<head><value list>" for work offset `entry`, unless its values are
// all 0.
void append_work_offset_line(std::string& out, const std::string& head, int32_t entry, std::string_view line_end) {
  const double* values = g_work_offset_table.entries[entry];
  if (all_zero(values)) return;
  out += head;
  append_offset_values(out, values);
  out += line_end;
}

std::string work_offset_head(MemorySubKey sub_key, int32_t number) {
  switch (sub_key) {
    case kMemoryCommonOffset: return "MEMORY EXOFS= ";
    case kMemoryG5Offset: return "MEMORY G5" + std::to_string(number) + "= ";
    default: return "MEMORY WK" + std::to_string(number) + "= ";
  }
}

// The head of an appended work offset entry.
std::string appended_work_offset_head(int32_t entry) {
  if (entry == 0) return work_offset_head(kMemoryCommonOffset, 0);
  bool g5_form = entry <= 6 && g_controller_settings.product_code == kProductFanucLike;
  if (g5_form) return work_offset_head(kMemoryG5Offset, entry + 3);
  return work_offset_head(kMemoryWorkOffset, entry);
}

std::string rewrite_tool_lines(const std::vector<RawLine>& lines, MemorySubKey sub_key) {
  char letter = sub_key == kMemoryD ? 'D' : 'H';
  std::string_view line_end = first_line_end(lines);
  std::vector<bool> written(kWrittenFlagCount, false);
  std::string out;
  for (const RawLine& line : lines) {
    MemoryLineTarget target;
    if (memory_target_of(line.text, &target) && target.sub_key == sub_key) {
      append_tool_offset_line(out, letter, target.entry, line.end.empty() ? line_end : line.end);
      written[target.entry] = true;
      continue;
    }
    out += line.text;
    out += line.end;
  }
  for (int32_t number = 1; number <= kMaxOffsetNumber; number++) {
    if (written[number]) continue;
    std::string entry_line;
    if (!append_tool_offset_line(entry_line, letter, number, line_end)) continue;
    end_last_line(out, line_end);
    out += entry_line;
  }
  return out;
}

bool is_work_offset_target(const MemoryLineTarget& target) {
  return target.sub_key == kMemoryCommonOffset || target.sub_key == kMemoryWorkOffset ||
         target.sub_key == kMemoryG5Offset;
}

std::string rewrite_work_lines(const std::vector<RawLine>& lines) {
  std::string_view line_end = first_line_end(lines);
  std::vector<bool> written(kWrittenFlagCount, false);
  std::string out;
  for (const RawLine& line : lines) {
    MemoryLineTarget target;
    if (memory_target_of(line.text, &target) && is_work_offset_target(target)) {
      append_work_offset_line(out, work_offset_head(target.sub_key, target.number), target.entry,
                              line.end.empty() ? line_end : line.end);
      written[target.entry] = true;
      continue;
    }
    out += line.text;
    out += line.end;
  }
  for (int32_t entry = 0; entry <= kMaxWorkOffsetEntry; entry++) {
    if (written[entry] || all_zero(g_work_offset_table.entries[entry])) continue;
    end_last_line(out, line_end);
    append_work_offset_line(out, appended_work_offset_head(entry), entry, line_end);
  }
  return out;
}

// The file the controller name stands for; a link is followed to its file,
// so that the link keeps pointing at the rewritten file.
int resolve_controller_path(std::string* path) {
  std::string resolved;
  if (resolve_file_path(g_file_names.controller_definition, &resolved, nullptr) != 1) {
    return kOffsetRewriteUnreadable;
  }
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(resolved, error))) {
    fs::path real = fs::canonical(resolved, error);
    if (error) return kOffsetRewriteUnreadable;
    resolved = real.string();
  }
  *path = std::move(resolved);
  return 1;
}

int read_file_bytes(const std::string& path, std::string* content) {
  std::FILE* file = open_file(path.c_str(), "rb");
  if (!file) return kOffsetRewriteUnreadable;
  std::vector<char> block(kReadBlockSize);
  size_t count = 0;
  while ((count = std::fread(block.data(), 1, block.size(), file)) > 0) content->append(block.data(), count);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? kOffsetRewriteUnreadable : 1;
}

bool write_all(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t count = write(fd, content.data() + done, content.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Writes `content` as the new file, a fresh file (never through a link) with
// the old file's permissions and, where allowed, its owner. Nothing of it is
// left behind on failure.
int write_new_file(const std::string& new_path, const std::string& content, const struct stat& original) {
  struct stat existing;
  if (lstat(new_path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode) || unlink(new_path.c_str()) != 0) return kOffsetRewriteNewFileFailed;
  }
  int fd = open(new_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kOffsetRewriteNewFileFailed;
  if (fchown(fd, original.st_uid, original.st_gid) != 0) {
    // Only the owner's and group's bits matter then.
  }
  bool written = fchmod(fd, original.st_mode & 07777) == 0;
  written = written && write_all(fd, content);
  written = written && fsync(fd) == 0;
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(new_path.c_str());
    return kOffsetRewriteWriteFailed;
  }
  return 1;
}

// Keeps the old file as the backup and puts the new file in its place. The
// backup is made as a second name of the old file where the file system
// allows, so that the controller file exists at every moment; else the old
// file is renamed, and renamed back when the new one cannot take its place.
int swap_in_new_file(const std::string& path, const std::string& new_path, const std::string& backup_path) {
  struct stat existing;
  if (lstat(backup_path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode) || unlink(backup_path.c_str()) != 0) return kOffsetRewriteReplaceFailed;
  }
  bool linked = link(path.c_str(), backup_path.c_str()) == 0;
  if (!linked && std::rename(path.c_str(), backup_path.c_str()) != 0) return kOffsetRewriteReplaceFailed;
  if (std::rename(new_path.c_str(), path.c_str()) != 0) {
    if (!linked) std::rename(backup_path.c_str(), path.c_str());
    return kOffsetRewriteReplaceFailed;
  }
  return 1;
}

int replace_file_content(const std::string& path, const std::string& content) {
  struct stat original;
  if (stat(path.c_str(), &original) != 0) return kOffsetRewriteUnreadable;
  std::string new_path = path + ".new";
  int code = write_new_file(new_path, content, original);
  if (code != 1) return code;
  code = swap_in_new_file(path, new_path, path + ".bak");
  if (code != 1) unlink(new_path.c_str());
  return code;
}

void report_rewrite_failure(int code, const std::string& path) {
  switch (code) {
    case kOffsetRewriteUnreadable: show_message(path.c_str(), kFileNotFoundCaption); break;
    case kOffsetRewriteNoMemory: show_message(kMemoryOverText, kMemoryOverCaption); break;
    default: show_message(kWriteProtectText, path.c_str()); break;
  }
}

// Rewrites the lines of `sub_key` (D, H, or any work offset form for the
// common offset) and leaves the name it worked on in *path.
int rewrite_offset_lines(MemorySubKey sub_key, std::string* path) {
  *path = g_file_names.controller_definition;
  int code = resolve_controller_path(path);
  if (code != 1) return code;
  std::string content;
  code = read_file_bytes(*path, &content);
  if (code != 1) return code;
  std::vector<RawLine> lines = split_raw_lines(content);
  std::string rewritten =
      sub_key == kMemoryCommonOffset ? rewrite_work_lines(lines) : rewrite_tool_lines(lines, sub_key);
  code = replace_file_content(*path, rewritten);
  if (code != 1) return code;
  record_controller_file_time();
  return 1;
}

int run_rewrite(MemorySubKey sub_key) {
  std::string path;
  int code = kOffsetRewriteNoMemory;
  try {
    code = rewrite_offset_lines(sub_key, &path);
  } catch (const std::bad_alloc&) {
    code = kOffsetRewriteNoMemory;
  }
  if (code < 0) report_rewrite_failure(code, path);
  return code;
}

}  // namespace

int rewrite_tool_offset_memory(int kind) {
  if (kind != 0 && kind != 1) return 0;
  return run_rewrite(kind == 0 ? kMemoryD : kMemoryH);
}

int rewrite_work_offset_memory() { return run_rewrite(kMemoryCommonOffset); }

std::string format_offset_values(const double values[kAxisCount]) {
  try {
    std::string out;
    append_offset_values(out, values);
    return out;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

int write_offset_values(std::FILE* stream, const double values[kAxisCount]) {
  if (!stream) return -1;
  try {
    std::string text;
    append_offset_values(text, values);
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}
