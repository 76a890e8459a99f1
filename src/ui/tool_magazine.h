// The magazine logic of the tool display panel without a toolkit: the
// layout of the tool area, the 11 pot slots and the two turning buttons,
// the pot of each slot, turning by clicks, the wheel, auto-repeat and
// "1-st" as a queue of timed steps, making the ready pot current, and the
// refusals (a plug-in temporary tool shown, a run active). This file owns
// `g_tool_magazine`; only the user-interface thread touches it.
#pragma once

#include <cstdint>

#include "ui/tool_drawing_ops.h"

inline constexpr int kToolPanelSlots = 11;
inline constexpr int kReadySlot = 5;

struct ToolPanelLayout {
  PixelRect tool_area;
  PixelRect pot_slots[kToolPanelSlots];
  PixelRect forward_button;  // ">>"
  PixelRect back_button;     // "<<"
};

struct ToolMagazine {
  int32_t ready_pot = 1;
  ToolPanelLayout layout;
  int32_t repeat_state = 0;      // 0 none, +1 ">>", -1 "<<"
  int32_t repeat_ticks = 0;
  // Queued turning steps that the timer runs one by one.
  int32_t pending_steps = 0;
  int32_t step_direction = 0;    // +1 forward, -1 back
  int32_t step_interval_ms = 0;  // 50 for "1-st", 100 for slot clicks
  int32_t select_first_at_end = 0;
  int32_t slot_repaints = 0;     // slot repaints asked since the counter was cleared
};

extern ToolMagazine g_tool_magazine;

// What a click or a button led to.
enum ToolPanelAction : int32_t {
  kPanelNothing = 0,      // refused or outside every part
  kPanelModeCycled,       // repaint the tool area
  kPanelTurning,          // steps queued: run turning_step every step_interval_ms
  kPanelRepeatStarted,    // one step done: start the repeat timer at 10 ms
  kPanelToolSelected,     // the ready pot became current: repaint tool area and view
};

// Gives `g_tool_magazine` its start value (ready pot 1, nothing queued).
void reset_tool_magazine();

// The layout for the client rectangle `client` (w = right / 11 + 1).
void compute_tool_panel_layout(const PixelRect& client, ToolPanelLayout* layout);

// The number of pots the magazine turns over: the smaller of the highest
// pot and the table's highest pot ("MAX MAGAZINE"), at least 1.
int32_t magazine_pot_count();

// The pot shown in slot `slot` (0 to 10) around ready pot `ready`:
// ready + slot - 5, wrapped into 1 to magazine_pot_count().
int32_t slot_pot(int32_t ready, int slot);

// 1 while a plug-in temporary tool is shown (slots greyed, input refused).
int temporary_tool_shown();

// Turns the ready pot by `delta` (wrapping), makes it the interpreter's
// selected tool and counts a slot repaint.
void turn_ready_pot(int32_t delta);

// A left click at (x, y) of the client: the tool area cycles the display
// mode; a top-row slot k queues 5 - k steps back, a bottom-row slot 10 - k
// as many forward; ">>" / "<<" start auto-repeat with one step; the ready
// slot makes the ready pot current (when it is defined and not current).
// Refused while a temporary tool is shown or a run is active.
int tool_panel_click(int32_t x, int32_t y);

// The "1-st" button: queues the steps to pot 1 the shorter way round (down
// when the ready pot is at most half the pots, else up, 50 ms apart); the
// selected tool becomes 1 at the end. Refused with a temporary tool shown
// or during a run.
int tool_panel_first_button();

// The wheel: a delta within +-120 steps one pot (0 counts as -1), else
// delta / 120; past the last pot the ready pot becomes 1, below 1 the last.
// Refused like the clicks, and while the view drags or its wheel settles.
// Returns kPanelNothing or kPanelTurning (done).
int tool_panel_wheel(int32_t delta);

// Runs one queued step; returns the steps left (0: the turning is over).
int32_t turning_step();

// The repeat timer's tick: 1 when the timer is to be restarted at 50 ms
// (the fifth tick), else 0; from the sixth tick on each tick steps once.
int repeat_tick();

// Ends auto-repeat (button released or left).
void stop_repeat();
