// The move, rotate, offset and work state dialogs: the working-copy rules,
// the move's coordinate pair greyed on an unrotated frame, the rotation
// angle at single precision, and the work state as the command leaves it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_settings.h"
#include "app/work_command_records.h"
#include "host/settings_values.h"
#include "ui/work_operation_dialogs.h"
#include "working_copy_harness.h"

namespace {

// Opens each dialog logic on a plain model, types and clicks by control number, presses OK and
// reads the result from the global edit, coordinate and define records. The fixture resets these
// shared records around each test. The work state lives in two places: the dialog stores a choice
// in the edit record, while g_work_enable_state holds the applied state that the dialog shows when
// it opens. The command that would carry the choice over is played by assignments in the tests.
class WorkOperationDialogs : public ::testing::Test {
 protected:
  void SetUp() override { restore(); }
  void TearDown() override { restore(); }
  void restore() {
    reset_work_command_records();
    g_dme_data_settings = DmeDataSettings();
    g_dme_data_shell_settings = DmeDataShellSettings();
    g_define_settings = DefineSettings();
    g_work_enable_state = kWorkEnabled;
  }
};

// One capture covers the fields of all four dialogs, so a dialog that changes another's field is
// noticed. The applied work state is left out, as the tests set it themselves.
std::string capture_operations() {
  const WorkEditSettings& s = g_work_edit_settings;
  std::ostringstream out;
  out << s.move_vector[0] << ' ' << s.move_vector[1] << ' ' << s.move_vector[2] << ' ' << s.rotate_axis << ' '
      << s.rotate_angle << ' ' << s.offset_mode << ' ' << s.chosen_work_state << '/'
      << g_dme_data_settings.input_coordinate << ' ' << g_dme_data_shell_settings.rotation_coordinate << ' '
      << g_define_settings.offset_value;
  return out.str();
}

template <typename Logic>
DialogLogicFactory factory() {
  return [] { return std::make_unique<Logic>(); };
}

TEST_F(WorkOperationDialogs, EachKeepsTheWorkingCopyRules) {
  expect_working_copy_rules(factory<MoveWorkDialogLogic>(), capture_operations);
  expect_working_copy_rules(factory<RotateWorkDialogLogic>(), capture_operations);
  expect_working_copy_rules(factory<OffsetWorkDialogLogic>(), capture_operations);
  // The work state dialog opens from the state the command applied.
  expect_working_copy_rules(
      [] {
        // Without this step a reopened dialog would show the state from before the last OK, and
        // the choice just stored would seem lost.
        g_work_enable_state = g_work_edit_settings.chosen_work_state;
        return std::make_unique<WorkEnableDialogLogic>();
      },
      capture_operations);
  EXPECT_EQ(g_work_edit_settings.chosen_work_state, kWorkDisabled);
}

TEST_F(WorkOperationDialogs, MoveGreysTheCoordinatePairOnAnUnrotatedFrame) {
  g_dme_data_settings.input_coordinate = kInputCoordinateWork;
  MoveWorkDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // The pair cannot be clicked here, so OK has to keep the stored work choice that 1424 shows.
  EXPECT_EQ(find_dialog_control(&model, 1423)->enabled, 0);
  EXPECT_EQ(control_checked(&model, 1424), 1);
  set_control_text(&model, 1046, "-2.5");
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_work_edit_settings.move_vector[1], -2.5);
  EXPECT_EQ(g_dme_data_settings.input_coordinate, kInputCoordinateWork);
}

TEST_F(WorkOperationDialogs, RotationAngleIsKeptAtSinglePrecision) {
  RotateWorkDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1141);
  click_dialog_control(&logic, &model, 1399);
  set_control_text(&model, 1148, "0.1");
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  // 0.1 rounded to a float is about 0.1000000015, so a comparison with the double 0.1 would fail.
  EXPECT_EQ(g_work_edit_settings.rotate_angle, static_cast<double>(0.1f));
  EXPECT_EQ(g_work_edit_settings.rotate_axis, 0);
  EXPECT_EQ(g_dme_data_shell_settings.rotation_coordinate, 1);
}

TEST_F(WorkOperationDialogs, DeleteIsNeverShownAtTheNextOpening) {
  WorkEnableDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, 1396);
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_work_edit_settings.chosen_work_state, kWorkDeleteRequested);
  // The command deletes the work and sets the state back to available.
  g_work_enable_state = kWorkEnabled;
  // The record still holds the delete request, but opening follows the applied state, so 1398 is
  // checked and not 1396.
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_checked(&model, 1396), 0);
  EXPECT_EQ(control_checked(&model, 1398), 1);
}

}  // namespace
