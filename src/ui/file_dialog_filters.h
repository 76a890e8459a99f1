// The filters and names of the file dialogs: the plug-in filter buffer of
// the NC dialog, the conversion of a description/pattern pair into the form
// the Qt file dialog reads, and the folder of a chosen path. Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One filter of a file dialog.
struct FileFilter {
  std::string description;  // "Work(*.DME;*.DMF;*.STL)"
  std::string pattern;      // "*.DME;*.DMF;*.STL"
};

// The path up to, not including, its last '/' or '\'; "" when it has
// neither.
std::string split_folder_from_path(std::string_view path);

// The file-name part of `path`: what follows its last '/' or '\'.
std::string file_name_of_path(std::string_view path);

// The filter text of the NC dialog with the loaded readers': `fixed` (the
// description/pattern pairs, each text followed by a NUL, without the final
// extra NUL), then for each reader slot with a library, in slot order, a
// NUL, its display name, a NUL and its pattern (the suffix list with "*"
// before every "." when it holds ";", else "*" followed by the list), and
// two NULs at the end. The slots are read from the plug-in tables. Never
// fails.
std::string build_plugin_file_filter(std::string_view fixed);

// The pairs of a NUL-separated filter text as build_plugin_file_filter
// writes it (an empty text ends the list). Never fails.
std::vector<FileFilter> split_filter_pairs(std::string_view text);

// The filter as Qt's file dialog reads it: the description without its own
// parenthesised part, a blank, and the pattern's elements inside
// parentheses separated by blanks ("Work (*.DME *.DMF *.STL)"). Never fails.
std::string qt_filter_text(const FileFilter& filter);
