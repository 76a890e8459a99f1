// What the program learns of the system it runs on: the system's name and
// version (uname and /etc/os-release), the system code the rest of the
// program tests (that of the newest system the behaviour was made for), the
// processors and the pinning of the user-interface thread, memory, and the
// frame adjustments. This file owns `g_environment`.
#pragma once

#include <cstdint>
#include <string>

// The system code and build number the program's version tests see.
inline constexpr int32_t kSystemCode = 275;
inline constexpr int32_t kSystemBuild = 22621;

struct Environment {
  int32_t os_code = 200;  // 200: not yet detected
  int32_t build = 0;
  std::string os_name;    // e.g. "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"
  int32_t vista_or_later = 0;
  int32_t composition = 0;
  int32_t processor_count = 1;
  int32_t previous_ideal_processor = -1;
};

extern Environment g_environment;

// Fills the system code, build and name. Returns the system code.
int32_t detect_system_version();

// The name text of /etc/os-release's PRETTY_NAME (or NAME) from `text`, ""
// when it has none.
std::string os_release_name(const std::string& text);

// Reads the processor count into g_environment. Returns it (at least 1).
int32_t read_processor_info();

// Pins the calling thread to the processor of g_startup_request's ideal
// processor index: nothing when the index is below 0, the count is 1 or
// less, or the index is not below the count. Returns 1 when pinned, else 0.
int set_main_thread_processor();

// The desktop-composition query: the Vista-or-later flag 1, composition 0
// (window frames are the window manager's). Never fails.
void check_desktop_composition();

// The frame adjustments for system code `code` and half border `b`.
void os_frame_metrics(int32_t code, int32_t b, int32_t* dx, int32_t* dy);

// Memory in KB: total and free physical, total and free swap, total and free
// virtual address space. Returns 1, or 0 when the system could not be asked
// (all six 0).
int read_memory_status_kb(double out[6]);
