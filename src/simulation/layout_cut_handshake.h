// The exclusion between the layout cut of the worker and the layout tool
// display of the view: while one switches the current tool through the
// layout pots, the other waits. This file owns `g_layout_cut_handshake` and
// the mutex behind it.
#pragma once

#include <atomic>
#include <cstdint>

// Flags for display and tests; the exclusion itself is the mutex.
struct LayoutCutHandshake {
  std::atomic<int32_t> busy{0};            // 1 while the worker cuts with the layout pots
  std::atomic<int32_t> worker_waiting{0};  // 1 while the worker waits for the view's layout drawing
};

extern LayoutCutHandshake g_layout_cut_handshake;

// The view, before it builds the layout tool display (which switches the
// current tool): waits until no layout cut runs, then holds the layout tools
// and sets `layout_drawing` of the run state. Pair every call with
// end_layout_tool_drawing on the same thread; never call it twice without
// ending. Never fails.
void begin_layout_tool_drawing();

// The same without waiting. Returns 1 when the drawing may begin (as above),
// 0 when a layout cut runs now (nothing changed: draw the layout later).
int try_begin_layout_tool_drawing();

// The view, when the layout tool display is built and the current tool is
// back: clears `layout_drawing` and lets a waiting layout cut go on. Only
// after a successful begin on this thread. Never fails.
void end_layout_tool_drawing();

// The worker, before a layout cut: waits (with `worker_waiting` set) while
// the view draws the layout, then holds the layout tools and sets `busy`.
// Pair with end_layout_cut on the same thread. Never fails.
void begin_layout_cut();

// The worker, after a layout cut: clears `busy` and releases the layout
// tools. Only after begin_layout_cut on this thread. Never fails.
void end_layout_cut();
