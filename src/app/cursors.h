// The mouse cursor set and the choice of cursor: the system arrow and wait
// cursors and the program's own 22 cursors (by their resource ids), the
// cursor the current mouse state calls for. This file owns `g_cursor_state`
// (the view's spin flag and mouse mode as the cursor choice reads them); the
// Qt side turns the published id into a QCursor.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int32_t kCursorArrow = 0;
inline constexpr int32_t kCursorWait = 1;
// The program's own cursors, by resource id.
inline constexpr int32_t kProgramCursorIds[22] = {238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248,
                                                  249, 250, 251, 252, 253, 254, 255, 257, 258, 265, 266};

struct CursorState {
  std::atomic<int32_t> view_spinning{0};
  std::atomic<int32_t> mouse_mode{11};  // 11 rotate drag, the default
};

extern CursorState g_cursor_state;

// Makes `cursor` (kCursorArrow, kCursorWait or a program cursor id) the
// current cursor. Never fails.
void set_mouse_cursor(int32_t cursor);

// The cursor the mouse state calls for: the arrow while the view does not
// spin; while it spins, 238 in mouse mode 11 and 258 in any other mode.
int32_t busy_cursor_for_state();

// set_mouse_cursor(busy_cursor_for_state()). Never fails.
void set_busy_cursor();

// The start-up step after the settings: builds the float colour records the
// view draws with (the window side loads the cursor artwork). Never fails.
void load_cursors_and_pens();
