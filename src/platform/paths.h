// File names as they come from definition files, NC programs, settings and
// macros written on Windows: '\' separators, any letter case, no drive
// letters here. Resolution to a real path and the pure name helpers of the
// shell's file functions. Stateless.
#pragma once

#include <string>
#include <string_view>

// Finds the file that `name` means on this system. Each '\' counts as '/'.
// When the exact name does not exist, each missing component is looked up in
// its folder ignoring ASCII letter case, as Windows would (among several
// case-variants, the first in byte order wins); bytes outside ASCII must match
// exactly.
// Returns 1 when the file or folder exists: *out_path is its path;
// 0 when it does not: *out_path is the name with '/' separators, with the
// leading components that were found replaced by their real names, so that a
// caller can create the file there;
// -1 when the name is invalid (empty, or starting with a drive letter such as
// "C:"): *error says why, e.g. "drive letters are not supported: C:\data\a.nc",
// and *out_path is left unchanged.
// Either pointer may be null. Also -1 with "out of memory" when memory runs
// out.
int resolve_file_path(std::string_view name, std::string* out_path, std::string* error);

// True when `name` starts with a drive letter and ':' ("C:", "d:\x").
bool has_drive_letter(std::string_view name);

// The folder part of `path`: everything up to and including the last '/' or
// '\' ("data/a.nc" gives "data/", "/a.nc" gives "/"), or a leading drive
// letter and ':' when there is no separator ("C:a.nc" gives "C:"); "" when
// there is neither. path_drive_and_dir(p) + path_file_name(p) == p.
std::string path_drive_and_dir(std::string_view path);

// The name part of `path`: everything after the folder part above ("a.nc"
// for "data\a.nc"; "" for "data/").
std::string path_file_name(std::string_view path);

// `folder` + '/' + `name`, without the '/' when `folder` is empty or already
// ends in '/' or '\' (then `name` alone, or the two joined as they are).
// Each of these three helpers returns "" when memory runs out.
std::string join_dir_and_file_name(std::string_view folder, std::string_view name);
