// The colour settings dialog's logic.
#include "ui/colour_settings_dialog.h"

#include <cstdio>
#include <string>

#include "app/colour_table_apply.h"
#include "app/colour_values.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"

// Edits a working copy of the colours through a table that ties each button and swatch to one
// colour entry. Opening fills that copy, g_dialog_colour_set, writes it into the swatches, then
// removes or greys rows to suit the loaded machine. Clicks change only the working set and
// tool_top_mode_, so Cancel has nothing to undo. OK runs apply_colour_table and stores the mode.
// The template must be built before load, because the row helpers use the controls it adds.
uint32_t g_custom_colours[kCustomColourCount] = {};

// Control ids do not follow the entry order, so code must go through this table rather than
// compute an id. Pens 2 to 14 are offsets from kColourPen1, so those entries must stay
// consecutive. If kColourEntryCount grows without a new row here, the extra rows are zero-filled
// and have null texts.
const ColourRow kColourRows[kColourEntryCount] = {
    {1023, 1027, "← 被切削材(&W)", "<- Work(&W)", kColourWork},
    {1020, 1030, "← ペン1(&1)", "<- Pen1(&1)", kColourPen1},
    {1021, 1031, "← ペン2(&2)", "<- Pen2(&2)", kColourPen1 + 1},
    {1022, 1032, "← ペン3(&3)", "<- Pen3(&3)", kColourPen1 + 2},
    {1047, 1040, "← ペン4(&4)", "<- Pen4(&4)", kColourPen1 + 3},
    {1044, 1041, "← ペン5(&5)", "<- Pen5(&5)", kColourPen1 + 4},
    {1045, 1042, "← ペン6(&6)", "<- Pen6(&6)", kColourPen1 + 5},
    {1046, 1043, "← ペン7(&7)", "<- Pen7(&7)", kColourPen1 + 6},
    {1068, 1069, "← ペン8(&8)", "<- Pen8(&8)", kColourPen1 + 7},
    {1070, 1071, "← ペン9(&9)", "<- Pen9(&9)", kColourPen1 + 8},
    {1072, 1073, "← ペン10", "<- Pen10", kColourPen1 + 9},
    {1074, 1075, "← ペン11", "<- Pen11", kColourPen1 + 10},
    {1076, 1077, "← ペン12", "<- Pen12", kColourPen1 + 11},
    {1078, 1079, "← ペン13", "<- Pen13", kColourPen1 + 12},
    {1080, 1081, "← ペン14", "<- Pen14", kColourPen1 + 13},
    {1084, 1085, "← ペン15", "<- Pen15", kColourPen15},
    {1025, 1029, "← ペンキ(&P)", "<- Penki(&P)", kColourPenki},
    {1086, 1087, "← 基準形状", "<- Base", kColourBase},
    {1061, 1059, "← パス表示(&I)", "<- Top Path(&I)", kColourTopPath},
    {1063, 1062, "← パス表示2(&J)", "<- Top Path2(&J)", kColourTopPath2},
    {1067, 1066, "← パス構成点(&C)", "<- Construction(&C)", kColourConstruction},
    {1049, 1048, "← 工具有効刃(&T)", "<- Tool-Top(&T)", kColourToolTop},
    {1053, 1052, "← 工具無効部(&S)", "<- Tool-Side(&S)", kColourToolSide},
    {1051, 1050, "← 工具保持具(&H)", "<- Arbor(&H)", kColourArbor},
    {1106, 1112, "← ヘッド(1軸)", "<- Head(1-Axis)", kColourHeadOneAxis},
    {1109, 1108, "← ヘッド(2軸)", "<- Head(2-Axis)", kColourHeadTwoAxis},
    {1104, 1105, "← ヘッド", "<- Head", kColourHead},
    {1091, 1090, "← 回転ヘッド1", "<- Head1", kColourHead1},
    {1093, 1092, "← 回転ヘッド2", "<- Head2", kColourHead2},
    {1110, 1111, "← テーブル(1軸)", "<- Table(1-Axis)", kColourTableOneAxis},
    {1102, 1103, "← テーブル", "<- Table", kColourTable},
    {1095, 1094, "← 回転テーブル1", "<- Table1", kColourTable1},
    {1097, 1096, "← 回転テーブル2", "<- Table2", kColourTable2},
    {1098, 1100, "← バイス", "<- Vice", kColourVice},
    {1099, 1101, "← 機械全体", "<- Basic", kColourBasic},
    {1026, 1033, "← 背景(&B)", "<- Background(&B)", kColourBackground},
};

namespace {

// Searches by entry, not by position in the table. The callers here use the result without a test,
// so each entry they pass needs a row.
const ColourRow* row_of_entry(int32_t entry) {
  for (const ColourRow& row : kColourRows)
    if (row.entry == entry) return &row;
  return nullptr;
}

// Takes the button and swatch out of the dialog but leaves them in the model, so the loops over
// kColourRows still find them.
void remove_row(DialogModel* model, int32_t entry) {
  const ColourRow* row = row_of_entry(entry);
  for (int32_t id : {row->button, row->swatch}) {
    DialogControl* c = find_dialog_control(model, id);
    c->visible = 0;
    // Hiding alone is not enough: click_dialog_control tests enabled and not visible.
    c->enabled = 0;
  }
}

// Leaves the row visible but greyed. Both controls are disabled because a click on either one
// opens the chooser.
void disable_row(DialogModel* model, int32_t entry) {
  const ColourRow* row = row_of_entry(entry);
  set_control_enabled(model, row->button, 0);
  set_control_enabled(model, row->swatch, 0);
}

// Both ends are included, so the two slide constants must bound an unbroken run of the slides
// meant.
bool any_slide_named(int first, int last) {
  for (int s = first; s <= last; s++)
    if (!g_machine_part_models.slide_model_files[s].empty()) return true;
  return false;
}

// Removes or greys the rows of the parts the machine cannot have.
void apply_machine_rows(DialogModel* model) {
  const MachineDefinition& m = g_machine_definition;
  const MachinePartModels& parts = g_machine_part_models;
  // A rotary unit counts as given when it has either a type or a model file; one of the two is
  // enough.
  const bool table1_given = m.table1_type != kTableNone || !parts.table1_model_file.empty();
  const bool table2_given = m.table2_type != kTableNone || !parts.table2_model_file.empty();
  const bool head1_given = m.head1_type != kHeadNone || !parts.head1_model_file.empty();
  // Rows the rotary layout rules out are removed, while rows it allows but the definition leaves
  // empty are only greyed. The mixed layout keeps Table1 and Head1. A rotary type outside these
  // three leaves all four rows as they are.
  if (m.rotary_type == kRotaryHead) {
    remove_row(model, kColourTable1);
    remove_row(model, kColourTable2);
  } else if (m.rotary_type == kRotaryTable) {
    remove_row(model, kColourHead1);
    remove_row(model, kColourHead2);
    if (!table1_given) disable_row(model, kColourTable1);
    if (!table2_given) disable_row(model, kColourTable2);
  } else if (m.rotary_type == kRotaryMix) {
    remove_row(model, kColourTable2);
    remove_row(model, kColourHead2);
    if (!table1_given) disable_row(model, kColourTable1);
    if (!head1_given) disable_row(model, kColourHead1);
  }
  // n counts the axes the table moves, and the head rows depend on what is left. With n = 1, Head,
  // Head(1-Axis) and Table stay while Head(2-Axis) and Table(1-Axis) go. With n = 2, Table(1-Axis)
  // stays and both the 1-axis and 2-axis head rows go. A row that stays may still be greyed when
  // no model file is named for it.
  int32_t n = 0;
  for (uint8_t moves : m.table_moves_axis) n += moves != 0 ? 1 : 0;
  if (n == 3) remove_row(model, kColourHead);
  if (n > 1)
    remove_row(model, kColourHeadOneAxis);
  else if (!any_slide_named(kSlideHeadX, kSlideHeadZ))
    disable_row(model, kColourHeadOneAxis);
  if (n > 0)
    remove_row(model, kColourHeadTwoAxis);
  else if (!any_slide_named(kSlideHeadXY, kSlideHeadZX))
    disable_row(model, kColourHeadTwoAxis);
  if (n == 0)
    remove_row(model, kColourTable);
  else if (parts.table_model_file.empty())
    disable_row(model, kColourTable);
  if (n < 2)
    remove_row(model, kColourTableOneAxis);
  else if (!any_slide_named(kSlideTableX, kSlideTableZ))
    disable_row(model, kColourTableOneAxis);
  // These two rows do not depend on the axis layout, so they are greyed and not removed.
  if (parts.basic_model_count == 0) disable_row(model, kColourBasic);
  if (parts.vice_model_count == 0) disable_row(model, kColourVice);
}

}  // namespace

// Red is the low byte, so the bytes are printed from low to high: 0x00FF8000 gives "#0080FF". The
// top byte is ignored, and the text takes 8 of the 16 bytes with its terminator.
std::string ColourSettingsDialogLogic::swatch_text(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

void ColourSettingsDialogLogic::build_template(DialogModel* model) {
  model->template_id = kColourSettingsTemplate;
  model->caption = "色の設定";
  for (const ColourRow& row : kColourRows) {
    add_dialog_control(model, row.button, kControlButton, row.japanese);
    // A swatch is a static control, yet it can be clicked, because click_dialog_control does not
    // look at the kind. Its text stays blank until load writes the colour.
    add_dialog_control(model, row.swatch, kControlStatic, "");
  }
  add_dialog_control(model, kToolTopPenColourBox, kControlCheckBox, "工具有効刃をペン番号色で表示");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> ColourSettingsDialogLogic::english_texts() const {
  std::vector<ControlText> texts;
  for (const ColourRow& row : kColourRows) texts.push_back({row.button, row.english});
  texts.push_back({kToolTopPenColourBox, "Tool-Top -> Pen Color"});
  return texts;
}

// The box is the inverse of the mode: mode 0 checks it and greys the Tool-Top button, mode 1
// clears it and enables the button.
void ColourSettingsDialogLogic::show_mode(DialogModel* model) const {
  set_control_checked(model, kToolTopPenColourBox, tool_top_mode_ == 0 ? 1 : 0);
  set_control_enabled(model, row_of_entry(kColourToolTop)->button, tool_top_mode_ == 1 ? 1 : 0);
}

void ColourSettingsDialogLogic::load(DialogModel* model) {
  // Must come first, since the swatch texts below are read from the dialog set.
  copy_colours_to_dialog_set();
  for (const ColourRow& row : kColourRows)
    set_control_text(model, row.swatch, swatch_text(g_dialog_colour_set.colours[row.entry]));
  tool_top_mode_ = g_colour_table.tool_top_colour_mode;
  show_mode(model);
  apply_machine_rows(model);
}

void ColourSettingsDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kToolTopPenColourBox) {
    // Flips between 0 and 1, so the stored mode must be one of these. The box's own state is not
    // read; show_mode sets it again from the mode.
    tool_top_mode_ = 1 - tool_top_mode_;
    show_mode(model);
    return;
  }
  for (const ColourRow& row : kColourRows) {
    if (id != row.button && id != row.swatch) continue;
    uint32_t chosen = 0;
    // Without a chooser, or when it is cancelled, the entry and its swatch keep their colour.
    if (choose_ == nullptr || !choose_(g_dialog_colour_set.colours[row.entry], &chosen)) return;
    // Keeps the 24 colour bits and clears the top byte.
    g_dialog_colour_set.colours[row.entry] = chosen & 0xFFFFFF;
    set_control_text(model, row.swatch, swatch_text(g_dialog_colour_set.colours[row.entry]));
    return;
  }
}

int32_t ColourSettingsDialogLogic::accept(DialogModel*) {
  apply_colour_table();
  // The tool's display list is marked only when the mode really changed and the tool is shown.
  if (tool_top_mode_ != g_colour_table.tool_top_colour_mode) {
    g_colour_table.tool_top_colour_mode = tool_top_mode_;
    if (g_display_switches.tool != kShownOff) mark_scene_display_list(kToolDisplayList);
  }
  return 1;
}
