// The rate-limited, non-reentrant message pump (see message_pump.h).
#include "app/message_pump.h"

#include <atomic>
#include <chrono>

#include "app/cursors.h"

namespace {

// Long operations call the pumps here, which compare readings of one replaceable millisecond clock
// to space out event handling and cursor refreshes separately.
uint32_t process_clock() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void (*g_handler)() = nullptr;
uint32_t (*g_clock)() = process_clock;
uint32_t g_last_pump = 0;
uint32_t g_last_busy_refresh = 0;
int32_t g_pumping = 0;

}  // namespace

void set_message_pump_handler(void (*handle_pending_events)()) { g_handler = handle_pending_events; }

void set_message_pump_clock(uint32_t (*clock)()) {
  g_clock = clock != nullptr ? clock : process_clock;
  g_last_pump = 0;
  g_last_busy_refresh = 0;
}

int pump_messages_now() {
  if (g_handler == nullptr || g_pumping) return 0;
  uint32_t now = g_clock();
  // Unsigned subtraction survives the clock's wrap: from 4294967000 to 3000 it gives 3296, so the
  // pump is due.
  if (now - g_last_pump <= 3000u) return 0;
  g_pumping = 1;
  g_handler();
  g_pumping = 0;
  set_mouse_cursor(kCursorWait);
  // Stores the time read before the handler ran, so the handler's own duration counts towards the
  // next interval.
  g_last_pump = now;
  return 1;
}

int pump_messages_busy() {
  int pumped = pump_messages_now();
  uint32_t now = g_clock();
  if (now - g_last_busy_refresh > 3000u) {
    set_mouse_cursor(kCursorWait);
    g_last_busy_refresh = now;
  }
  return pumped;
}
