// The settings file "zelmor.ini": finding it, the resolution of the file
// names it gives, the work-definition values, and the reader of every
// section into the settings records. The records are owned by their own
// files (src/host/settings_values.h, display_settings.h, editor_link.h,
// app_settings.h, ...); this file only fills them.
#pragma once

#include <string>
#include <string_view>

struct ProfileFile;

// The section names.
inline constexpr const char* kSectionTable = "Table";
inline constexpr const char* kSectionDmeData = "DMEdata";
inline constexpr const char* kSectionNcData = "NCdata";
inline constexpr const char* kSectionOutputData = "OUTPUTdata";
inline constexpr const char* kSectionDefine = "Define";
inline constexpr const char* kSectionSave = "Save";
inline constexpr const char* kSectionMouse = "Mouse";
inline constexpr const char* kSectionVideo = "Video";
inline constexpr const char* kSectionExecEditor = "ExecEditor";
inline constexpr const char* kSectionExecSelf = "ExecSelf";

// The longest file name or folder the settings file may give (longer ones
// are refused with a message and the default is kept).
inline constexpr size_t kMaxSettingsNameLength = 255;

// Reads the settings file once at start-up, after the command line: builds
// the start folder, program folder, settings path and help path in
// g_file_names, then reads every section into its records in the specified
// order (the command line's values take the place of their keys), allocates
// the tool table for "MAX MAGAZINE" pots and reads the colour file the
// command line named.
// Returns 0; 2 when the settings file named on the command line does not
// exist (a message says so; nothing else is read). A missing default
// settings file is no error: every key then takes its default.
int read_ini_settings();

// The reading of every section from `profile`, as read_ini_settings does
// after it found the file (the paths of g_file_names must be set; a test or
// a fuzz target may pass any profile). Returns 1.
int read_settings_from_profile(const ProfileFile& profile);

// The full path of `name`: '\' read as '/', a name starting with '/' as it
// is, any other joined to the current directory.
std::string full_path_of(std::string_view name);

// The current directory with a trailing '/' ("./" when it cannot be
// found), as the start folder is recorded.
std::string current_folder();

// The first of: the full path of a name holding '/' or '\'; `folder` joined
// with `name` (`name` alone for an empty folder) when that file opens; the
// full path of `name` when it opens; the program folder joined with `name`.
// Returns "" only when memory runs out.
std::string resolve_file_in_dir(std::string_view folder, std::string_view name);

// The work-definition values of section "DMEdata", each read into
// g_initial_work_definition: "INITIAL SIZE" (after the first "(" six
// numbers: minimum X, Y, Z, maximum X, Y, Z), "INITIAL SIZE2" (per axis a
// side word and three numbers), "CYLINDER" (an axis letter, then after "("
// base X, Y, Z, length, outer and inner diameter; a value without X, Y or Z
// changes nothing). Missing numbers read 0.
void parse_initial_size(const std::string& value);
void parse_initial_size2(const std::string& value);
void parse_initial_cylinder(const std::string& value);

// Writes a settings note (such as a clamped value) to standard error.
void report_settings_note(const std::string& text);
