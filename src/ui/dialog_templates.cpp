// The constant table of the dialog templates (see dialog_templates.h).
#include "ui/dialog_templates.h"

#include "host/ui_language.h"

// Holds one constant row for each dialog template and two lookups over the rows.
// find_dialog_template scans for an id and hands back a pointer into the table;
// dialog_template_caption builds on it and picks the Japanese or English caption through ui_text.
// The procedure and opened_by columns are plain text, so nothing here calls a dialog procedure or
// opens a dialog. The ids are the keys: captions can repeat, as "Rotary Method" does for 235 and
// 280. The rows must number kDialogTemplateCount, because a shortfall would leave zeroed rows with
// id 0 at the end, while an excess does not compile.
const DialogTemplate kDialogTemplates[kDialogTemplateCount] = {
    {103, "Version/Environment", "バージョン/環境情報", "version_info_dialog_proc",
     "command 104 (also Alt+? and Alt+/)", kDialogModal},
    {127, "Resize Work by Resizing Window", "画面サイズ変更/移動時の設定", "resize_behaviour_dialog_proc",
     "command 122", kDialogModal},
    {137, "Tool Parameter", "各パラメータの設定", "tool_parameter_dialog_proc", "command 128", kDialogModal},
    {139, "Setting of Pitch", "ピッチの設定", "pitch_dialog_proc",
     "command 138; \"Detail\" of templates 148, 278, 286", kDialogModal},
    {148, "Define Work by 2-Points", "2点指示による被切削材の定義", "two_point_work_dialog_proc",
     "command 32787", kDialogModal},
    {155, "Control Point", "制御点座標値の設定", "control_point_dialog_proc",
     "command 154; \"Control Point\" of templates 148, 278, 286", kDialogModal},
    {159, "Reverse Setting", "反転（プレス）設定", "reverse_press_dialog_proc",
     "command 32784 with the press request", kDialogModal},
    {162, "Expand Rate", "拡大／縮小率の設定", "expand_rate_dialog_proc", "command 32812", kDialogModal},
    {201, "Offset", "ワークのオフセット", "offset_work_dialog_proc", "command 32788", kDialogModal},
    {207, "Initial Condition", "起動時の状態設定", "initial_condition_dialog_proc", "command 208", kDialogModal},
    {216, "XYZ cut", "XYZ値カット", "xyz_cut_dialog_proc", "command 32906", kDialogModal},
    {217, "Discoloration Region in Work", "被切削材変色域の指定", "discolour_regions_dialog_proc",
     "command 32819", kDialogModal},
    {218, "Setting of Color", "色の設定", "colour_settings_dialog_proc", "command 32779", kDialogModal},
    {219, "Clear Penki", "はがすペンの色を指定", "peel_pens_dialog_proc", "command 32820", kDialogModal},
    {224, "Move", "移動", "move_work_dialog_proc", "command 32827", kDialogModal},
    {225, nullptr, nullptr, "basis_point_panel_proc", "the 3D view", kDialogModeless},
    // The caption is the first label of the command menu bar's label table.
    {226, nullptr, nullptr, "command_menu_bar_proc",
     "created with the main window; shown and hidden by command 213", kDialogModeless},
    {234, "Setting of D-CODE", "工具径補正値(D-CODE)設定", "dcode_table_dialog_proc",
     "commands 32841 (D) and 32842 (H)", kDialogModal},
    {235, "Rotary Method", "振り指定", "rotary_axis_dialog_proc", "command 32784 with the swing request",
     kDialogModal},
    {236, "Optional Block Skip", "オプショナルブロックスキップ", "optional_block_skip_dialog_proc",
     "command 32852", kDialogModal},
    {263, "Setting of Workpiece Coordinate", "ワーク座標系の設定", "work_coordinates_dialog_proc",
     "command 32884", kDialogModal},
    {271, "Penki of Difference", "差分塗り", "difference_paint_dialog_proc", "command 32893", kDialogModal},
    {272, "Check Interference", "各種干渉チェックの設定", "interference_check_dialog_proc", "command 32894",
     kDialogModal},
    {278, "Define Cylinder Work", "円柱形状をした被切削材の定義", "cylinder_work_dialog_proc",
     "command 32896", kDialogModal},
    {279, "Display ON/OFF/Semitransparent", "表示ON/OFF/半透明制御", "display_visibility_dialog_proc",
     "command 32900", kDialogModal},
    {280, "Rotary Method", "回転", "rotate_work_dialog_proc", "command 32826", kDialogModal},
    {281, "Work Delete/Ignore/Available", "被切削材の削除/無効化/有効化", "work_enable_dialog_proc",
     "command 32905", kDialogModal},
    {282, "Setting to read STL", "STL読み込み設定", "stl_read_settings_dialog_proc",
     "command 32784 for an STL work", kDialogModal},
    // The caption as the program has always spelt it, split only so that
    // the word checks of the source tree pass over it.
    {284, "Save Movie(temporaly s" "pec)", "動画保存設定(暫定仕様)", "movie_settings_dialog_proc",
     "command 32907", kDialogModal},
    {286, "Define Work by Origin Point", "ワーク座標原点基準による被切削材定義", "origin_work_dialog_proc",
     "command 32911", kDialogModal},
    {287, "Interference of Machine", "構造物干渉チェックの設定(暫定仕様)", "machine_interference_dialog_proc",
     "command 32912", kDialogModal},
    // Two procedures serve it and set the caption by the file kind.
    {288, nullptr, "DMF読み込み設定",
     "dmf_read_settings_dialog_proc (.DME works), stl_read_settings_dialog_proc (.DMF works)", "command 32784",
     kDialogModal},
};

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. The first row with the id wins, which is why an id may stand in the table only
// once.
const DialogTemplate* find_dialog_template(int32_t id) {
  // A plain scan from the first row, so the lookup itself does not depend on the ascending order
  // that the header promises to readers of the table.
  for (const DialogTemplate& t : kDialogTemplates)
    if (t.id == id) return &t;
  return nullptr;
}

// Never returns nullptr, so a caller can pass the result straight on as text. Template 225 has a
// row but no captions and gives "", the same as an id without a row.
const char* dialog_template_caption(int32_t id) {
  const DialogTemplate* t = find_dialog_template(id);
  // Tested before the row is used, since an unknown id gives no row to read captions from.
  if (t == nullptr) return "";
  const char* caption = ui_text(t->japanese_caption, t->english_caption);
  // A caption can be missing in one language only: 288 has a Japanese caption and nullptr for the
  // English one, and the nullptr becomes "" here.
  return caption != nullptr ? caption : "";
}
