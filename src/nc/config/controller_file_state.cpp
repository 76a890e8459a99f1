// The controller reader's file state and the file-time query. This file owns
// `g_controller_file_state`.
#include "nc/config/controller_file_state.h"

#include <sys/stat.h>

#include <new>

#include "host/settings_values.h"
#include "platform/paths.h"

// Holds the reader's record of its file and fills the time by resolving the name and querying the
// file found, with each failure, lack of memory included, reported as -1.
ControllerFileState g_controller_file_state;

int query_file_write_time(const std::string& name, int64_t* time) {
  if (!time) return -1;
  try {
    std::string resolved;
    if (resolve_file_path(name, &resolved, nullptr) != 1) return -1;
    struct stat status;
    if (stat(resolved.c_str(), &status) != 0) return -1;
    *time = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int record_controller_file_time() {
  // The field itself is the target; it is written only on success, so a failed query keeps the old
  // time.
  return query_file_write_time(g_file_names.controller_definition, &g_controller_file_state.file_time);
}

void reset_controller_file_state() {
  g_controller_file_state = ControllerFileState{};
}
