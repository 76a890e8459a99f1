// The work definition dialogs' logic: the shared pitch and control point
// controls, the per-template number fields, and the frame of the typed
// points (shown and read minus or plus the program origin in work
// coordinates, always stored in machine coordinates).
#include "ui/work_definition_dialogs.h"

#include "app/app_settings.h"
#include "app/dialog_services.h"
#include "app/profile_file.h"
#include "host/settings_values.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "platform/printf_numbers.h"
#include "ui/coordinate_choice.h"
#include "ui/pitch_dialog.h"
#include "work_model/automatic_pitch.h"

namespace {

// Serves three dialogs from one class, with template_ deciding which controls exist and which
// fields of g_initial_work_definition are shown and stored. load copies the choices into working
// members and writes the numbers into the fields; clicked updates those members and redraws the
// radios from them; accept checks the pitch and then stores everything. Points are held in machine
// coordinates, so load subtracts and read_numbers adds the same origin_shift. The two buttons that
// open further dialogs change global settings immediately, without waiting for OK.
constexpr int32_t kPitchField = 140;
constexpr int32_t kDetailButton = 1358;
constexpr int32_t kBoxTopRadio = 1242;
constexpr int32_t kCurrentRadio = 1243;
constexpr int32_t kSpecifyRadio = 1244;
constexpr int32_t kControlPointButton = 1245;
constexpr int32_t kSpecifiedPointLabel = 1246;
constexpr const char* kNumberFormat = "%8.3f";

// Two-point fields: XMIN, YMIN, ZMIN, XMAX, YMAX, ZMAX.
constexpr int32_t kMinFields[3] = {142, 143, 144};
// The minimum fields have the lower ids here, while their labels run the other way: 1183 to 1185
// for the maxima and 1186 to 1188 for the minima.
constexpr int32_t kMaxFields[3] = {145, 146, 147};
// Origin-point radios (-1, 0, 1) and fields (size, low margin, high margin) per axis.
constexpr int32_t kSideRadios[3][3] = {{1460, 1461, 1462}, {1470, 1471, 1472}, {1480, 1481, 1482}};
// In these three tables a field's label has the id just below the field, which add_origin_axis
// relies on: field 1464 has label 1463.
constexpr int32_t kSizeFields[3] = {1464, 1474, 1484};
constexpr int32_t kLowMarginFields[3] = {1466, 1476, 1486};
constexpr int32_t kHighMarginFields[3] = {1468, 1478, 1488};
// Cylinder fields and axis radios.
constexpr int32_t kBaseFields[3] = {1370, 1371, 1372};
constexpr int32_t kAxisRadios[3] = {1374, 1376, 1378};
constexpr int32_t kLengthField = 1381;
constexpr int32_t kOuterField = 1382;
constexpr int32_t kInnerField = 1384;

// The format is passed in because the label on the dialog has blanks inside the brackets and the
// settings file entry has none.
std::string specified_point_text(const char* format) {
  const double* p = g_work_placement_settings.defined_specified_point;
  return format_printf_numbers(format, {p[0], p[1], p[2]});
}

// Adds one axis of the origin template. texts holds the group title, the three side names from low
// to high, then the labels for size, low margin and high margin. The title's id is first_id - 1,
// so 1459 for X.
void add_origin_axis(DialogModel* model, int axis, const char* const* texts, int32_t first_id) {
  add_dialog_control(model, first_id - 1, kControlGroup, texts[0]);
  // A separate group number per axis (10, 11, 12) keeps the three side choices independent of each
  // other.
  for (int k = 0; k < 3; k++) add_dialog_control(model, kSideRadios[axis][k], kControlRadio, texts[1 + k], 10 + axis);
  add_dialog_control(model, kSizeFields[axis] - 1, kControlStatic, texts[4]);
  add_dialog_control(model, kSizeFields[axis], kControlEdit, "");
  add_dialog_control(model, kLowMarginFields[axis] - 1, kControlStatic, texts[5]);
  add_dialog_control(model, kLowMarginFields[axis], kControlEdit, "");
  add_dialog_control(model, kHighMarginFields[axis] - 1, kControlStatic, texts[6]);
  add_dialog_control(model, kHighMarginFields[axis], kControlEdit, "");
}

// The shift of shown points from stored ones: the program origin in work
// coordinates, else none.
double origin_shift(int32_t coordinate, int axis) {
  // With an origin of 100 on X, a stored 130 is shown as 30 in work coordinates, and reading 30
  // back adds 100 to give 130 again.
  return coordinate == kCoordinateChoiceWork ? g_program_origin.axes[axis] : 0.0;
}

}  // namespace

void WorkDefinitionDialogLogic::build_template(DialogModel* model) {
  model->template_id = template_;
  // The branches add what is particular to each template; any id other than the first two is built
  // as the cylinder. The pitch, control point and OK controls follow for all three.
  if (template_ == kTwoPointWorkTemplate) {
    model->caption = "2点指示による被切削材の定義";
    add_dialog_control(model, 1431, kControlGroup, "最大最小位置の座標値");
    add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
    add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
    const char* max_texts[3] = {"X座標値の最大値    :", "Y座標値の最大値    :", "Z座標値の最大値    :"};
    const char* min_texts[3] = {"X座標値の最小値    :", "Y座標値の最小値    :", "Z座標値の最小値    :"};
    for (int a = 0; a < 3; a++) {
      add_dialog_control(model, 1183 + a, kControlStatic, max_texts[a]);
      add_dialog_control(model, kMaxFields[a], kControlEdit, "");
    }
    for (int a = 0; a < 3; a++) {
      add_dialog_control(model, 1186 + a, kControlStatic, min_texts[a]);
      add_dialog_control(model, kMinFields[a], kControlEdit, "");
    }
  } else if (template_ == kOriginWorkTemplate) {
    model->caption = "ワーク座標原点基準による被切削材定義";
    const char* x[7] = {"X軸方向の位置と幅", "左端", "中心", "右端", "幅：", "左端マージン：", "右端マージン："};
    const char* y[7] = {"Y軸方向の位置と幅", "前端", "中心", "後端", "幅：", "前端マージン：", "後端マージン："};
    const char* z[7] = {"Z軸方向の位置と高さ", "底面", "中心", "上面", "高さ：", "底面マージン：", "上面マージン："};
    add_origin_axis(model, 0, x, 1460);
    add_origin_axis(model, 1, y, 1470);
    add_origin_axis(model, 2, z, 1480);
  } else {
    model->caption = "円柱形状をした被切削材の定義";
    add_dialog_control(model, 1367, kControlGroup, "円柱の基点");
    // The label ids are not consecutive, so they are listed instead of computed.
    const int32_t labels[3] = {1362, 1368, 1369};
    const char* names[3] = {"X :", "Y :", "Z :"};
    for (int a = 0; a < 3; a++) {
      add_dialog_control(model, labels[a], kControlStatic, names[a]);
      add_dialog_control(model, kBaseFields[a], kControlEdit, "");
    }
    add_dialog_control(model, 1373, kControlGroup, "円柱の方向");
    const char* axes[3] = {"X", "Y", "Z"};
    // Radio groups: 1 is the coordinate system, 2 the control point and 3 the cylinder axis, so
    // choosing in one leaves the others alone.
    for (int a = 0; a < 3; a++) add_dialog_control(model, kAxisRadios[a], kControlRadio, axes[a], 3);
    add_dialog_control(model, 1366, kControlStatic, "長さ :");
    add_dialog_control(model, kLengthField, kControlEdit, "");
    add_dialog_control(model, 1365, kControlStatic, "外径 :");
    add_dialog_control(model, kOuterField, kControlEdit, "");
    add_dialog_control(model, 1375, kControlStatic, "内径 :");
    add_dialog_control(model, kInnerField, kControlEdit, "");
    add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
    add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
  }
  bool cylinder = template_ == kCylinderWorkTemplate;
  add_dialog_control(model, 1236, kControlStatic, cylinder ? "被切削材の精度：" : "被切削材の精度 :");
  add_dialog_control(model, kPitchField, kControlEdit, "");
  add_dialog_control(model, kDetailButton, kControlButton, "詳細設定");
  add_dialog_control(model, 1241, kControlGroup, "初期制御点座標値（保存）");
  add_dialog_control(model, kBoxTopRadio, kControlRadio, cylinder ? "XY最小Ｚ最大位置（旧仕様）" : "XY最小Ｚ最大位置", 2);
  add_dialog_control(model, kCurrentRadio, kControlRadio, "現在の位置", 2);
  add_dialog_control(model, kSpecifyRadio, kControlRadio, "指定位置", 2);
  if (!cylinder) add_dialog_control(model, kSpecifiedPointLabel, kControlStatic, "");
  add_dialog_control(model, kControlPointButton, kControlButton, "座標値設定と保存");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

const char* WorkDefinitionDialogLogic::english_caption() const {
  if (template_ == kTwoPointWorkTemplate) return "Define Work by 2-Points";
  if (template_ == kOriginWorkTemplate) return "Define Work by Origin Point";
  return "Define Cylinder Work";
}

// The texts are matched to controls by id, so an id changed in build_template has to change here
// too. The template decides which ids are listed, following the branches there.
std::vector<ControlText> WorkDefinitionDialogLogic::english_texts() const {
  bool origin = template_ == kOriginWorkTemplate;
  std::vector<ControlText> texts = {
      {1236, origin ? "Pitch :" : "Work Pitch :"},
      {kDetailButton, "Detail"},
      {1241, "Initial Control Point(Saved)"},
      {kBoxTopRadio, origin ? "XY-min,Z-max" : "XY-min,Z-max(old sp" "ec)"},
      {kCurrentRadio, "Current Position"},
      {kSpecifyRadio, "Specify"},
      {kControlPointButton, "Control Point"}};
  // The origin template has no coordinate radios, as its sizes and margins are not positions in a
  // frame.
  if (template_ != kOriginWorkTemplate) {
    texts.push_back({kMachineCoordinateRadio, "Machine Coordinate"});
    texts.push_back({kWorkpieceCoordinateRadio, "Workpiece Coordinate"});
  }
  if (template_ == kTwoPointWorkTemplate) {
    const char* names[6] = {"XMAX :", "YMAX :", "ZMAX :", "XMIN :", "YMIN :", "ZMIN :"};
    texts.push_back({1431, "MIN-MAX Point"});
    // Follows the label ids, maxima first: k = 0 names 1183 "XMAX :" and k = 5 names 1188 "ZMIN
    // :".
    for (int k = 0; k < 6; k++) texts.push_back({1183 + k, names[k]});
  } else if (origin) {
    const ControlText more[] = {
        {1459, "X Position and Width"}, {1460, "Left"},   {1461, "Center"}, {1462, "Right"},
        {1463, "Width:"},               {1465, "Left Margin:"},             {1467, "Right Margin:"},
        {1469, "Y Position and Width"}, {1470, "Front"},  {1471, "Center"}, {1472, "Back"},
        {1473, "Width:"},               {1475, "Front Margin:"},            {1477, "Back Margin:"},
        {1479, "Z Position and Height"}, {1480, "Bottom"}, {1481, "Center"}, {1482, "Top"},
        {1483, "Height:"},              {1485, "Bottom Margin:"},           {1487, "Top Margin:"}};
    texts.insert(texts.end(), std::begin(more), std::end(more));
  } else {
    const ControlText more[] = {{1367, "Base Point"}, {1373, "Direction"}, {1366, "Length :"},
                                {1365, "Outer-R"},    {1375, "Inner-R"}};
    texts.insert(texts.end(), std::begin(more), std::end(more));
  }
  return texts;
}

// Sets the radios from the working members, so it has to be called after each change to them; load
// and clicked both do so.
void WorkDefinitionDialogLogic::show_choices(DialogModel* model) {
  if (template_ != kOriginWorkTemplate)
    show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate_,
                           work_coordinates_differ());
  const int32_t points[3] = {kBoxTopRadio, kCurrentRadio, kSpecifyRadio};
  // The code comes from the settings and indexes the array, so a value outside 0 to 2 checks no
  // radio instead of reading past the end.
  if (point_choice_ >= 0 && point_choice_ < 3) check_radio_button(model, points[point_choice_]);
  // Side codes run from -1 to 1 and are moved up by one to index the radios: -1 selects the low
  // side, 0 the centre and 1 the high side. Other codes check nothing.
  if (template_ == kOriginWorkTemplate)
    for (int a = 0; a < 3; a++)
      if (sides_[a] >= -1 && sides_[a] <= 1) check_radio_button(model, kSideRadios[a][sides_[a] + 1]);
  if (template_ == kCylinderWorkTemplate && axis_ >= 0 && axis_ < 3) check_radio_button(model, kAxisRadios[axis_]);
}

// With automatic pitch on, the field still shows the value but cannot be edited; accept reads it
// in both cases.
void WorkDefinitionDialogLogic::show_pitch(DialogModel* model) {
  write_field_number(model, kPitchField, "%5.3f", g_pitch_settings.work_pitch_setting);
  set_control_enabled(model, kPitchField, g_pitch_settings.auto_work_pitch == 0);
}

void WorkDefinitionDialogLogic::load(DialogModel* model) {
  const InitialWorkDefinition& d = g_initial_work_definition;
  // Has to be set before the number loop, which takes its shift from coordinate_.
  coordinate_ = g_dme_data_settings.input_coordinate;
  point_choice_ = g_work_placement_settings.defined_work_point;
  for (int a = 0; a < 3; a++) sides_[a] = d.aligned_side[a];
  axis_ = d.cylinder_axis;
  show_choices(model);
  for (int a = 0; a < 3; a++) {
    // Applied to the corner and base positions; sizes and margins are lengths and stay the same in
    // either frame.
    double shift = origin_shift(coordinate_, a);
    if (template_ == kTwoPointWorkTemplate) {
      write_field_number(model, kMinFields[a], kNumberFormat, d.box_min[a] - shift);
      write_field_number(model, kMaxFields[a], kNumberFormat, d.box_max[a] - shift);
    } else if (template_ == kOriginWorkTemplate) {
      write_field_number(model, kSizeFields[a], kNumberFormat, d.aligned_size[a]);
      write_field_number(model, kLowMarginFields[a], kNumberFormat, d.aligned_low_margin[a]);
      write_field_number(model, kHighMarginFields[a], kNumberFormat, d.aligned_high_margin[a]);
    } else {
      write_field_number(model, kBaseFields[a], kNumberFormat, d.cylinder_base[a] - shift);
    }
  }
  // These are single values rather than one per axis, so they stand outside the loop.
  if (template_ == kCylinderWorkTemplate) {
    write_field_number(model, kLengthField, kNumberFormat, d.cylinder_length);
    write_field_number(model, kOuterField, kNumberFormat, d.cylinder_outer_diameter);
    write_field_number(model, kInnerField, kNumberFormat, d.cylinder_inner_diameter);
  }
  show_pitch(model);
  set_control_text(model, kSpecifiedPointLabel, specified_point_text("( %.3f, %.3f, %.3f )"));
}

// Choices change working members and take effect at OK. The Detail and control point buttons run
// another dialog from here and then refresh what it may have changed.
void WorkDefinitionDialogLogic::clicked(DialogModel* model, int32_t id) {
  // Switching the frame does not rewrite the numbers on display; it changes how they are read at
  // OK. With an origin of 100, a typed 30 is stored as 130 in work coordinates and as 30 in
  // machine coordinates.
  if (id == kMachineCoordinateRadio) coordinate_ = kCoordinateChoiceMachine;
  if (id == kWorkpieceCoordinateRadio) coordinate_ = kCoordinateChoiceWork;
  if (id == kBoxTopRadio) point_choice_ = kControlPointBoxTop;
  if (id == kCurrentRadio) point_choice_ = kControlPointCurrent;
  if (id == kSpecifyRadio) point_choice_ = kControlPointSpecify;
  for (int a = 0; a < 3; a++) {
    // The reverse of the mapping in show_choices: radio index 0, 1, 2 becomes side -1, 0, 1.
    for (int k = 0; k < 3; k++)
      if (id == kSideRadios[a][k]) sides_[a] = k - 1;
    if (id == kAxisRadios[a]) axis_ = a;
  }
  if (id == kDetailButton) {
    apply_detail_pitch_result(run_work_dialog(kPitchDialogTemplate));
    // Rereads the settings after the pitch dialog, replacing any text typed in the pitch field and
    // enabling or disabling it for the automatic mode.
    show_pitch(model);
  }
  // The point is stored only when the control point dialog returns 1; any other result leaves the
  // setting and the label as they were.
  if (id == kControlPointButton && run_work_dialog(kControlPointDialogTemplate) == 1) {
    store_specified_point_from_position();
    set_control_text(model, kSpecifiedPointLabel, specified_point_text("( %.3f, %.3f, %.3f )"));
  }
  // Runs for every id, so the radios match the members even after a button click.
  show_choices(model);
}

// Names the two buttons whose effects do not wait for OK; clicked handles both.
bool WorkDefinitionDialogLogic::acts_at_once(int32_t id) const {
  return id == kDetailButton || id == kControlPointButton;
}

// Stores the fields of the current template and leaves those of the other two shapes as they are.
// It uses coordinate_ as chosen at the time of OK, which may differ from the frame the numbers
// were loaded in.
void WorkDefinitionDialogLogic::read_numbers(DialogModel* model) {
  InitialWorkDefinition& d = g_initial_work_definition;
  for (int a = 0; a < 3; a++) {
    // The opposite sign to load, which turns typed work coordinates back into machine coordinates.
    double shift = origin_shift(coordinate_, a);
    if (template_ == kTwoPointWorkTemplate) {
      d.box_min[a] = read_field_number(model, kMinFields[a]) + shift;
      d.box_max[a] = read_field_number(model, kMaxFields[a]) + shift;
    } else if (template_ == kOriginWorkTemplate) {
      d.aligned_side[a] = sides_[a];
      d.aligned_size[a] = read_field_number(model, kSizeFields[a]);
      d.aligned_low_margin[a] = read_field_number(model, kLowMarginFields[a]);
      d.aligned_high_margin[a] = read_field_number(model, kHighMarginFields[a]);
    } else {
      d.cylinder_base[a] = read_field_number(model, kBaseFields[a]) + shift;
    }
  }
  if (template_ == kCylinderWorkTemplate) {
    d.cylinder_axis = axis_;
    d.cylinder_length = read_field_number(model, kLengthField);
    d.cylinder_outer_diameter = read_field_number(model, kOuterField);
    d.cylinder_inner_diameter = read_field_number(model, kInnerField);
  }
}

int32_t WorkDefinitionDialogLogic::accept(DialogModel* model) {
  double pitch = read_field_number(model, kPitchField);
  // Written as a negated test so that a NaN is refused along with zero and negative values. It
  // comes before any store, so a refusal changes no setting, and the return of 0 tells the caller
  // that OK was not accepted.
  if (!(pitch > 0.0)) {
    show_pitch_refused_message();
    return 0;
  }
  // Without coordinate radios the origin template has no choice to save, so the setting is left
  // alone.
  if (template_ != kOriginWorkTemplate) g_dme_data_settings.input_coordinate = coordinate_;
  g_work_placement_settings.defined_work_point = point_choice_;
  read_numbers(model);
  g_pitch_settings.work_pitch_setting = pitch;
  return 1;
}

int32_t store_specified_point_from_position() {
  // get_program_position fills five axes; the two rotary ones are dropped below.
  double position[5];
  get_program_position(position);
  double* point = g_work_placement_settings.defined_specified_point;
  // Memory is updated before the file, because specified_point_text formats the value from the
  // setting. Memory keeps the full precision, while the file gets three decimals.
  for (int a = 0; a < 3; a++) point[a] = position[a];
  ProfileFile profile;
  const std::string& path = g_file_names.settings_path;
  // The existing file is read first so that saving writes back its other entries along with the
  // changed one.
  load_profile_file(&profile, path);
  if (set_profile_value(&profile, "Define", "SPECIFIED POINT", specified_point_text("(%.3f,%.3f,%.3f)")) != 1)
    return -1;
  // Turns the save result into the two return values: 1 for success and -1 for anything else.
  return save_profile_file(profile, path, nullptr) == 1 ? 1 : -1;
}
