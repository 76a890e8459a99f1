// The settings file format: parsing into lines, the lookup of a key and the
// in-place write of one, and the safe save. Stateless; each ProfileFile is
// its caller's.
#include "app/profile_file.h"

#include <cstdio>
#include <new>

#include "app/file_bytes.h"
#include "app/text_encoding.h"
#include "platform/atomic_file.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_blank_or_line_end(char c) { return is_blank(c) || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank_or_line_end(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank_or_line_end(text.back())) text.remove_suffix(1);
  return text;
}

// The index of the first byte of `line` after blanks and line ends.
size_t content_start(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && is_blank_or_line_end(line[start])) ++start;
  return start;
}

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  return true;
}

// The section name of a "[name]" line, or false for any other line. Every
// lookup tests every line of the file, so a line whose first byte after the
// blanks is not '[' is turned away before anything is trimmed.
bool section_of_line(std::string_view line, std::string_view* name) {
  const size_t start = content_start(line);
  if (start == line.size() || line[start] != '[') return false;
  std::string_view text = trim(line.substr(start));
  size_t close = text.find(']');
  *name = trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

// The key of a "key=value" line, or false for any other line.
bool key_only_of_line(std::string_view line, std::string_view* key) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  *key = trim(line.substr(0, equals));
  return !key->empty();
}

// The key and the value of a "key=value" line, or false for any other line.
bool key_of_line(std::string_view line, std::string_view* key, std::string_view* value) {
  if (!key_only_of_line(line, key)) return false;
  *value = trim(line.substr(line.find('=') + 1));
  return true;
}

// The line end bytes at the end of `line` ("" when it has none).
std::string_view line_end_of(std::string_view line) {
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") return line.substr(line.size() - 2);
  if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) return line.substr(line.size() - 1);
  return {};
}

// Rebuilds the index of the section headers after `lines` changed.
void index_sections(ProfileFile* profile) {
  profile->section_lines.clear();
  std::string_view name;
  for (size_t i = 0; i < profile->lines.size(); ++i)
    if (section_of_line(profile->lines[i], &name)) profile->section_lines.push_back(i);
}

// Index range [first, end) of the lines after the header of the first
// section called `section`; false when there is none.
bool find_section(const ProfileFile& profile, std::string_view section, size_t* first, size_t* end) {
  std::string_view name;
  const std::vector<size_t>& headers = profile.section_lines;
  for (size_t k = 0; k < headers.size(); ++k) {
    section_of_line(profile.lines[headers[k]], &name);
    if (!equal_ignoring_case(name, section)) continue;
    *first = headers[k] + 1;
    *end = k + 1 < headers.size() ? headers[k + 1] : profile.lines.size();
    return true;
  }
  return false;
}

// The line of the first `key` in [first, end), or `end`. A line whose first
// byte after the blanks differs from the key's first letter is passed over
// before it is split and trimmed (every lookup of a settings read visits the
// whole section).
size_t find_key_line(const ProfileFile& profile, size_t first, size_t end, std::string_view key) {
  if (key.empty()) return end;
  const char first_letter = upper_ascii(key.front());
  std::string_view line_key;
  for (size_t i = first; i < end; ++i) {
    const std::string& line = profile.lines[i];
    const size_t start = content_start(line);
    if (start == line.size() || upper_ascii(line[start]) != first_letter) continue;
    if (key_only_of_line(line, &line_key) && equal_ignoring_case(line_key, key)) return i;
  }
  return end;
}

std::string file_line_end(const ProfileFile& profile) {
  for (const std::string& line : profile.lines) {
    std::string_view end = line_end_of(line);
    if (!end.empty()) return std::string(end);
  }
  return "\n";
}

}  // namespace

int parse_profile_text(ProfileFile* profile, std::string_view bytes) {
  profile->lines.clear();
  profile->section_lines.clear();
  try {
    size_t start = 0;
    while (start < bytes.size()) {
      size_t i = start;
      while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
      if (i < bytes.size()) i += (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      profile->lines.emplace_back(bytes.substr(start, i - start));
      start = i;
    }
    index_sections(profile);
  } catch (const std::bad_alloc&) {
    profile->lines.clear();
    profile->section_lines.clear();
    return -1;
  }
  return 1;
}

int load_profile_file(ProfileFile* profile, const std::string& path) {
  profile->lines.clear();
  profile->section_lines.clear();
  std::string bytes;
  int read = read_file_bytes(path, &bytes);
  if (read != 1) return read;
  return parse_profile_text(profile, bytes);
}

int find_profile_value(const ProfileFile& profile, std::string_view section, std::string_view key,
                       std::string* value) {
  size_t first = 0, end = 0;
  if (!find_section(profile, section, &first, &end)) return 0;
  size_t line = find_key_line(profile, first, end, key);
  if (line == end) return 0;
  std::string_view line_key, text;
  key_of_line(profile.lines[line], &line_key, &text);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  try {
    *value = text_to_utf8(text);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

std::string read_profile_string(const ProfileFile& profile, std::string_view section, std::string_view key,
                                std::string_view fallback, size_t limit) {
  std::string value;
  try {
    if (!find_profile_value(profile, section, key, &value)) value = std::string(fallback);
    return cut_utf8_text(value, limit);
  } catch (const std::bad_alloc&) {
    return "";
  }
}

int set_profile_value(ProfileFile* profile, std::string_view section, std::string_view key,
                      std::string_view value) {
  try {
    const std::string line_end = file_line_end(*profile);
    size_t first = 0, end = 0;
    if (!find_section(*profile, section, &first, &end)) {
      if (!profile->lines.empty() && line_end_of(profile->lines.back()).empty()) profile->lines.back() += line_end;
      profile->lines.push_back("[" + std::string(section) + "]" + line_end);
      profile->lines.push_back(std::string(key) + "=" + std::string(value) + line_end);
      index_sections(profile);
      return 1;
    }
    size_t line = find_key_line(*profile, first, end, key);
    if (line < end) {
      std::string& text = profile->lines[line];
      std::string ending(line_end_of(text));
      text = text.substr(0, text.find('=') + 1) + std::string(value) + ending;
      return 1;
    }
    // After the last key line of the section (blank lines and comments after
    // it stay where they are), or right after the header.
    size_t insert_at = first;
    std::string_view line_key, line_value;
    for (size_t i = first; i < end; ++i)
      if (key_of_line(profile->lines[i], &line_key, &line_value)) insert_at = i + 1;
    if (insert_at > 0 && line_end_of(profile->lines[insert_at - 1]).empty()) profile->lines[insert_at - 1] += line_end;
    profile->lines.insert(profile->lines.begin() + static_cast<std::ptrdiff_t>(insert_at),
                          std::string(key) + "=" + std::string(value) + line_end);
    index_sections(profile);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

int save_profile_file(const ProfileFile& profile, const std::string& path, std::string* error) {
  AtomicFileWriter writer;
  if (begin_atomic_write(writer, path) != 1) {
    if (error) *error = writer.error;
    return -1;
  }
  for (const std::string& line : profile.lines) std::fwrite(line.data(), 1, line.size(), writer.file);
  if (commit_atomic_write(writer) != 1) {
    if (error) *error = writer.error;
    return -1;
  }
  return 1;
}
