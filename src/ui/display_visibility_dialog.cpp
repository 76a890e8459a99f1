// The visibility dialog's logic.
#include "ui/display_visibility_dialog.h"

#include <string>

#include "app/colour_table_apply.h"
#include "app/colour_values.h"
#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "work_model/work_model.h"

namespace {

// Lets the user set work, basic shape, tool and machine to shown, hidden or semi-transparent, with
// a transparency level for each. load copies the global switches and alphas into modes_ and
// levels_, clicked and scroll change only these copies, and show redraws the controls from them.
// accept compares the copies with the globals and, for groups that differ, stores the values and
// marks or rebuilds what depends on them. The enumerators index the setting arrays, the control id
// tables and the member arrays, so all of them must keep this order.
enum { kWorkGroup, kBaseGroup, kToolGroup, kMachineGroup };

// Returns a pointer to the live global switch, so accept can both compare and store through it.
int32_t* display_setting(int32_t group) {
  DisplaySwitches& s = g_display_switches;
  int32_t* settings[kVisibilityGroupCount] = {&s.work, &s.base, &s.tool, &s.machine};
  return settings[group];
}

float* alpha_setting(int32_t group) {
  ColourTable& t = g_colour_table;
  float* alphas[kVisibilityGroupCount] = {&t.work_alpha, &t.base_alpha, &t.tool_alpha, &t.machine_alpha};
  return alphas[group];
}

// The work and the basic shape are not drawn semi-transparent at the ends
// of the scale: alpha 1 is on, alpha 0 off.
int32_t stored_mode(int32_t mode, float alpha) {
  // The exact float comparisons hold because accept computes level / 10.0f, which gives exactly 1
  // for level 10 and 0 for level 0. Semi-transparent at level 10 is thus stored as shown opaque.
  if (mode != kShownTranslucent) return mode;
  if (alpha == 1.0f) return kShownOpaque;
  if (alpha == 0.0f) return kShownOff;
  return mode;
}

void mark_lists(int first, int last) {
  for (int list = first; list <= last; list++) mark_scene_display_list(list);
}

}  // namespace

int32_t alpha_level(float alpha) {
  // Adding a half before the cast rounds to nearest: 0.26 becomes 3.1 and then level 3. The clamp
  // keeps odd alphas within the bar's range.
  const int32_t level = static_cast<int32_t>(alpha * 10.0f + 0.5f);
  return level < 0 ? 0 : level > 10 ? 10 : level;
}

void DisplayVisibilityDialogLogic::build_template(DialogModel* model) {
  model->template_id = kDisplayVisibilityTemplate;
  model->caption = "表示ON/OFF/半透明制御";
  const int32_t boxes[kVisibilityGroupCount] = {1389, 1402, 1388, 1387};
  const char* texts[kVisibilityGroupCount] = {
      "被切削材(ワーク)の表示制御  (常時「A」キー)", "基準形状の表示制御  (常時「^」キー)",
      "工具/ホルダーの表示制御  (常時「T」キー)", "機械(ヘッド/テーブル)の表示制御  (常時「Q」キー)"};
  const int32_t level_labels[kVisibilityGroupCount] = {1449, 1450, 1451, 1452};
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) {
    add_dialog_control(model, boxes[g], kControlGroup, texts[g]);
    add_dialog_control(model, kVisibilityRadios[g][0], kControlRadio, "ON", g + 1);
    add_dialog_control(model, kVisibilityRadios[g][1], kControlRadio, "OFF", g + 1);
    add_dialog_control(model, kVisibilityRadios[g][2], kControlRadio, "半透明表示", g + 1);
    add_dialog_control(model, kVisibilityBars[g], kControlStatic, "");
    add_dialog_control(model, level_labels[g], kControlStatic, "高     透明度     低");
  }
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

std::vector<ControlText> DisplayVisibilityDialogLogic::english_texts() const {
  std::vector<ControlText> texts = {{1389, "Work  (Always A key)"}, {1402, "Basic Work  (Always ^ key)"},
                                    {1388, "Tool  (Always T key)"}, {1387, "Machine  (Always Q key)"}};
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) texts.push_back({kVisibilityRadios[g][2], "Transparency"});
  for (int32_t label : {1449, 1450, 1451, 1452}) texts.push_back({label, "High   Level   Low"});
  return texts;
}

void DisplayVisibilityDialogLogic::show(DialogModel* model) const {
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) {
    // Turns the mode into a radio column; a value that is neither off nor semi-transparent shows
    // as ON.
    const int32_t mode = modes_[g] == kShownOff ? 1 : modes_[g] == kShownTranslucent ? 2 : 0;
    check_radio_button(model, kVisibilityRadios[g][mode]);
    // The level reaches the bar as decimal text in its control.
    set_control_text(model, kVisibilityBars[g], std::to_string(levels_[g]));
  }
}

void DisplayVisibilityDialogLogic::load(DialogModel* model) {
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) {
    modes_[g] = *display_setting(g);
    levels_[g] = alpha_level(*alpha_setting(g));
  }
  show(model);
}

void DisplayVisibilityDialogLogic::clicked(DialogModel* model, int32_t id) {
  const int32_t modes[3] = {kShownOpaque, kShownOff, kShownTranslucent};
  for (int32_t g = 0; g < kVisibilityGroupCount; g++)
    for (int32_t r = 0; r < 3; r++)
      if (kVisibilityRadios[g][r] == id) modes_[g] = modes[r];
  // An id that matches no radio leaves the modes alone and merely redraws.
  show(model);
}

void DisplayVisibilityDialogLogic::scroll(DialogModel* model, int32_t bar, int32_t code, int32_t position) {
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) {
    if (kVisibilityBars[g] != bar) continue;
    int32_t& level = levels_[g];
    // Line and page codes both move by one and stop at the ends, so a step left at 0 stays at 0.
    if (code == kScrollLineLeft || code == kScrollPageLeft) level = level > 0 ? level - 1 : 0;
    if (code == kScrollLineRight || code == kScrollPageRight) level = level < 10 ? level + 1 : 10;
    if (code == kScrollThumbPosition) level = position < 0 ? 0 : position > 10 ? 10 : position;
  }
  show(model);
}

bool DisplayVisibilityDialogLogic::scroll_bar_range(int32_t id, int32_t* minimum, int32_t* maximum) const {
  for (int32_t bar : kVisibilityBars) {
    if (bar != id) continue;
    *minimum = 0;
    *maximum = 10;
    return true;
  }
  return false;
}

int32_t DisplayVisibilityDialogLogic::accept(DialogModel*) {
  for (int32_t g = 0; g < kVisibilityGroupCount; g++) {
    // Compares rounded levels, not alphas: an alpha of 0.33 loads as level 3 and, if the bar is
    // not moved, keeps its 0.33 instead of becoming 0.3.
    const bool level_changed = levels_[g] != alpha_level(*alpha_setting(g));
    if (modes_[g] == *display_setting(g) && !level_changed) continue;
    float* alpha = alpha_setting(g);
    // Stored before the switch because stored_mode and the basic shape's colour record below use
    // the new alpha.
    if (level_changed) *alpha = static_cast<float>(levels_[g]) / 10.0f;
    switch (g) {
      case kWorkGroup:
        // A change of mode alone needs only the switch; the pen table and the work display are
        // redone when the level moved.
        if (level_changed) {
          rebuild_pen_table();
          mark_work_display_for_rebuild();
        }
        *display_setting(g) = stored_mode(modes_[g], *alpha);
        break;
      case kBaseGroup:
        if (level_changed) {
          // The basic shape's list is marked only while nx is not zero, but its colour record is
          // refreshed either way.
          if (g_basic_model.nx != 0) mark_lists(33, 33);
          g_gl_colour_table.records[kColourBase] = colorref_to_rgba(g_colour_table.colours[kColourBase], *alpha);
        }
        *display_setting(g) = stored_mode(modes_[g], *alpha);
        break;
      case kToolGroup:
        // Marked for a change of mode as well as of level. The mode is stored as chosen, without
        // stored_mode, so a tool at level 10 stays semi-transparent.
        mark_lists(kToolDisplayList, kToolDisplayList);
        if (level_changed) rebuild_tool_colors();
        *display_setting(g) = modes_[g];
        break;
      default:
        // The machine's lists lie in three separate ranges, both ends included; 20 is left out.
        mark_lists(2, 3);
        mark_lists(11, 19);
        mark_lists(21, 27);
        if (level_changed) rebuild_machine_part_colors();
        *display_setting(g) = modes_[g];
        break;
    }
  }
  return 1;
}
