// The file dialogs' filters and names (see file_dialog_filters.h).
// Stateless; reads the reader slots of the plug-in tables.
#include "ui/file_dialog_filters.h"

#include <cstring>

#include "app/plugin_tables.h"

namespace {

// Splits paths at the last separator and converts file filters between three forms: reader suffix
// lists, one NUL-separated text, and description/pattern pairs for Qt. build_plugin_file_filter
// appends the loaded readers to a fixed text, split_filter_pairs cuts the result into pairs, and
// qt_filter_text formats one pair.
size_t last_separator(std::string_view path) { return path.find_last_of("/\\"); }

// A reader's pattern from its suffix list.
std::string reader_pattern(std::string_view suffixes) {
  // A single suffix takes one star in front; a list such as ".a;.b" becomes "*.a;*.b".
  if (suffixes.find(';') == std::string_view::npos) return "*" + std::string(suffixes);
  std::string pattern;
  for (char c : suffixes) {
    if (c == '.') pattern.push_back('*');
    pattern.push_back(c);
  }
  return pattern;
}

}  // namespace

std::string split_folder_from_path(std::string_view path) {
  size_t at = last_separator(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string file_name_of_path(std::string_view path) {
  size_t at = last_separator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string build_plugin_file_filter(std::string_view fixed) {
  std::string text(fixed);
  // Each reader below begins with its own NUL. Keeping the last one of the fixed text would make
  // an empty description there, and split_filter_pairs would stop before the readers.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  const PluginFamily& readers = plugin_family(kPluginReader);
  for (int slot = 0; slot < kMaxPluginSlots; ++slot) {
    const PluginSlot& s = readers.slots[slot];
    if (s.library == nullptr) continue;
    text.push_back('\0');
    // The length is bounded by the array, so a name that fills it without a NUL is still read
    // correctly.
    text += std::string(s.name, strnlen(s.name, sizeof s.name));
    text.push_back('\0');
    text += reader_pattern(std::string_view(s.suffix, strnlen(s.suffix, sizeof s.suffix)));
  }
  text.push_back('\0');
  text.push_back('\0');
  return text;
}

std::vector<FileFilter> split_filter_pairs(std::string_view text) {
  std::vector<FileFilter> filters;
  size_t at = 0;
  auto next = [&](std::string* out) {
    size_t end = text.find('\0', at);
    if (end == std::string_view::npos) end = text.size();
    *out = std::string(text.substr(at, end - at));
    // Stays at the end when no NUL follows, so a text without its closing NULs still splits.
    at = end < text.size() ? end + 1 : end;
    return !out->empty();
  };
  FileFilter f;
  // Only an empty description ends the list; an empty pattern is kept.
  while (at < text.size() && next(&f.description)) {
    next(&f.pattern);
    filters.push_back(f);
  }
  return filters;
}

std::string qt_filter_text(const FileFilter& filter) {
  std::string description = filter.description;
  size_t open = description.rfind('(');
  // Cuts from the last "(" and only if the text ends with ")", so brackets earlier in the
  // description survive.
  if (open != std::string::npos && !description.empty() && description.back() == ')') description.erase(open);
  while (!description.empty() && description.back() == ' ') description.pop_back();
  std::string patterns;
  for (char c : filter.pattern) patterns.push_back(c == ';' ? ' ' : c);
  return description + " (" + patterns + ")";
}
