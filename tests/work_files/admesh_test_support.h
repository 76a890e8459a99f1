// Reading STL files back with admesh, a standard tool outside this system
// (tools/setup.sh installs it): whether it is on PATH, its report of a file,
// and the numbers of that report. Stateless; shared by the STL export tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/numbers.h"
#include "platform/temp_folder.h"

inline bool admesh_on_path() { return std::system("command -v admesh > /dev/null 2>&1") == 0; }

// The report admesh writes for the STL file `stl`, kept in `report_path`;
// "" when admesh fails.
inline std::string run_admesh(const std::string& stl, const std::string& report_path) {
  const std::string command = "admesh '" + stl + "' > '" + report_path + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  return TempFolder::read(report_path);
}

// The number after `label` and its ':' in `report`, or -1 without the label.
inline int64_t admesh_number(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  at = report.find(':', at);
  if (at == std::string::npos) return -1;
  int used = 0;
  return parse_int_prefix(report.c_str() + at + 1, &used);
}

// The facets with one, two or three open edges as admesh read them, before
// it repairs anything.
inline int64_t admesh_open_facets(const std::string& report) {
  int64_t open = 0;
  for (const char* label : {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                            "Facets with 3 disconnected edges"})
    open += admesh_number(report, label);
  return open;
}
