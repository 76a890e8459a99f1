// What the command line asked of the start-up, as far as the lower subsystems
// act on it: the start pot of the tool table. This file owns
// `g_startup_request`; the shell's command-line parser fills it at start-up,
// the readers only read it.
#pragma once

#include <cstdint>

struct StartupRequest {
  // The tool number given on the command line; 0 or below: none. When it is
  // a pot of the table (1 to "MAX MAGAZINE") every tool table read makes it
  // the current and the initial pot; any other value is ignored there.
  int32_t start_pot = 0;
};

extern StartupRequest g_startup_request;
