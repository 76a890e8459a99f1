// The published caption, status parts, cursor and close request, and the
// installed window side (see shell_view.h).
#include "app/shell_view.h"

#include <atomic>
#include <mutex>

namespace {

// Keeps the last published texts and states of the shell and passes changes on to the installed
// window side. A publishing function stores the new value first and then calls the matching
// callback, if there is one, so a callback that reads the value back does not get the one from
// before. The texts are guarded by the mutex, while the single numbers and the view pointer are
// atomics.
std::mutex g_texts_mutex;
std::string g_caption;
std::string g_parts[kStatusBarPartCount];
std::atomic<const ShellView*> g_view{nullptr};
std::atomic<int32_t> g_close_requested{0};
std::atomic<int32_t> g_cursor{0};
std::atomic<int32_t> g_minimised{1};

}  // namespace

void install_shell_view(const ShellView* view) { g_view = view; }

void set_shell_caption(const std::string& text) {
  {
    // The inner block releases the mutex before the callback runs. A callback that calls
    // shell_caption locks the same non-recursive mutex and would otherwise deadlock.
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    g_caption = text;
  }
  // The pointer is read once, so the null test and the call use the same view even if another
  // thread changes it in between. The record must therefore outlive such a call.
  const ShellView* v = g_view;
  if (v != nullptr && v->caption_changed != nullptr) v->caption_changed();
}

std::string shell_caption() {
  std::lock_guard<std::mutex> lock(g_texts_mutex);
  return g_caption;
}

void set_status_part(int part, const std::string& text) {
  if (part < 0 || part >= kStatusBarPartCount) return;
  {
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    g_parts[part] = text;
  }
  const ShellView* v = g_view;
  if (v != nullptr && v->status_part_changed != nullptr) v->status_part_changed(part);
}

std::string status_part(int part) {
  if (part < 0 || part >= kStatusBarPartCount) return "";
  std::lock_guard<std::mutex> lock(g_texts_mutex);
  // The copy is made while the lock is held, so a later publish cannot change the text the caller
  // received.
  return g_parts[part];
}

void notify_menu_changed() {
  const ShellView* v = g_view;
  if (v != nullptr && v->menu_changed != nullptr) v->menu_changed();
}

void request_main_window_close() {
  // The request stays set until reset_shell_view_texts, so it can also be polled when no view is
  // installed.
  g_close_requested = 1;
  const ShellView* v = g_view;
  if (v != nullptr && v->close_requested != nullptr) v->close_requested();
}

int32_t main_window_close_requested() { return g_close_requested; }

void publish_cursor(int32_t cursor) {
  g_cursor = cursor;
  const ShellView* v = g_view;
  if (v != nullptr && v->cursor_changed != nullptr) v->cursor_changed(cursor);
}

int32_t published_cursor() { return g_cursor; }

void set_main_window_minimised(int32_t minimised) { g_minimised = minimised; }
int32_t main_window_minimised() { return g_minimised; }

void reset_shell_view_texts() {
  {
    std::lock_guard<std::mutex> lock(g_texts_mutex);
    g_caption.clear();
    for (std::string& p : g_parts) p.clear();
  }
  // No callback is called for the reset, so an installed window is not told that its texts were
  // cleared.
  g_close_requested = 0;
  g_cursor = 0;
  g_minimised = 1;
}
