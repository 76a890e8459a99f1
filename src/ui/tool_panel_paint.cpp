// The tool display panel's painting: tool area, slots, ready-slot arcs.
#include "ui/tool_panel_paint.h"

#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/ui_language.h"
#include "machine/tool_table.h"
#include "platform/printf_numbers.h"
#include "ui/tool_magazine.h"
#include "ui/tool_parameter_texts.h"
#include "ui/tool_profile_drawing.h"

namespace {

// Turns the tool table and the magazine state into drawing primitives appended to a list.
// paint_tool_display chooses the parts, and each pot drawn goes through derive_pot_drawing, whose
// result feeds the profile drawing. Positions come from the layout in g_tool_magazine, which must
// be computed beforehand. tool_panel_paint_allowed is a separate gate that decides whether a paint
// may happen during a run.
constexpr uint32_t kRed = make_colour(255, 0, 0);
constexpr uint32_t kCyan = make_colour(0, 255, 255);
constexpr uint32_t kButtonFace = make_colour(212, 208, 200);

// The result points into the tool table and into `d`, so `d` must outlive its use. The pot indexes
// the table unchecked here, and both callers first let derive_pot_drawing accept it.
ToolProfileInput profile_input(int32_t pot, const PotDrawing& d, const PixelRect& rect) {
  const ToolTable& t = g_tool_table;
  ToolProfileInput in;
  in.rect = rect;
  in.pot = pot;
  in.shape = &t.shapes[pot];
  in.length = &t.lengths[pot];
  in.arbor = &t.arbors[pot];
  in.shift = t.shifts[pot];
  in.pen = t.pens[pot];
  in.geometry = &d.geometry;
  in.display_mode = g_tool_display_panel.view_mode.load();
  in.hide_pot_number = temporary_tool_shown();
  return in;
}

// Cuts 15 pixels off the top and bottom, then shifts the rest. A slot from 100 to 160 with down =
// 10 becomes 125 to 155.
PixelRect narrowed(const PixelRect& r, int32_t down) { return {r.left, r.top + 15 + down, r.right, r.bottom - 15 + down}; }

void pot_number(DrawOps* ops, const PixelRect& r, int32_t pot) {
  add_text(ops, {r.right - 21, r.bottom - 11, r.right, r.bottom}, format_printf_numbers("%02d", {double(pot)}),
           kCyan, kTextRight);
}

void paint_tool_area(DrawOps* ops) {
  const PixelRect& area = g_tool_magazine.layout.tool_area;
  add_fill_rect(ops, area, kBlackColour);
  const int32_t pot = g_tool_table.current_pot.load();
  PotDrawing d;
  // The black fill is already queued, so a current pot without a defined shape leaves an empty
  // area.
  if (!derive_pot_drawing(pot, &d)) return;
  draw_tool_profile(profile_input(pot, d, area), ops);
  draw_tool_parameter_texts(area, g_tool_table.shapes[pot], g_tool_table.lengths[pot], g_tool_table.arbors[pot], ops);
}

void paint_slots(DrawOps* ops) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  if (temporary_tool_shown()) {
    for (const PixelRect& r : l.pot_slots) add_fill_rect(ops, r, kGreyBrush);
    add_text(ops, narrowed(l.pot_slots[kReadySlot], 0), "TMP", kRed, kTextCentre);
    return;
  }
  const int32_t current = g_tool_table.current_pot.load();
  for (int j = 0; j < kToolPanelSlots; j++) {
    const PixelRect& r = l.pot_slots[j];
    add_fill_rect(ops, r, kBlackColour);
    // The pot wraps round, so a magazine with fewer than 11 pots shows the same pot in several
    // slots. With 4 pots and ready pot 1, slots 1, 5 and 9 all hold pot 1.
    const int32_t c = slot_pot(g_tool_magazine.ready_pot, j);
    PotDrawing d;
    if (!derive_pot_drawing(c, &d)) {
      pot_number(ops, r, c);
      continue;
    }
    // The current pot gets a grey slot with its number instead of a profile. This test comes
    // first, so a ready pot that is also current reads "Used" and not "Ready".
    if (c == current) {
      add_fill_rect(ops, r, kGreyBrush);
      pot_number(ops, r, c);
      add_text(ops, narrowed(r, 0), ui_text("使用中", "Used"), kRed, kTextCentre);
    } else {
      draw_tool_profile(profile_input(c, d, r), ops);
      if (j == kReadySlot) add_text(ops, narrowed(r, 10), ui_text("待機中", "Ready"), kRed, kTextCentre);
    }
  }
}

// ">>" and "<<", raised, or pressed while their auto-repeat runs.
void paint_turn_buttons(DrawOps* ops) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  const PixelRect* buttons[2] = {&l.forward_button, &l.back_button};
  const char* labels[2] = {">>", "<<"};
  for (int b = 0; b < 2; b++) {
    // Index 0 pairs with +1 and index 1 with -1, so at most one button is pressed and state 0
    // leaves both raised.
    const int32_t pressed = g_tool_magazine.repeat_state == (b == 0 ? 1 : -1);
    add_fill_rect(ops, *buttons[b], kButtonFace);
    add_cell_frame(ops, *buttons[b], pressed ? 0 : 1);
    add_text(ops, *buttons[b], labels[b], kBlackColour, kTextCentre);
  }
}

void paint_ready_arcs(DrawOps* ops) {
  const ToolPanelLayout& l = g_tool_magazine.layout;
  const int32_t L4 = l.pot_slots[4].left, T5 = l.pot_slots[kReadySlot].top, B5 = l.pot_slots[kReadySlot].bottom;
  const int32_t m = (l.pot_slots[kReadySlot].left + l.pot_slots[kReadySlot].right) / 2;
  // Both radii lie 4 pixels either side of the distance from slot 4's left edge to the middle of
  // the ready slot. With that edge at 80 and the middle at 40 they are 44 and 36. They stay
  // positive as long as the edge is more than 4 pixels right of the middle.
  for (int32_t radius : {L4 - m + 4, L4 - m - 4}) {
    add_arc(ops, L4, T5, radius, 90, 90, kBlackColour);
    add_arc(ops, L4, B5, radius, 180, 90, kBlackColour);
  }
}

}  // namespace

int derive_pot_drawing(int32_t pot, PotDrawing* out) {
  const ToolTable& t = g_tool_table;
  // The range tests must stand before the shape lookup, since they keep the index inside the
  // table.
  if (pot < 0 || pot > max_tool_pot() || !t.shapes[pot].defined) return 0;
  out->copy.shape = t.shapes[pot];
  out->copy.length = t.lengths[pot];
  out->copy.arbor = t.arbors[pot];
  derive_tool_geometry(&out->copy, 0.0, &out->geometry);
  return 1;
}

void paint_tool_display(int32_t part, DrawOps* ops) {
  if (part & kPaintToolArea) paint_tool_area(ops);
  if (part & kPaintSlots) {
    paint_slots(ops);
    paint_turn_buttons(ops);
    paint_ready_arcs(ops);
  }
}

int tool_panel_paint_allowed() {
  if (g_simulation_run_state.run_mode.load() <= kRunModeIdle) return 1;
  int32_t sent = kToolPanelRepaintSent;
  // Testing for a sent repaint and clearing it is one atomic step, so one request lets one paint
  // through. The next paint finds it cleared, sets it to wanted and is held back.
  if (g_tool_display_panel.repaint_request.compare_exchange_strong(sent, kToolPanelRepaintNone)) return 1;
  g_tool_display_panel.repaint_request.store(kToolPanelRepaintWanted);
  return 0;
}
