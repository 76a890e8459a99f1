// The X11 client windows through the window manager's properties (see
// x11_client_windows.h). Stateless.
#include "app/x11_client_windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Reads the window manager's client list from the root window and sends it requests as client
// messages. Both paths build a Connection on the stack and test ok() before they ask the server
// anything; its destructor closes the display on every return. Property names become atoms through
// atom(), which waits for the server's answer. Listing then reads through property() and
// text_property(), while raising and closing share send_root_message().
struct Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  Connection() {
    if (!std::getenv("DISPLAY")) return;
    int screen_number = 0;
    c = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an object even when it fails, so the error state is tested, not null;
    // the destructor still has to release that object.
    if (xcb_connection_has_error(c)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number && it.rem; i++) xcb_screen_next(&it);
    if (it.rem) root = it.data->root;
  }
  ~Connection() {
    if (c) xcb_disconnect(c);
  }
  bool ok() const { return c && !xcb_connection_has_error(c) && root != 0; }
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 lets the server create a missing atom, so XCB_ATOM_NONE means that the request itself
// failed.
xcb_atom_t atom(const Connection& x, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The length limit counts 4-byte units: 65536 units are 262144 bytes.
Reply<xcb_get_property_reply_t> property(const Connection& x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(x.c, xcb_get_property(x.c, 0, window, name, type, 0, 1u << 16), nullptr), &std::free);
}

std::string text_property(const Connection& x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  auto reply = property(x, window, name, type);
  // A property that is absent or of another type also yields a reply, with format 0 or no text.
  if (!reply || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

int send_root_message(uint32_t window, const char* message, uint32_t first, uint32_t second) {
  Connection x;
  if (!x.ok()) return -1;
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(x, message);
  event.data.data32[0] = first;
  event.data.data32[1] = second;
  xcb_send_event(x.c, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  // Requests wait in a buffer, so this must come before the destructor disconnects.
  xcb_flush(x.c);
  return 1;
}

}  // namespace

int list_client_windows(std::vector<ClientWindow>* windows) {
  windows->clear();
  Connection x;
  if (!x.ok()) return -1;
  auto list = property(x, x.root, atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  if (!list || list->format != 32 || list->type == static_cast<xcb_atom_t>(XCB_ATOM_NONE)) return -1;
  const xcb_atom_t wm_name = atom(x, "_NET_WM_NAME"), utf8 = atom(x, "UTF8_STRING"), pid = atom(x, "_NET_WM_PID");
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
  // The length is in bytes: 12 bytes make 3 windows.
  const int count = xcb_get_property_value_length(list.get()) / 4;
  for (int i = 0; i < count; i++) {
    ClientWindow window;
    window.id = ids[i];
    window.title = text_property(x, ids[i], wm_name, utf8);
    if (window.title.empty()) window.title = text_property(x, ids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    auto pid_reply = property(x, ids[i], pid, XCB_ATOM_CARDINAL);
    if (pid_reply && pid_reply->format == 32 && xcb_get_property_value_length(pid_reply.get()) >= 4)
      window.pid = static_cast<int32_t>(*static_cast<const uint32_t*>(xcb_get_property_value(pid_reply.get())));
    windows->push_back(std::move(window));
  }
  return static_cast<int>(windows->size());
}

int activate_client_window(uint32_t id) { return send_root_message(id, "_NET_ACTIVE_WINDOW", 1, XCB_CURRENT_TIME); }

// The timestamp comes first here and the source indication (1, an application) second, the reverse
// of _NET_ACTIVE_WINDOW.
int close_client_window(uint32_t id) { return send_root_message(id, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 1); }
