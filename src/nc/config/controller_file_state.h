// What the controller reader records of its file: whether the last read found
// it, and the file's last-write time, which the change watcher compares with
// the file's time to decide on a reload. This file owns
// `g_controller_file_state`; the reader and the offset memory rewrite update
// it, the watcher reads it (all on the user-interface thread).
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kControllerFileNotRead = 0;
inline constexpr int32_t kControllerFileMissing = -1;  // the last read could not open it
inline constexpr int32_t kControllerFileRead = 1;

struct ControllerFileState {
  int32_t file_state = kControllerFileNotRead;
  int64_t file_time = 0;  // last-write time, nanoseconds since the epoch; 0 none yet
};

extern ControllerFileState g_controller_file_state;

// Forgets the last read: not read, no file time. Never fails.
void reset_controller_file_state();

// The last-write time of the file `name` names (resolved as open_file does;
// a link is followed), in nanoseconds since the epoch.
// Returns 1 with *time set; -1 when the file does not exist, cannot be
// queried or the name is invalid (*time unchanged).
int query_file_write_time(const std::string& name, int64_t* time);

// Records the last-write time of the controller definition file named in the
// file names as `g_controller_file_state.file_time`.
// Returns 1, or -1 when the time cannot be queried (the old time is kept).
int record_controller_file_time();
