// The 3D view's key map: one function on our own key codes (the Windows
// virtual-key values: letters and digits by their capital ASCII code) that
// the view widget, the macro KEY command and the command menu bar call. It
// moves the camera, switches the displays, backs up and undoes the work,
// removes disused parts, swaps the tool with stored states and steers a run.
// User-interface thread only; no state of its own.
#pragma once

#include <cstdint>

inline constexpr int32_t kViewKeyTab = 0x09;
inline constexpr int32_t kViewKeyCtrl = 0x11;
inline constexpr int32_t kViewKeyLeft = 0x25;
inline constexpr int32_t kViewKeyRight = 0x27;
inline constexpr int32_t kViewKeyDelete = 0x2E;
inline constexpr int32_t kViewKeyF1 = 0x70;  // F1 to F7 follow
inline constexpr int32_t kViewKeyOpenBracket = 0xDB;   // [
inline constexpr int32_t kViewKeyCloseBracket = 0xDD;  // ]
inline constexpr int32_t kViewKeyCaret = 0xDE;         // ^
inline constexpr int32_t kViewKeyAt = 0xC0;            // @

// The modifier state of a key.
struct ViewKeyModifiers {
  int32_t ctrl = 0;
  int32_t shift = 0;
  int32_t from_command_bar = 0;  // the key came from the command menu bar
};

// What handle_view_key did.
inline constexpr int kViewKeyIgnored = 0;   // no row matched, or keys are blocked now
inline constexpr int kViewKeyHandled = 1;
inline constexpr int kViewKeyRefused = 2;   // the row is refused while a run is active

// Handles `key` (letters by their capital code, keypad digits 0x60 to 0x69
// as digits) by the first row of the key map that matches.
// Keys that change the work or swap states (B, Delete, I, J and C as undo)
// are refused while a run is active, with status part 0 saying so. Returns
// one of the kViewKey... values.
int handle_view_key(int32_t key, const ViewKeyModifiers& modifiers);

// The refusal text of those keys during a run.
const char* view_key_refused_text();

// One step of a display cycle (0 hidden, 1 opaque, 2 translucent): one less,
// -1 becoming 2, and 2 becoming 1 when `alpha` is 0 or 1 (for the tool,
// `tool` 1: 2 becomes 0 at alpha 0 and 1 at alpha 1).
int32_t next_display_state(int32_t value, float alpha, int32_t tool);
