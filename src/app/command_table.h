// The command table and its one dispatcher: every action (menu item,
// accelerator, key, drop, start-up job, macro line, plug-in item) reaches
// the main window as a command id with a long parameter and runs here, on
// the user-interface thread. Commands whose work is not built yet stay in
// the table and report that they are not available. This file owns the
// table and the last report.
#pragma once

#include <cstdint>

// What dispatch_command did with an id.
inline constexpr int kCommandDefault = 0;      // not a command: default handling
inline constexpr int kCommandHandled = 1;
inline constexpr int kCommandNotThereYet = 2;  // in the table, its work not built yet
inline constexpr int kCommandRefused = 3;      // refused in the current state (a run, a model operation)

struct CommandEntry {
  int32_t first_id;
  int32_t last_id;  // the entry covers first_id to last_id
  const char* name;
  // Null: the work is not built yet. Returns kCommandHandled or kCommandRefused.
  int (*handler)(int32_t id, int64_t parameter);
  int32_t replaces_model;  // 1: refused while a model operation runs
};

// The table, and the number of its entries.
const CommandEntry* command_table(int* count);

// Runs command `id` with `parameter`. Returns one of the kCommand... values;
// an id outside the table returns kCommandDefault and changes nothing.
int dispatch_command(int32_t id, int64_t parameter);

// The id of the last command that reported it is not there yet (0: none).
int32_t last_unavailable_command();
