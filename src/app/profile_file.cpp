// The settings file format: parsing into lines and their index, the lookup
// of a key and the in-place write of one, and the safe save. Stateless; each
// ProfileFile is its caller's.
#include "app/profile_file.h"

#include <cstdint>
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

// The section name of a "[name]" line, or false for any other line (one
// whose first byte after the blanks is not '[' is turned away before
// anything is trimmed).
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

// Enters line i, the last line so far, into the index.
void index_line(ProfileFile* profile, size_t i) {
  std::string_view line = profile->lines[i], name;
  if (section_of_line(line, &name)) {
    ProfileSection section;
    section.header = i;
    section.last_key_line = i;
    profile->section_by_name.emplace(std::string(name), profile->sections.size());
    profile->sections.push_back(std::move(section));
    return;
  }
  if (profile->sections.empty() || !key_only_of_line(line, &name)) return;
  ProfileSection& section = profile->sections.back();
  section.keys.emplace(std::string(name), i);
  section.last_key_line = i;
}

void clear_index(ProfileFile* profile) {
  profile->sections.clear();
  profile->section_by_name.clear();
}

// The index of the first section called `section`, or -1.
std::ptrdiff_t find_section(const ProfileFile& profile, std::string_view section) {
  auto found = profile.section_by_name.find(section);
  return found == profile.section_by_name.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

// The line of the first `key` of section k, or 0 (a key line never comes
// first: its header does).
size_t find_key_line(const ProfileFile& profile, size_t k, std::string_view key) {
  const CaseFreeIndex& keys = profile.sections[k].keys;
  auto found = keys.find(key);
  return found == keys.end() ? 0 : found->second;
}

// Makes room in the index for a line inserted after the key lines of
// section k: the lines of every later section move down by one.
void shift_later_sections(ProfileFile* profile, size_t k) {
  for (size_t j = k + 1; j < profile->sections.size(); ++j) {
    ProfileSection& section = profile->sections[j];
    ++section.header;
    ++section.last_key_line;
    for (auto& [key, line] : section.keys) ++line;
  }
}

std::string file_line_end(const ProfileFile& profile) {
  for (const std::string& line : profile.lines) {
    std::string_view end = line_end_of(line);
    if (!end.empty()) return std::string(end);
  }
  return "\n";
}

}  // namespace

size_t CaseFreeHash::operator()(std::string_view text) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(upper_ascii(c))) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

bool CaseFreeEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  return true;
}

int parse_profile_text(ProfileFile* profile, std::string_view bytes) {
  profile->lines.clear();
  clear_index(profile);
  try {
    size_t start = 0;
    while (start < bytes.size()) {
      size_t i = start;
      while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
      if (i < bytes.size()) i += (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      profile->lines.emplace_back(bytes.substr(start, i - start));
      index_line(profile, profile->lines.size() - 1);
      start = i;
    }
  } catch (const std::bad_alloc&) {
    profile->lines.clear();
    clear_index(profile);
    return -1;
  }
  return 1;
}

int load_profile_file(ProfileFile* profile, const std::string& path) {
  profile->lines.clear();
  clear_index(profile);
  std::string bytes;
  int read = read_file_bytes(path, &bytes);
  if (read != 1) return read;
  return parse_profile_text(profile, bytes);
}

int find_profile_value(const ProfileFile& profile, std::string_view section, std::string_view key,
                       std::string* value) {
  std::string_view line_key, text;
  try {
    const std::ptrdiff_t k = find_section(profile, section);
    if (k < 0) return 0;
    const size_t line = find_key_line(profile, static_cast<size_t>(k), key);
    if (line == 0) return 0;
    key_of_line(profile.lines[line], &line_key, &text);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
      text = text.substr(1, text.size() - 2);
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
    const std::ptrdiff_t k = find_section(*profile, section);
    if (k < 0) {
      if (!profile->lines.empty() && line_end_of(profile->lines.back()).empty()) profile->lines.back() += line_end;
      profile->lines.push_back("[" + std::string(section) + "]" + line_end);
      index_line(profile, profile->lines.size() - 1);
      profile->lines.push_back(std::string(key) + "=" + std::string(value) + line_end);
      index_line(profile, profile->lines.size() - 1);
      return 1;
    }
    const size_t line = find_key_line(*profile, static_cast<size_t>(k), key);
    if (line > 0) {
      std::string& text = profile->lines[line];
      std::string ending(line_end_of(text));
      text = text.substr(0, text.find('=') + 1) + std::string(value) + ending;
      return 1;
    }
    // After the last key line of the section (blank lines and comments after
    // it stay where they are), or right after the header.
    ProfileSection& found = profile->sections[static_cast<size_t>(k)];
    const size_t insert_at = found.last_key_line + 1;
    std::string new_line = std::string(key) + "=" + std::string(value) + line_end;
    std::string_view name;
    const bool is_header = section_of_line(new_line, &name);
    const bool is_key = !is_header && key_only_of_line(new_line, &name);
    std::string new_key(name);
    if (line_end_of(profile->lines[insert_at - 1]).empty()) profile->lines[insert_at - 1] += line_end;
    profile->lines.insert(profile->lines.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(new_line));
    if (is_header) {
      // A key that starts with '[' makes a header: the sections change.
      clear_index(profile);
      for (size_t i = 0; i < profile->lines.size(); ++i) index_line(profile, i);
      return 1;
    }
    shift_later_sections(profile, static_cast<size_t>(k));
    if (is_key) {
      found.keys.emplace(std::move(new_key), insert_at);
      found.last_key_line = insert_at;
    }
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
