// The layout forms of the alarm messages: the comb-blade (KUSHIHA) messages
// that name the layout pot that hit, and the tool-change wording of the
// Japanese tool alarms during a layout tool change. Stateless; reads the
// layout statuses, the tool layout, the current pot and the worker's layout
// shift.
#include <charconv>
#include <new>

#include "host/check_modes.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/tool_table.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/layout_cutting.h"
#include "simulation/simulation_worker.h"

namespace {

// Builds the alarm wording that depends on the tool layout. Two separate paths use it: comb-blade
// alarms get their own pot text and caption and are shown or logged here, while tool alarms only
// have their Japanese catalogue text swapped during a layout tool change. Both are driven by small
// tables keyed by alarm code, so a code without a row is left alone. The pot that hit comes from
// the layout statuses, and the previous pot from the worker state, so both must still hold the
// values of the alarm when a text is requested.
struct CombBladeCaption {
  int32_t code;
  const char* english;
  const char* japanese;
};

// Also serves as the membership test of uses_comb_blade_alarm, so adding a row here also reroutes
// that code away from the ordinary catalogue.
constexpr CombBladeCaption kCombBladeCaptions[] = {
    {kAlarmAttachment, "KUSHIHA interfered", "くし刃が干渉しました"},
    {kToolVsVice, "KUSHIHA and VICE interfered", "くし刃とバイスが干渉しました"},
    {kToolVsTable2, "KUSHIHA and TABLE2 interfered", "くし刃とテーブル2が干渉しました"},
    {kToolVsTable1, "KUSHIHA and TABLE1 interfered", "くし刃とテーブル1が干渉しました"},
    {kToolVsTable, "KUSHIHA and TABLE interfered", "くし刃とテーブルが干渉しました"},
};

// Endings of the Japanese tool-change wording after "工具交換(Txx→Tyy)中にTyy".
struct ToolChangeEnding {
  int32_t code;
  const char* japanese;
};

// The ending of code 1 closes with a line feed, which puts the J-key hint of the box on a line of
// its own.
constexpr ToolChangeEnding kToolChangeEndings[] = {
    {kAlarmToolDamaged, "が干渉\n"},
    {kAlarmArbor, "の工具保持具が干渉しました"},
    {kAlarmBottom, "の内径無効部分で切削しました"},
    {kAlarmTaper, "の工具側テーパー部が干渉しました"},
};

// A pot number with at least two digits ("%02d").
std::string pot_text(int32_t pot) {
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, pot);
  std::string text(digits, result.ptr);
  // Pot 7 gives "T07" and pot 123 gives "T123"; a negative number is left unpadded.
  if (pot >= 0 && text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return "T" + text;
}

// The range tests must come before the flag lookup, since the pot number is used directly as the
// array index.
bool is_layout_pot(int32_t pot) { return pot >= 0 && pot < kLayoutPotCount && g_tool_layout.flags[pot] != 0; }

const CombBladeCaption* comb_blade_caption(int32_t code) {
  for (const CombBladeCaption& caption : kCombBladeCaptions)
    if (caption.code == code) return &caption;
  return nullptr;
}

// The first pot of the layout list whose status is not none; -1 none.
int32_t first_hitting_pot() {
  // The count is capped at the list's capacity before it is used as a loop bound.
  const int32_t count = g_tool_layout.count < kMaxLayoutListEntries ? g_tool_layout.count : kMaxLayoutListEntries;
  // Entries are numbered from 1 up to and including the count; element 0 is not consulted.
  for (int32_t entry = 1; entry <= count; entry++) {
    const int32_t pot = g_tool_layout.list[entry];
    if (pot >= 0 && pot < kLayoutPotCount && g_layout_cut_state.pots[pot].status != kLayoutStatusNone) return pot;
  }
  return -1;
}

}  // namespace

int uses_comb_blade_alarm(int32_t code) {
  if (!comb_blade_caption(code)) return 0;
  const int32_t current = g_tool_table.current_pot.load();
  // A set shared-position flag rules out this first case only. With it set, current pot 3 gives 0,
  // but current pot 0 still gives 1 when pot 1 is a layout pot.
  if (g_layout_cut_state.shared_position.load() == 0 && is_layout_pot(current)) return 1;
  return current == 0 && is_layout_pot(1) ? 1 : 0;
}

int comb_blade_alarm_texts(int32_t code, std::string* text_english, std::string* text_japanese,
                           std::string* caption_english, std::string* caption_japanese) {
  const CombBladeCaption* caption = comb_blade_caption(code);
  if (!caption) return 0;
  const int32_t hitting = first_hitting_pot();
  if (hitting < 0) return 0;
  try {
    const std::string hit = pot_text(hitting);
    const std::string current = pot_text(g_tool_table.current_pot.load());
    std::string english, japanese;
    // The cases are tried in order of priority. The tool-change mark of the pot that hit comes
    // first, even during a run; then an active run; then no tool chosen; what remains is a hit
    // while a pot is selected. For example, pot 3 hitting during a change from pot 1 to pot 2
    // reads "T03 interference during tool change(T01→T02)."
    if (g_layout_cut_state.pots[hitting].tool_change) {
      const std::string previous = pot_text(g_simulation_worker_state.previous_layout_pot);
      english = hit + " interference during tool change(" + previous + "→" + current + ").\n";
      japanese = "工具交換(" + previous + "→" + current + ")中に" + hit + "が干渉\n";
    } else if (g_simulation_run_state.run_mode.load() != kRunModeIdle) {
      english = hit + " interference during cutting by " + current + ".\n";
      japanese = current + "による加工動作中に" + hit + "が干渉\n";
    } else if (g_tool_table.current_pot.load() == 0) {
      english = hit + " interference when tool isn't chosen.\n";
      japanese = "工具未選択状態で" + hit + "が干渉\n";
    } else {
      english = hit + " interference in selecting " + current + "\n";
      japanese = current + "選択状態で" + hit + "が干渉\n";
    }
    *text_english = std::move(english);
    *text_japanese = std::move(japanese);
    *caption_english = caption->english;
    *caption_japanese = caption->japanese;
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int show_comb_blade_alarm(int32_t log_mode, int32_t code) {
  std::string text_english, text_japanese, caption_english, caption_japanese;
  const int found = comb_blade_alarm_texts(code, &text_english, &text_japanese, &caption_english, &caption_japanese);
  if (found <= 0) return found;
  // The chosen pointer may refer to the local strings above, so they must stay alive and
  // unmodified until the message has been shown or written.
  const char* caption = ui_text(caption_japanese.c_str(), caption_english.c_str());
  if (log_mode != kMessageToRunLog) {
    show_message(ui_text(text_japanese.c_str(), text_english.c_str()), caption);
    return 1;
  }
  try {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, g_nc_run_status.line_counter.load());
    std::string line = "(" + std::string(digits, result.ptr) + ") - " + caption;
    write_run_log(line.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int apply_layout_tool_change_wording(int32_t code, int32_t log_mode, std::string* japanese) {
  // A zero shift means that no layout tool change is in progress, so the catalogue wording stands.
  if (g_simulation_worker_state.layout_shift == 0) return 0;
  for (const ToolChangeEnding& ending : kToolChangeEndings) {
    if (ending.code != code) continue;
    try {
      const std::string current = pot_text(g_tool_table.current_pot.load());
      // The whole text is built before the output is touched, so a failed allocation leaves the
      // catalogue wording intact. A change from pot 1 to pot 2 with code 2 gives
      // "工具交換(T01→T02)中にT02の工具保持具が干渉しました": the current pot is named twice, as the target of the
      // change and as the one that hit.
      std::string text = "工具交換(" + pot_text(g_simulation_worker_state.previous_layout_pot) + "→" + current +
                         ")中に" + current + ending.japanese;
      if (code == kAlarmToolDamaged && log_mode == kMessageToBox) text += kJapaneseJKeyHint;
      *japanese = std::move(text);
      return 1;
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  return 0;
}
