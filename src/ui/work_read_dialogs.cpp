// The STL and coordinate-only read settings dialogs' logic: working copies
// of the coordinate choice, the six scale and mirror flags and the grid
// logic; the number fields follow their flags; OK reads only the numbers of
// the flags that are on.
#include "ui/work_read_dialogs.h"

#include "app/app_settings.h"
#include "app/work_command_records.h"
#include "ui/coordinate_choice.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"

namespace {

// Collects how a work file is to be placed when it is read: its coordinate system and, for STL,
// scaling, mirroring and the grid logic. Two classes share the helpers for the coordinate group,
// and one of them serves both the full STL form and a short form, switched by a flag fixed at
// construction. Clicks change only members, after which the controls are redrawn from them. On OK
// the choices go to the global settings and the adjust flag is brought up to date, so that the
// reader that follows finds a consistent set.
constexpr int32_t kScaleBoxes[3] = {1425, 1426, 1427};
constexpr int32_t kFactorFields[3] = {1428, 1429, 1430};
constexpr int32_t kCentreLabels[3] = {1440, 1441, 1442};
constexpr int32_t kCentreFields[3] = {1431, 1432, 1433};
constexpr int32_t kMirrorBoxes[3] = {1434, 1435, 1436};
constexpr int32_t kPlaneFields[3] = {1437, 1438, 1439};
// The grid logic radios and their values.
constexpr int32_t kGridRadios[7] = {1397, 1401, 1402, 1403, 1404, 1399, 1400};
// Paired by position with the radio ids above: the size names the axis and the sign the direction.
// Value -2 is entry 4, radio 1404, the -Y direction. Reordering one array without the other would
// store a different direction than the one shown.
constexpr int32_t kGridValues[7] = {0, 1, -1, 2, -2, 3, -3};
constexpr const char* kFactorFormat = "%8.5f";
constexpr const char* kLengthFormat = "%8.4f";

void add_coordinate_group(DialogModel* model) {
  add_dialog_control(model, 1456, kControlGroup, "座標系の選択");
  add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
  add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
}

const ControlText kCoordinateTexts[] = {{1456, "Select Coordinate"},
                                        {kMachineCoordinateRadio, "Machine Coordinate"},
                                        {kWorkpieceCoordinateRadio, "Workpiece Coordinate"}};

// Returns the new choice for a click on either radio and hands the current one back for other ids,
// so callers can pass each click through without testing it first.
int32_t coordinate_clicked(int32_t id, int32_t coordinate) {
  if (id == kMachineCoordinateRadio) return kCoordinateChoiceMachine;
  if (id == kWorkpieceCoordinateRadio) return kCoordinateChoiceWork;
  return coordinate;
}

// Whether the pair can be used depends here on the two coordinate systems differing, a different
// test from the frame rotation that the move dialog asks for.
void show_choice(DialogModel* model, int32_t coordinate) {
  show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate,
                         work_coordinates_differ());
}

}  // namespace

void StlReadSettingsDialogLogic::build_template(DialogModel* model) {
  model->template_id = height_map_ ? kCoordinateReadSettingsTemplate : kStlReadSettingsTemplate;
  model->caption = height_map_ ? "DMF読み込み設定" : "STL読み込み設定";
  add_coordinate_group(model);
  // The short form ends here with only the coordinate group and its buttons. The other methods
  // test the same flag before they change the enabling or store scale, mirror and grid values.
  if (height_map_) {
    add_dialog_control(model, kDialogOk, kControlButton, "OK");
    add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
    return;
  }
  add_dialog_control(model, 1457, kControlGroup, "座標変換の指定");
  const char* scales[3] = {"X軸スケール　（ 倍率：", "Y軸スケール　（ 倍率：", "Z軸スケール　（ 倍率："};
  const char* mirrors[3] = {"X軸ミラー ( 中心：", "Y軸ミラー ( 中心：", "Z軸ミラー ( 中心："};
  for (int a = 0; a < 3; a++) {
    add_dialog_control(model, kScaleBoxes[a], kControlCheckBox, scales[a]);
    add_dialog_control(model, kFactorFields[a], kControlEdit, "");
    add_dialog_control(model, kCentreLabels[a], kControlStatic, "中心：");
    add_dialog_control(model, kCentreFields[a], kControlEdit, "");
  }
  for (int a = 0; a < 3; a++) {
    add_dialog_control(model, kMirrorBoxes[a], kControlCheckBox, mirrors[a]);
    add_dialog_control(model, kPlaneFields[a], kControlEdit, "");
  }
  add_dialog_control(model, 1458, kControlGroup, "格子点計算ロジック");
  add_dialog_control(model, kGridRadios[0], kControlRadio, "標準モード", 2);
  add_dialog_control(model, 1443, kControlStatic,
                     "※STLが立体として閉じていない場合、隙間がある場合など、うまく取り込めない場合には以下を選択してみて"
                     "下さい。ただし、基準方向から見て負角の部分は埋められてしまいます。");
  const char* directions[6] = {"+X方向基準", "-X方向基準", "+Y方向基準", "-Y方向基準", "+Z方向基準", "-Z方向基準"};
  // Label k belongs to radio k + 1, since entry 0 is the standard mode added above. For example,
  // label 3, -Y, goes to entry 4, id 1404.
  for (int k = 0; k < 6; k++) add_dialog_control(model, kGridRadios[1 + k], kControlRadio, directions[k], 2);
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

std::vector<ControlText> StlReadSettingsDialogLogic::english_texts() const {
  std::vector<ControlText> texts(std::begin(kCoordinateTexts), std::end(kCoordinateTexts));
  // The short form has just the coordinate group, so the shared texts are enough. The remaining
  // ones name controls that its template does not create.
  if (height_map_) return texts;
  const ControlText more[] = {
      {1457, "Change Coordinate"},
      {kScaleBoxes[0], "X-Scale      ( Rate: "},
      {kScaleBoxes[1], "Y-Scale      ( Rate: "},
      {kScaleBoxes[2], "Z-Scale      ( Rate: "},
      {kCentreLabels[0], "Center:"},
      {kCentreLabels[1], "Center:"},
      {kCentreLabels[2], "Center:"},
      {kMirrorBoxes[0], "X-Mirror  ( Center: "},
      {kMirrorBoxes[1], "Y-Mirror  ( Center: "},
      {kMirrorBoxes[2], "Z-Mirror  ( Center: "},
      {1458, "Calculation Logic"},
      {kGridRadios[0], "Standard"},
      {1443, "Note : When STL isn't closed as solid, When there is a gap in STL, When STL can't normally be taken in. "
             "Please choose below. but the part which isn't seen from specified direction is buried."},
      {kGridRadios[1], "+X Directtion"},
      {kGridRadios[2], "-X Directtion"},
      {kGridRadios[3], "+Y Directtion"},
      {kGridRadios[4], "-Y Directtion"},
      {kGridRadios[5], "+Z Directtion"},
      {kGridRadios[6], "-Z Directtion"}};
  texts.insert(texts.end(), std::begin(more), std::end(more));
  return texts;
}

// Draws the check boxes from the flags and opens each number field only while its flag is on. The
// factor and the centre follow the same scale flag, while the mirror plane follows its own. A
// closed field keeps its text, so ticking the box again brings back what was typed.
void StlReadSettingsDialogLogic::show_enabled(DialogModel* model) {
  for (int a = 0; a < 3; a++) {
    set_control_checked(model, kScaleBoxes[a], scale_on_[a]);
    set_control_checked(model, kMirrorBoxes[a], mirror_on_[a]);
    set_control_enabled(model, kFactorFields[a], scale_on_[a]);
    set_control_enabled(model, kCentreFields[a], scale_on_[a]);
    set_control_enabled(model, kPlaneFields[a], mirror_on_[a]);
  }
}

void StlReadSettingsDialogLogic::load(DialogModel* model) {
  const StlImportTransform& t = g_stl_import_transform;
  coordinate_ = g_work_file_settings.import_coordinate;
  grid_logic_ = g_dme_data_shell_settings.stl_axis;
  for (int a = 0; a < 3; a++) {
    // Flags are reduced to 0 or 1 because clicked flips them as 1 minus the value. A stored 5
    // would otherwise turn into -4, which still counts as on.
    scale_on_[a] = t.scale_on[a] ? 1 : 0;
    mirror_on_[a] = t.mirror_on[a] ? 1 : 0;
    // Numbers are written even for axes whose flag is off, so ticking a box reveals the last
    // stored values instead of an empty field.
    write_field_number(model, kFactorFields[a], kFactorFormat, t.scale_factor[a]);
    write_field_number(model, kCentreFields[a], kLengthFormat, t.scale_centre[a]);
    write_field_number(model, kPlaneFields[a], kLengthFormat, t.mirror_plane[a]);
  }
  show_choices(model);
}

void StlReadSettingsDialogLogic::show_choices(DialogModel* model) {
  show_choice(model, coordinate_);
  // A grid value that is not in the table checks no radio here and stays in the member, so OK
  // would store it unchanged.
  for (int k = 0; k < 7; k++)
    if (kGridValues[k] == grid_logic_) check_radio_button(model, kGridRadios[k]);
  if (!height_map_) show_enabled(model);
}

// A click matches at most one of these tests. The members are changed first and the form is then
// redrawn as a whole, which is how ticking a scale box also opens its two fields.
void StlReadSettingsDialogLogic::clicked(DialogModel* model, int32_t id) {
  coordinate_ = coordinate_clicked(id, coordinate_);
  for (int a = 0; a < 3; a++) {
    if (id == kScaleBoxes[a]) scale_on_[a] = 1 - scale_on_[a];
    if (id == kMirrorBoxes[a]) mirror_on_[a] = 1 - mirror_on_[a];
  }
  for (int k = 0; k < 7; k++)
    if (id == kGridRadios[k]) grid_logic_ = kGridValues[k];
  show_choices(model);
}

int32_t StlReadSettingsDialogLogic::accept(DialogModel* model) {
  StlImportTransform& t = g_stl_import_transform;
  g_work_file_settings.import_coordinate = coordinate_;
  // On the short form the stored transform and grid logic must survive, because the user never saw
  // them. Only the import coordinate is written there.
  if (!height_map_) {
    for (int a = 0; a < 3; a++) {
      t.scale_on[a] = scale_on_[a];
      t.mirror_on[a] = mirror_on_[a];
      // Numbers are taken only for flags that are on. With X scaling unticked, the earlier factor
      // and centre stay stored and reappear the next time the dialog opens.
      if (scale_on_[a]) {
        t.scale_factor[a] = read_field_number(model, kFactorFields[a]);
        t.scale_centre[a] = read_field_number(model, kCentreFields[a]);
      }
      if (mirror_on_[a]) t.mirror_plane[a] = read_field_number(model, kPlaneFields[a]);
    }
    g_dme_data_shell_settings.stl_axis = grid_logic_;
  }
  // This has to come after the flags and numbers are stored: the call is given only the coordinate
  // choice and takes the rest from the global transform.
  update_stl_import_adjust(coordinate_ == kCoordinateChoiceWork);
  return 1;
}

void DmeReadSettingsDialogLogic::build_template(DialogModel* model) {
  model->template_id = kCoordinateReadSettingsTemplate;
  model->caption = "DME読み込み設定";
  add_coordinate_group(model);
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

std::vector<ControlText> DmeReadSettingsDialogLogic::english_texts() const {
  return std::vector<ControlText>(std::begin(kCoordinateTexts), std::end(kCoordinateTexts));
}

void DmeReadSettingsDialogLogic::load(DialogModel* model) {
  coordinate_ = g_work_file_settings.import_coordinate;
  show_choice(model, coordinate_);
}

void DmeReadSettingsDialogLogic::clicked(DialogModel* model, int32_t id) {
  coordinate_ = coordinate_clicked(id, coordinate_);
  show_choice(model, coordinate_);
}

int32_t DmeReadSettingsDialogLogic::accept(DialogModel*) {
  g_work_file_settings.import_coordinate = coordinate_;
  // The flag depends on the coordinate choice alone here. Scale or mirror flags left on by an
  // earlier STL read keep their values but do not set it.
  g_stl_import_transform.adjust = coordinate_ == kCoordinateChoiceWork ? 1 : 0;
  return 1;
}

std::unique_ptr<DialogLogic> make_coordinate_read_settings_logic() {
  // The two forms look alike but finish differently: this one sets the adjust flag directly, the
  // other lets the scaling and mirroring count as well.
  if (g_work_command_names.reading_kind == kWorkKindDme) return std::make_unique<DmeReadSettingsDialogLogic>();
  return std::make_unique<StlReadSettingsDialogLogic>(true);
}
