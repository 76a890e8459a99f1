// The top-level windows of the X11 desktop as its window manager lists them
// (_NET_CLIENT_LIST with _NET_WM_NAME and _NET_WM_PID), and the two requests
// the editor link makes of one: raise it and close it. Stateless: every call
// opens its own connection to the display named by DISPLAY.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClientWindow {
  uint32_t id = 0;
  std::string title;  // UTF-8 (_NET_WM_NAME, else WM_NAME)
  int32_t pid = 0;    // 0 when the window does not say
};

// Fills `windows` with the window manager's client windows. Returns their
// number; -1 when no display can be opened or no window manager publishes
// the list (bare X servers have none); `windows` is then empty.
int list_client_windows(std::vector<ClientWindow>* windows);

// Asks the window manager to raise and focus window `id`. Returns 1 sent, -1
// without a display.
int activate_client_window(uint32_t id);

// Asks the window manager to close window `id`. Returns 1 sent, -1 without a
// display.
int close_client_window(uint32_t id);
