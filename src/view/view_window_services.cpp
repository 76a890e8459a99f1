// The installed window side of the view (see view_window_services.h).
#include "view/view_window_services.h"

namespace {

// Passes the view handlers' requests on to the record installed last. Only its address is kept, so
// the record must stay alive until another one or nullptr replaces it.
const ViewWindowServices* g_view_window_services = nullptr;

}  // namespace

void install_view_window_services(const ViewWindowServices* services) { g_view_window_services = services; }

// Tests both the record and the member, so a partly filled record is enough. The do-while makes
// each use a single statement, which cannot yield a value; calls that return a result therefore
// spell out the same tests themselves.
#define VIEW_SERVICE(member, ...)                                                                \
  do {                                                                                           \
    if (g_view_window_services && g_view_window_services->member) g_view_window_services->member(__VA_ARGS__); \
  } while (0)

void request_view_repaint() { VIEW_SERVICE(repaint); }
void repaint_view_now() { VIEW_SERVICE(repaint_now); }
void set_view_cursor(int32_t cursor) { VIEW_SERVICE(set_cursor, cursor); }
void start_view_timer(int32_t id, int32_t period) { VIEW_SERVICE(start_timer, id, period); }
void stop_view_timer(int32_t id) { VIEW_SERVICE(stop_timer, id); }
void capture_view_mouse(int32_t capture) { VIEW_SERVICE(capture_mouse, capture); }
void show_view_context_menu(int32_t x, int32_t y) { VIEW_SERVICE(show_context_menu, x, y); }
void show_view_basis_box(int32_t show, int32_t x, int32_t y) { VIEW_SERVICE(show_basis_box, show, x, y); }
void post_view_command(int32_t id, int64_t parameter) { VIEW_SERVICE(post_command, id, parameter); }
void focus_view() { VIEW_SERVICE(take_focus); }
void open_view_key_file(int32_t key, int32_t ctrl) { VIEW_SERVICE(open_key_file, key, ctrl); }
void start_view_program_copy() { VIEW_SERVICE(start_program_copy); }

// A missing record or member reads the same as a copy that was not done: 0.
int32_t copy_view_to_clipboard() {
  if (!g_view_window_services || !g_view_window_services->copy_view_to_clipboard) return 0;
  return g_view_window_services->copy_view_to_clipboard();
}

int32_t save_view_as_tmp_png() {
  if (!g_view_window_services || !g_view_window_services->save_view_as_tmp_png) return 0;
  return g_view_window_services->save_view_as_tmp_png();
}

// Here the fallback is 1, for a null member as well, so callers go on with the context already
// current; 0 can come only from the installed function.
int32_t make_view_context_current() {
  if (!g_view_window_services || !g_view_window_services->make_context_current) return 1;
  return g_view_window_services->make_context_current();
}

void release_view_context() { VIEW_SERVICE(release_context); }
