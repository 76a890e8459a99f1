// The work file settings, the import override and the name endings.
#include "work_files/work_file_records.h"

#include <cstring>

// Both records start at machine coordinates with no override pending; the ending test below folds
// only a to z.
WorkFileSettings g_work_file_settings;
ImportCoordinateOverride g_import_coordinate_override;

static char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool name_has_ending(const char* name, const char* ending) {
  if (!name || !ending) return false;
  size_t n = std::strlen(name), m = std::strlen(ending);
  // Must come first: n - m is unsigned and would wrap for a shorter name.
  if (m > n) return false;
  for (size_t i = 0; i < m; i++) {
    if (upper_ascii(name[n - m + i]) != upper_ascii(ending[i])) return false;
  }
  return true;
}
