// Resolution of Windows-style file names against the Linux file system, and
// the folder/name split and join helpers. Stateless: every lookup asks the
// file system afresh.
#include "platform/paths.h"

#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '/' || c == '\\'; }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// The length of the folder part of `path` (see path_drive_and_dir).
size_t folder_part_length(std::string_view path) {
  size_t last_separator = path.find_last_of("/\\");
  if (last_separator != std::string_view::npos) return last_separator + 1;
  return has_drive_letter(path) ? 2 : 0;
}

// Exists as a directory entry, even as a link that points nowhere.
bool entry_exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// `folder` and one more component, for the walk in resolve_existing_prefix:
// "" means the current folder and "/" the root.
std::string child_path(const std::string& folder, std::string_view component) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
  return path;
}

// The name in `folder` that equals `component` ignoring ASCII case, the first
// in byte order when there are several; "" when there is none or the folder
// cannot be read.
std::string find_case_variant(const std::string& folder, std::string_view component) {
  std::error_code error;
  fs::directory_iterator entry(folder.empty() ? "." : folder, error);
  std::string best;
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::string entry_name = entry->path().filename().string();
    if (!equal_ignoring_ascii_case(entry_name, component)) continue;
    if (best.empty() || entry_name < best) best = entry_name;
  }
  return best;
}

// Splits the normalised `name` at '/' into its non-empty components.
std::vector<std::string_view> split_components(std::string_view name) {
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (end > start) components.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// Walks the components of the normalised `name`, replacing each missing one
// by its case variant while the folders so far exist. Returns 1 and the real
// path when every component was found, else 0 and the path built so far
// followed by the remaining components as given.
int resolve_components(const std::string& name, std::string* resolved) {
  std::string path = name[0] == '/' ? "/" : "";
  bool all_found = true;
  for (std::string_view component : split_components(name)) {
    std::string candidate = child_path(path, component);
    if (!all_found || component == "." || component == ".." || entry_exists(candidate)) {
      path = std::move(candidate);
      continue;
    }
    std::string variant = find_case_variant(path, component);
    if (variant.empty()) {
      all_found = false;
      path = std::move(candidate);
      continue;
    }
    path = child_path(path, variant);
  }
  if (name.back() == '/' && path.back() != '/') path += '/';
  *resolved = std::move(path);
  return all_found ? 1 : 0;
}

}  // namespace

bool has_drive_letter(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') return false;
  char letter = ascii_lower(name[0]);
  return letter >= 'a' && letter <= 'z';
}

int resolve_file_path(std::string_view name, std::string* out_path, std::string* error) {
  try {
    if (name.empty()) {
      if (error) *error = "empty file name";
      return -1;
    }
    if (has_drive_letter(name)) {
      if (error) *error = "drive letters are not supported: " + std::string(name);
      return -1;
    }
    std::string normalised(name);
    for (char& c : normalised) {
      if (c == '\\') c = '/';
    }
    if (entry_exists(normalised)) {
      if (out_path) *out_path = std::move(normalised);
      return 1;
    }
    std::string resolved;
    int found = resolve_components(normalised, &resolved);
    if (out_path) *out_path = std::move(resolved);
    return found;
  } catch (const std::bad_alloc&) {
    if (error) {
      try {
        *error = "out of memory";
      } catch (const std::bad_alloc&) {
      }
    }
    return -1;
  }
}

std::string path_drive_and_dir(std::string_view path) {
  try {
    return std::string(path.substr(0, folder_part_length(path)));
  } catch (const std::bad_alloc&) {
    return "";
  }
}

std::string path_file_name(std::string_view path) {
  try {
    return std::string(path.substr(folder_part_length(path)));
  } catch (const std::bad_alloc&) {
    return "";
  }
}

std::string join_dir_and_file_name(std::string_view folder, std::string_view name) {
  try {
    std::string joined(folder);
    if (!joined.empty() && !is_separator(joined.back())) joined += '/';
    joined += name;
    return joined;
  } catch (const std::bad_alloc&) {
    return "";
  }
}
