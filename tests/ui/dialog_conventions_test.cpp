// The conventions every dialog keeps: the working-copy harness on a dialog
// that keeps them and on faulty ones, the language step, the coordinate
// choice greyed while work and machine coordinates agree, and the table of
// templates.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "sample_dialog.h"
#include "ui/dialog_templates.h"
#include "working_copy_harness.h"

namespace {

class DialogConventions : public ::testing::Test {
 protected:
  // Restored before as well as after, so the first test does not depend on what other tests left
  // in the language or the origin.
  void SetUp() override { restore(); }
  void TearDown() override { restore(); }
  void restore() {
    g_sample_settings = SampleSettings();
    g_ui_language.store(kUiLanguageJapanese);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
  }
};

// The fault is captured by value, so the factory can be called long after this function has
// returned; each call gives the harness a new dialog.
DialogLogicFactory sample_factory(SampleDialogLogic::Fault fault) {
  return [fault] { return std::make_unique<SampleDialogLogic>(fault); };
}

TEST_F(DialogConventions, HarnessPassesADialogThatKeepsTheRules) {
  g_program_origin.axes[0] = 100.0;  // so that the coordinate radios are enabled
  expect_working_copy_rules(sample_factory(SampleDialogLogic::kNoFault), capture_sample_settings);
  // The harness ends with a change confirmed by OK, so the settings must now differ from the
  // values they started with.
  EXPECT_EQ(g_sample_settings.choice, kCoordinateChoiceWork);
  EXPECT_EQ(g_sample_settings.flag, 1);
  EXPECT_NE(g_sample_settings.length, 12.5);
  EXPECT_NE(g_sample_settings.count, 2);
  // A dialog whose fields take only some values chooses them.
  auto small_values = [](int32_t id, double shown) {
    return id == kSampleCountField ? std::string(shown == 1 ? "2" : "1") : std::string("0.5");
  };
  expect_working_copy_rules(sample_factory(SampleDialogLogic::kNoFault), capture_sample_settings, small_values);
  EXPECT_EQ(g_sample_settings.length, 0.5);
  EXPECT_EQ(g_sample_settings.choice, kCoordinateChoiceMachine);  // the radio went back
}

TEST_F(DialogConventions, HarnessSeesEachBrokenRule) {
  // Each fault breaks one of the working-copy rules, and the harness has to report every one of
  // them.
  for (SampleDialogLogic::Fault fault :
       {SampleDialogLogic::kWritesOnClick, SampleDialogLogic::kForgetsOk, SampleDialogLogic::kKeepsOpen}) {
    // A fault may leave changed settings behind, so each round starts from the defaults.
    g_sample_settings = SampleSettings();
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // The failures here are expected. The reporter collects them in the array and they do not
      // fail this test; its scope ends before the check below, so that check reports in the usual
      // way.
      expect_working_copy_rules(sample_factory(fault), capture_sample_settings);
    }
    EXPECT_GT(failures.size(), 0) << "fault " << fault << " went unseen";
  }
}

TEST_F(DialogConventions, EnglishTextsReplaceOnlyTheListedControls) {
  SampleDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(model.caption, "見本");
  EXPECT_EQ(control_text(&model, kMachineCoordinateRadio), "機械座標系");
  g_ui_language.store(kUiLanguageEnglish);
  // The language is read when a dialog opens, so the same dialog and model take the English texts
  // on the second opening.
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(model.caption, "Sample");
  EXPECT_EQ(control_text(&model, kMachineCoordinateRadio), "Machine Coordinate");
  EXPECT_EQ(control_text(&model, kDialogCancel), "Cancel");
  EXPECT_EQ(control_text(&model, kSampleFlagBox), "ワーク座標系で処理");  // not listed
  EXPECT_EQ(control_text(&model, 1003), "長さ");
}

TEST_F(DialogConventions, CoordinateChoiceIsGreyedWhileWorkAndMachineCoordinatesAgree) {
  g_sample_settings.choice = kCoordinateChoiceWork;
  SampleDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_FALSE(work_coordinates_differ());
  EXPECT_EQ(find_dialog_control(&model, kMachineCoordinateRadio)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model, kWorkpieceCoordinateRadio)->enabled, 0);
  EXPECT_EQ(control_checked(&model, kWorkpieceCoordinateRadio), 1);  // the stored choice
  EXPECT_EQ(control_checked(&model, kMachineCoordinateRadio), 0);
  // A click on a greyed radio does nothing.
  EXPECT_EQ(click_dialog_control(&logic, &model, kMachineCoordinateRadio), kDialogStillOpen);
  EXPECT_EQ(control_checked(&model, kWorkpieceCoordinateRadio), 1);
  // Each linear axis is tried alone, with the others cleared first. The value is negative, so a
  // test for an origin above zero would not be enough.
  for (int axis = 0; axis < 3; ++axis) {
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    g_program_origin.axes[axis] = -0.5;
    EXPECT_TRUE(work_coordinates_differ()) << "axis " << axis;
  }
  std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
  g_program_origin.axes[3] = 90.0;  // a rotary origin alone does not count
  EXPECT_FALSE(work_coordinates_differ());
}

TEST_F(DialogConventions, EmptyNumberFieldReadsZeroOnOk) {
  SampleDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, kSampleLengthField), "  12.500");
  // An emptied field counts as 0 on OK; the 12.5 shown before is not kept.
  set_control_text(&model, kSampleLengthField, "");
  // Leading blanks are skipped and reading stops after the number, so this text gives 7.
  set_control_text(&model, kSampleCountField, "  7 pens");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_sample_settings.length, 0.0);
  EXPECT_EQ(g_sample_settings.count, 7);
}

TEST_F(DialogConventions, TemplateTable) {
  std::set<int32_t> ids;
  // Starting from 0 with a strict comparison means that ids are positive and that a repeated id
  // fails as well as one out of order.
  int32_t previous = 0;
  for (const DialogTemplate& t : kDialogTemplates) {
    EXPECT_GT(t.id, previous) << "ids ascend";
    previous = t.id;
    ids.insert(t.id);
    EXPECT_NE(std::strstr(t.procedure, "_proc"), nullptr) << t.id;
    // Checked in both directions: these three ids must be modeless and no other template may be.
    EXPECT_EQ(t.kind == kDialogModeless, t.id == 214 || t.id == 225 || t.id == 226) << t.id;
  }
  // Ids missing from the table must give a null pointer, not a neighbouring template.
  for (int32_t unused : {220, 223, 227}) EXPECT_EQ(find_dialog_template(unused), nullptr);
  EXPECT_STREQ(dialog_template_caption(139), "ピッチの設定");
  EXPECT_STREQ(dialog_template_caption(225), "");
  g_ui_language.store(kUiLanguageEnglish);
  EXPECT_STREQ(dialog_template_caption(139), "Setting of Pitch");
  EXPECT_STREQ(dialog_template_caption(288), "");  // set by the procedure that serves it
  EXPECT_STREQ(find_dialog_template(234)->procedure, "dcode_table_dialog_proc");
}

}  // namespace
