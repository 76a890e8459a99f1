// The command line: file names classified by their endings and the switches,
// read once at start-up (before the settings file) into g_startup_request,
// g_file_names and the settings the command line sets in place of their
// keys. It performs nothing itself: the start-up job acts on what it sets.
// Stateless; the records belong to their own files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The longest file name and the longest single argument accepted.
inline constexpr size_t kMaxCommandLineNameLength = 255;
inline constexpr size_t kMaxCommandLineArgumentLength = 1023;

// Reads `arguments` (the program's arguments without the program path, one
// argv element each) from left to right, then applies the after-scan rules.
// An element starting with "-" is a switch; its value follows the letters in
// the same element or is the next element (which must not start with "-").
// Returns kExitSuccess; kExitUnusableCommand when a switch letter is unknown,
// a switch lacks a part it needs, or a name or argument is too long;
// kExitOutputNotWritten for a save name ending in ".DMF" or ".DMFZ". A
// refusal shows a message naming the argument, and the scan stops there
// (what was read before stays).
int parse_command_line(const std::vector<std::string>& arguments);

// Reads the work-file argument `text` of -D (kind 1, the work) or -K (kind
// 2, the basic model): the name (".DME" appended unless it ends in a work
// or STL ending), a "+X" to "-Z" casting direction, then the options W, M,
// MX/MY/MZ with a plane, and S with a factor or a centre. Stores the name in
// *name. Returns kExitSuccess, or kExitUnusableCommand for a name too long.
int parse_work_file_argument(const std::string& text, int kind, std::string* name);

// Reads the save argument `text` of -O: the name (".DME" appended unless it
// ends in a work or STL ending), the save mode (1, 2 for STL) and the
// options W, M, b and b2. Stores the name in g_file_names.save_file.
// Returns kExitSuccess; kExitOutputNotWritten for a ".DMF" or ".DMFZ" name
// (height maps cannot be written); kExitUnusableCommand for a name too long.
int parse_save_file_argument(const std::string& text);

// Replaces *path by the target of the Windows shell link (.lnk) file it
// names: the network path when the link has one, else the local base path,
// each with the common path suffix. Returns 1, or 0 when the file cannot be
// read or holds no such path (*path unchanged).
int resolve_shortcut_file(std::string* path);

// The same over the bytes of a link file. Returns 1 with *target set, or 0.
int read_shortcut_target(const std::string& bytes, std::string* target);
