// Applying the working colour set to the colour table.
#include "app/colour_table_apply.h"

#include <cstring>

#include "app/colour_values.h"
#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "view/work_display_requests.h"
#include "work_model/work_model.h"

namespace {

// Both ends are included; equal ends mark a single list.
void mark_lists(int first, int last) {
  for (int list = first; list <= last; list++) mark_scene_display_list(list);
}

// Marks what draws one entry, leaving out lists whose display is switched off. The first test
// relies on the entry order: the work, the pens and the paint come up to kColourPenki.
void mark_entry(int32_t entry) {
  const DisplaySwitches& shown = g_display_switches;
  const bool machine = shown.machine != kShownOff;
  if (entry <= kColourPenki) return mark_work_display_for_rebuild();
  switch (entry) {
    case kColourBase: return mark_lists(33, 33);
    case kColourTopPath:
      if (shown.tool_path) mark_lists(31, 31);
      return;
    case kColourTopPath2:
      if (shown.tool_path_without_rotary) mark_lists(32, 32);
      return;
    case kColourConstruction:
      if (shown.tool_path) mark_lists(31, 31);
      if (shown.tool_path_without_rotary) mark_lists(32, 32);
      return;
    case kColourToolTop:
    case kColourToolSide:
    case kColourArbor:
      if (shown.tool != kShownOff) mark_lists(kToolDisplayList, kToolDisplayList);
      return;
    default: break;
  }
  // Everything above is independent of the machine display; the entries below belong to machine
  // parts and need no marking while it is hidden.
  if (!machine) return;
  switch (entry) {
    case kColourHead:
    case kColourHeadOneAxis:
    case kColourHeadTwoAxis: return mark_lists(11, 17);
    case kColourHead1: return mark_lists(18, 18);
    case kColourHead2: return mark_lists(19, 19);
    case kColourTable:
    case kColourTableOneAxis: return mark_lists(21, 24);
    case kColourTable1: return mark_lists(25, 25);
    case kColourTable2: return mark_lists(26, 26);
    case kColourVice: return mark_lists(27, 27);
    case kColourBasic: return mark_lists(3, 3);
    default: return;
  }
}

}  // namespace

void mark_work_display_for_rebuild() {
  WorkModel& work = g_work_models[0];
  // A grid with no X lines means that there is no work, so nothing is requested.
  if (work.nx == 0) return;
  // One byte per display block, 1 meaning changed. Without the array the level is still requested.
  if (work.changed_blocks.get() != nullptr)
    std::memset(work.changed_blocks.get(), 1, static_cast<size_t>(work.display_blocks.block_total));
  request_work_display(work.current_level);
}

float colour_entry_alpha(int32_t entry) {
  // The range tests need each group's entries to stay consecutive, from tool top to arbor and from
  // head(*) to the basic models. An entry added outside these ranges gets alpha 1.
  const ColourTable& t = g_colour_table;
  if (entry <= kColourPenki) return t.work_alpha;
  if (entry == kColourBase) return t.base_alpha;
  if (entry >= kColourToolTop && entry <= kColourArbor) return t.tool_alpha;
  if (entry >= kColourHeadOneAxis && entry <= kColourBasic) return t.machine_alpha;
  return 1.0f;
}

int32_t apply_colour_table() {
  int32_t changed = 0;
  for (int32_t e = 0; e < kColourEntryCount; e++) {
    const uint32_t colour = g_dialog_colour_set.colours[e];
    // Only the colour is compared, so a change of alpha alone does not remake a record here; the
    // rebuild functions of colour_values.cpp do that.
    if (colour == g_colour_table.colours[e]) continue;
    g_colour_table.colours[e] = colour;
    g_gl_colour_table.records[e] = colorref_to_rgba(colour, colour_entry_alpha(e));
    // Several changed pens each mark the whole work again, which leaves the block flags as the
    // first marking set them.
    mark_entry(e);
    changed++;
  }
  return changed;
}
