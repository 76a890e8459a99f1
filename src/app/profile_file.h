// The settings file format: sections in square brackets and "key=value"
// lines, found without regard to case, the first match winning. A loaded
// profile keeps every line with its own line end, so that a write changes
// only the lines of the keys it sets. Each ProfileFile is its caller's.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Hashing and comparison of names without regard to ASCII case, so that the
// index finds "Pitch" under "PITCH" without making a copy of either.
struct CaseFreeHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const;
};
struct CaseFreeEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
using CaseFreeIndex = std::unordered_map<std::string, size_t, CaseFreeHash, CaseFreeEqual>;

// One "[name]" line and the key lines after it, up to the next header.
struct ProfileSection {
  size_t header = 0;         // its index in `lines`
  size_t last_key_line = 0;  // the last "key=value" line of the section, or `header`
  CaseFreeIndex keys;        // key -> its first line
};

struct ProfileFile {
  std::vector<std::string> lines;  // every line with its line end bytes, as in the file
  // The index of `lines`, so that a lookup costs no scan of the file (a
  // settings read looks up hundreds of keys). Kept by the functions below,
  // which alone change `lines`.
  std::vector<ProfileSection> sections;  // in file order
  CaseFreeIndex section_by_name;         // name -> its first section
};

// Makes `profile` hold the lines of `bytes` (LF, CRLF and CR ends kept with
// their line; the last line may have none). Returns 1, or -1 when memory
// runs out (the profile is then empty).
int parse_profile_text(ProfileFile* profile, std::string_view bytes);

// Reads the file at `path` (resolved as open_file does) into `profile`.
// Returns 1; 0 when the file cannot be opened (the profile is then empty);
// -1 when a read failed or memory ran out (empty as well).
int load_profile_file(ProfileFile* profile, const std::string& path);

// Finds `key` in `section` (both without regard to ASCII case, blanks around
// them ignored; the first matching section and in it the first matching key
// win). On a match stores the value, blanks around it trimmed and one pair of
// enclosing quotes (" or ') removed, as UTF-8 (text that is not valid UTF-8
// is read as code page 932), and returns 1; returns 0 and leaves *value
// unchanged when there is no such key.
int find_profile_value(const ProfileFile& profile, std::string_view section, std::string_view key,
                       std::string* value);

// The value of `key` as find_profile_value gives it, else `fallback`; never
// longer than `limit` bytes (a longer value is cut at a character boundary).
std::string read_profile_string(const ProfileFile& profile, std::string_view section, std::string_view key,
                                std::string_view fallback, size_t limit = 1023);

// Sets `key` of `section` to `value`: the first matching key line gets the
// new value after its '=' (the key as written is kept); a missing key is
// added after the last key line of the first matching section; a missing
// section is added at the end. New lines take the file's first line end
// (LF in a file without one). Every other line stays byte for byte.
// Returns 1, or -1 when memory runs out (the profile may then lack the key).
int set_profile_value(ProfileFile* profile, std::string_view section, std::string_view key,
                      std::string_view value);

// Writes `profile` to `path` through a temporary file beside it that is
// renamed over the old file only when every write succeeded.
// Returns 1; -1 when the file could not be written (the old file is then
// unchanged) with *error (when not null) saying why.
int save_profile_file(const ProfileFile& profile, const std::string& path, std::string* error);
