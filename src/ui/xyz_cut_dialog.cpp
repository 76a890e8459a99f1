// The XYZ cut dialog's logic: the work's extent in the chosen frame, the
// widening of the three-decimal fields, and the faces that cut on OK.
#include "ui/xyz_cut_dialog.h"

#include "app/work_command_records.h"
#include "host/settings_values.h"
#include "machine/work_offset_frames.h"
#include "ui/coordinate_choice.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

namespace {

// Lets the user shrink a box around the work and records which of its faces then cut. The extent
// members hold the exact size of the work in the frame now chosen, while the fields hold the
// rounded and editable copy. On OK the two are compared axis by axis to set the face flags, so
// both must belong to the same frame. For that reason one method recomputes the extent and
// rewrites the fields together, on load and on each change of frame.
constexpr int32_t kMaxFields[3] = {1016, 1018, 1019};
constexpr int32_t kMinFields[3] = {1015, 1017, 1020};
constexpr int32_t kKeepOutsideBox = 1524;
constexpr const char* kNumberFormat = "%8.3f";
constexpr int kMinFaces[3] = {kFaceXMin, kFaceYMin, kFaceZMin};
constexpr int kMaxFaces[3] = {kFaceXMax, kFaceYMax, kFaceZMax};

}  // namespace

void XyzCutDialogLogic::build_template(DialogModel* model) {
  model->template_id = kXyzCutTemplate;
  model->caption = "XYZ値カット";
  add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
  add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
  const char* max_names[3] = {"XMAX", "YMAX", "ZMAX"};
  const char* min_names[3] = {"XMIN", "YMIN", "ZMIN"};
  for (int a = 0; a < 3; a++) {
    // The captions have no id of their own and are the same in both languages, so the English
    // texts do not list them.
    add_dialog_control(model, -1, kControlStatic, max_names[a]);
    add_dialog_control(model, kMaxFields[a], kControlEdit, "");
  }
  for (int a = 0; a < 3; a++) {
    add_dialog_control(model, -1, kControlStatic, min_names[a]);
    add_dialog_control(model, kMinFields[a], kControlEdit, "");
  }
  add_dialog_control(model, 1444, kControlStatic, "本ダイアログ表示直後は、処理前の最大最小値が設定されています。");
  add_dialog_control(model, kKeepOutsideBox, kControlCheckBox, "指定範囲外を残す");
  add_dialog_control(model, kDialogOk, kControlButton, "&OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> XyzCutDialogLogic::english_texts() const {
  return {{kMachineCoordinateRadio, "Machine Coordinate"},
          {kWorkpieceCoordinateRadio, "Workpiece Coordinate"},
          {1444, "*Following value is Max and Min value before processing."},
          {kKeepOutsideBox, "Remove specified range"}};
}

// Computes the work's extent in the chosen frame and writes it to the six
// fields.
void XyzCutDialogLogic::show_extent(DialogModel* model) {
  // Only the first work model is measured. The extent is cleared beforehand so that an empty model
  // gives zeros and not the figures of an earlier call.
  const WorkModel& work = g_work_models[0];
  for (int a = 0; a < 3; a++) extent_min_[a] = extent_max_[a] = 0.0;
  if (work.nx <= 0) {
    // No work (the command never opens the dialog then): an empty box.
  } else if (coordinate_ == kCoordinateChoiceWork) {
    WorkFrameConversion frame;
    get_work_frame_conversion(&frame);
    compute_work_extent_work(work, frame, extent_min_, extent_max_);
  } else {
    compute_work_extent_machine(work, extent_min_, extent_max_);
  }
  for (int a = 0; a < 3; a++) {
    write_field_number(model, kMaxFields[a], kNumberFormat, extent_max_[a]);
    write_field_number(model, kMinFields[a], kNumberFormat, extent_min_[a]);
  }
}

void XyzCutDialogLogic::load(DialogModel* model) {
  coordinate_ = g_dme_data_settings.input_coordinate;
  keep_outside_ = g_work_edit_settings.cut_request.keep_outside;
  show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate_,
                         work_coordinates_differ());
  set_control_checked(model, kKeepOutsideBox, keep_outside_);
  show_extent(model);
  // Widen what three decimals cut off, so that the box shown holds the work.
  for (int a = 0; a < 3; a++) {
    // The comparison uses the number read back from the field, since that is what OK will see. A
    // maximum of 10.0004 shows as 10.000, which is too small, and becomes 10.001. A maximum of
    // 10.0006 already shows as 10.001 and stays.
    double shown_max = read_field_number(model, kMaxFields[a]);
    if (shown_max < extent_max_[a]) write_field_number(model, kMaxFields[a], kNumberFormat, shown_max + 0.001);
    double shown_min = read_field_number(model, kMinFields[a]);
    // The minimum is widened downwards: -5.0004 shows as -5.000, which lies inside the work, and
    // becomes -5.001.
    if (shown_min > extent_min_[a]) write_field_number(model, kMinFields[a], kNumberFormat, shown_min - 0.001);
  }
}

void XyzCutDialogLogic::clicked(DialogModel* model, int32_t id) {
  // The old choice is kept to find out below whether the frame really changed.
  int32_t before = coordinate_;
  if (id == kMachineCoordinateRadio) coordinate_ = kCoordinateChoiceMachine;
  if (id == kWorkpieceCoordinateRadio) coordinate_ = kCoordinateChoiceWork;
  if (id == kKeepOutsideBox) keep_outside_ = 1 - keep_outside_;
  show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, coordinate_,
                         work_coordinates_differ());
  set_control_checked(model, kKeepOutsideBox, keep_outside_);
  // Recomputing overwrites all six fields, so it is done only on a real change of frame. Ticking
  // the check box, or clicking the radio already chosen, leaves typed numbers alone.
  if (coordinate_ != before) show_extent(model);
}

int32_t XyzCutDialogLogic::accept(DialogModel* model) {
  BoxCutRequest& request = g_work_edit_settings.cut_request;
  for (int a = 0; a < 3; a++) {
    request.box_max[a] = read_field_number(model, kMaxFields[a]);
    request.box_min[a] = read_field_number(model, kMinFields[a]);
    // A face cuts only when it lies strictly inside the work. With a work from 0 to 10.0004, an
    // upper field of 10.001 gives flag 0 and a typed 8 gives flag 1. A face that just touches the
    // work does not count.
    request.face_flags[kMinFaces[a]] = request.box_min[a] > extent_min_[a] ? 1 : 0;
    request.face_flags[kMaxFaces[a]] = extent_max_[a] > request.box_max[a] ? 1 : 0;
  }
  request.keep_outside = keep_outside_;
  // The box numbers are meaningful only in the frame they were typed in, so that frame is stored
  // along with them.
  g_dme_data_settings.input_coordinate = coordinate_;
  return 1;
}
