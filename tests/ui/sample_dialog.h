// A small dialog of the tests' own that keeps the working-copy rules: a
// coordinate-choice pair, a check box, a length field and a count field
// over a settings record of the tests. Faulty variants break one rule each,
// to show that the harness sees it.
#pragma once

#include <string>

#include "ui/coordinate_choice.h"
#include "ui/dialog_logic.h"

// Keeps a small settings record and edits it through a dialog that works on a private copy. load
// copies the global record into working_ and shows it, clicked changes the copy and redraws the
// choice and the flag, and accept reads the two number fields and writes the whole copy back.
// Until accept runs, a dialog without a fault leaves the global untouched, so cancelling needs no
// undo. A test can compare the record before and after through its text form.
struct SampleSettings {
  int32_t choice = kCoordinateChoiceMachine;
  int32_t flag = 0;
  double length = 12.5;
  int32_t count = 2;
};

inline SampleSettings g_sample_settings;

// Joins the four fields into one string for a single comparison. The length has six decimals, so
// the default shows as "12.500000" and a smaller change would not be seen.
inline std::string capture_sample_settings() {
  const SampleSettings& s = g_sample_settings;
  return std::to_string(s.choice) + "/" + std::to_string(s.flag) + "/" + std::to_string(s.length) + "/" +
         std::to_string(s.count);
}

inline constexpr int32_t kSampleFlagBox = 1430;
inline constexpr int32_t kSampleLengthField = 1001;
inline constexpr int32_t kSampleCountField = 1002;

class SampleDialogLogic : public DialogLogic {
 public:
  // kWritesOnClick stores the flag before OK, kForgetsOk accepts but puts back the old count, and
  // kKeepsOpen refuses OK and writes nothing.
  enum Fault { kNoFault, kWritesOnClick, kForgetsOk, kKeepsOpen };
  explicit SampleDialogLogic(Fault fault = kNoFault) : fault_(fault) {}

  void build_template(DialogModel* model) override {
    model->template_id = 900;
    model->caption = "見本";
    add_dialog_control(model, 1456, kControlGroup, "座標系の選択");
    add_dialog_control(model, kMachineCoordinateRadio, kControlRadio, "機械座標系", 1);
    add_dialog_control(model, kWorkpieceCoordinateRadio, kControlRadio, "ワーク座標系", 1);
    add_dialog_control(model, kSampleFlagBox, kControlCheckBox, "ワーク座標系で処理");
    add_dialog_control(model, 1003, kControlStatic, "長さ");
    add_dialog_control(model, kSampleLengthField, kControlEdit, "");
    add_dialog_control(model, 1004, kControlStatic, "個数");
    add_dialog_control(model, kSampleCountField, kControlEdit, "");
    add_dialog_control(model, kDialogOk, kControlButton, "OK");
    add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
  }
  const char* english_caption() const override { return "Sample"; }
  // Holds texts for the group, the two radios and Cancel; the check box and the two static labels
  // have no entry here.
  std::vector<ControlText> english_texts() const override {
    return {{1456, "Select Coordinate"}, {kMachineCoordinateRadio, "Machine Coordinate"},
            {kWorkpieceCoordinateRadio, "Workpiece Coordinate"}, {kDialogCancel, "Cancel"}};
  }
  void load(DialogModel* model) override {
    // Copied afresh at each load, so edits left over from a cancelled round do not come back.
    working_ = g_sample_settings;
    show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, working_.choice,
                           work_coordinates_differ());
    set_control_checked(model, kSampleFlagBox, working_.flag);
    write_field_number(model, kSampleLengthField, "%8.3f", working_.length);
    write_field_number(model, kSampleCountField, "%d", working_.count);
  }
  // An id that matches none of the three changes nothing and just redraws the same state. The
  // number fields are not touched here, so text typed in them survives a click.
  void clicked(DialogModel* model, int32_t id) override {
    if (id == kMachineCoordinateRadio) working_.choice = kCoordinateChoiceMachine;
    if (id == kWorkpieceCoordinateRadio) working_.choice = kCoordinateChoiceWork;
    // Flips 0 to 1 and 1 to 0, which relies on the flag holding nothing else.
    if (id == kSampleFlagBox) working_.flag = 1 - working_.flag;
    show_coordinate_choice(model, kMachineCoordinateRadio, kWorkpieceCoordinateRadio, working_.choice, true);
    set_control_checked(model, kSampleFlagBox, working_.flag);
    if (fault_ == kWritesOnClick) g_sample_settings.flag = working_.flag;
  }
  // Returns 1 when the record was written and 0 when the dialog is to stay open. The fields are
  // read first and the record is assigned once at the end, so choice, flag, length and count
  // change together.
  int32_t accept(DialogModel* model) override {
    if (fault_ == kKeepsOpen) return 0;
    working_.length = read_field_number(model, kSampleLengthField);
    working_.count = read_field_integer(model, kSampleCountField);
    // Has to follow the read above, which would otherwise put the typed count back.
    if (fault_ == kForgetsOk) working_.count = g_sample_settings.count;
    g_sample_settings = working_;
    return 1;
  }

 private:
  Fault fault_;
  SampleSettings working_;
};
