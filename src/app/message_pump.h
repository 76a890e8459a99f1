// The message pump that long operations on the user-interface thread call
// between their steps: at most once every three seconds it lets the window
// system handle the pending events, with the busy cursor shown. It never
// discards an event and never re-enters itself (an event handled inside it
// that starts another long operation does not pump again). This file owns
// the pump's times and the installed event handler.
#pragma once

#include <cstdint>

// The window side: handles the pending events once and returns. Null (the
// default, no display) makes the pump do nothing.
void set_message_pump_handler(void (*handle_pending_events)());

// The pump: nothing when less than 3000 ms passed since the last pump or
// while a pump is running; otherwise handles the pending events and shows
// the busy cursor. Returns 1 when it pumped, else 0.
int pump_messages_now();

// pump_messages_now, then the busy cursor again when more than 3000 ms
// passed since it was last refreshed. Returns what the pump returned.
int pump_messages_busy();

// Sets the pump's clock (tests); nullptr restores the process clock.
void set_message_pump_clock(uint32_t (*clock)());
