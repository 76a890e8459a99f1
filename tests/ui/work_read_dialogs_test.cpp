// The work read settings dialogs and the swing and press dialogs: the
// working-copy rules, the number fields that follow their flags (OK keeps
// the numbers of a flag that is off), the adjust flag of each form, the two
// forms of template 288, the radios greyed while the frames agree, and the
// controls that the chosen file kind takes away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/work_command_records.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "ui/coordinate_choice.h"
#include "ui/file_dialogs.h"
#include "ui/swing_press_dialogs.h"
#include "ui/work_dialogs.h"
#include "ui/work_read_dialogs.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"
#include "working_copy_harness.h"

namespace {

// Opens dialogs by template number, works their controls by number and checks what OK leaves in
// the global records. The template alone does not settle what a form looks like: the kind of file
// being read, the chosen file format, the program origin and the language all take part. These
// inputs must be set before open(), which fills the model from them. The fixture restores the
// records around each test, and loops restore or reassign their inputs between cases.
constexpr int32_t kScaleX = 1425;
constexpr int32_t kFactorX = 1428;
constexpr int32_t kCentreX = 1431;
constexpr int32_t kMirrorZ = 1436;
constexpr int32_t kPlaneZ = 1439;

class WorkReadDialogs : public ::testing::Test {
 protected:
  void SetUp() override { restore(); }
  void TearDown() override { restore(); }
  // Zero origin axes make the work and machine frames agree, which greys the coordinate radios; a
  // test that clicks them has to set an origin after this call.
  void restore() {
    g_stl_import_transform = StlImportTransform();
    g_work_file_settings = WorkFileSettings();
    g_dme_data_shell_settings = DmeDataShellSettings();
    reset_work_command_records();
    reset_file_dialog_state();
    g_ui_language.store(kUiLanguageJapanese);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
  }
  // The caller must keep the returned logic for later clicks. A test that only looks at the
  // controls may drop it, since the model belongs to the fixture. The template has to be a known
  // one, as the pointer is not checked.
  std::unique_ptr<DialogLogic> open(int32_t template_id) {
    std::unique_ptr<DialogLogic> logic = make_work_dialog_logic(template_id);
    open_dialog_logic(logic.get(), &model_);
    return logic;
  }
  DialogModel model_;
};

// Gathers everything the read settings forms may store, including scaling and mirroring that a
// form does not show. to_string prints six decimals, so smaller changes are not seen.
std::string capture_read_settings() {
  const StlImportTransform& t = g_stl_import_transform;
  std::string text = std::to_string(g_work_file_settings.import_coordinate) + " " + std::to_string(t.adjust) + " " +
                     std::to_string(g_dme_data_shell_settings.stl_axis);
  for (int a = 0; a < 3; a++)
    text += " " + std::to_string(t.scale_on[a]) + std::to_string(t.mirror_on[a]) + " " +
            std::to_string(t.scale_factor[a]) + " " + std::to_string(t.scale_centre[a]) + " " +
            std::to_string(t.mirror_plane[a]);
  return text;
}

// Swing and press keep their values in the same record, so one capture checks each dialog and also
// notices changes to the other's fields.
std::string capture_swing_press() {
  const WorkEditSettings& s = g_work_edit_settings;
  std::string text = std::to_string(s.rotate_axis) + " " + std::to_string(s.rotate_angle);
  for (double c : s.swing_centre) text += " " + std::to_string(c);
  return text + " " + std::to_string(s.press_direction) + std::to_string(s.press_keep_paint) +
         std::to_string(s.press_keep_pen_colour) + std::to_string(s.press_keep_cut_direction_colour);
}

TEST_F(WorkReadDialogs, EveryFormKeepsTheWorkingCopyRules) {
  g_program_origin.axes[0] = 100.0;  // the coordinate radios apply
  for (int32_t kind : {kWorkKindStl, kWorkKindDme, kWorkKindDmf}) {
    SCOPED_TRACE(kind);
    restore();
    // restore() has just cleared the origin set above; without it the radios would be greyed in
    // each round.
    g_program_origin.axes[0] = 100.0;
    g_work_command_names.reading_kind = kind;
    // STL files have a template of their own, while the other two kinds share one and differ only
    // by reading_kind, which must be set before the logic is made.
    const int32_t template_id = kind == kWorkKindStl ? kStlReadSettingsTemplate : kCoordinateReadSettingsTemplate;
    expect_working_copy_rules([template_id] { return make_work_dialog_logic(template_id); },
                              capture_read_settings);
  }
  for (int32_t template_id : {kSwingDialogTemplate, kPressDialogTemplate}) {
    SCOPED_TRACE(template_id);
    restore();
    expect_working_copy_rules([template_id] { return make_work_dialog_logic(template_id); }, capture_swing_press);
  }
}

TEST_F(WorkReadDialogs, TheStlFormsNumbersFollowTheirFlags) {
  StlImportTransform& t = g_stl_import_transform;
  t.scale_on[0] = 1;
  t.scale_factor[0] = 2.0;
  t.scale_centre[0] = 5.0;
  t.mirror_plane[2] = -1.5;
  // The stored -2 opens with 1404 checked, the -Y direction; the later click on 1397 stores 0.
  g_dme_data_shell_settings.stl_axis = -2;
  std::unique_ptr<DialogLogic> logic = open(kStlReadSettingsTemplate);
  EXPECT_EQ(model_.caption, "STL読み込み設定");
  // Both numbers are padded to eight characters, the factor with five decimals and the plane with
  // four.
  EXPECT_EQ(control_text(&model_, kFactorX), " 2.00000");
  EXPECT_EQ(control_text(&model_, kPlaneZ), " -1.5000");
  EXPECT_EQ(find_dialog_control(&model_, kFactorX)->enabled, 1);
  // The plane shows its stored -1.5 although the Z mirror is off; the flag decides only whether
  // the field can be edited.
  EXPECT_EQ(find_dialog_control(&model_, kPlaneZ)->enabled, 0);
  EXPECT_EQ(control_checked(&model_, 1404), 1) << "-Y direction";
  EXPECT_EQ(find_dialog_control(&model_, kMachineCoordinateRadio)->enabled, 0) << "frames agree";

  // Unchecking the X scale greys its factor and centre; OK keeps them.
  click_dialog_control(logic.get(), &model_, kScaleX);
  EXPECT_EQ(find_dialog_control(&model_, kFactorX)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model_, kCentreX)->enabled, 0);
  // The 7 goes into a greyed field. OK must skip it because the X scale is off, so the factor
  // stays 2.0.
  set_control_text(&model_, kFactorX, "7");
  click_dialog_control(logic.get(), &model_, kMirrorZ);
  // This number counts because the click before it switched the Z mirror on.
  set_control_text(&model_, kPlaneZ, "4.25");
  click_dialog_control(logic.get(), &model_, 1397);
  ASSERT_EQ(click_dialog_control(logic.get(), &model_, kDialogOk), 1);
  EXPECT_EQ(t.scale_on[0], 0);
  EXPECT_EQ(t.scale_factor[0], 2.0);
  EXPECT_EQ(t.scale_centre[0], 5.0);
  EXPECT_EQ(t.mirror_on[2], 1);
  EXPECT_EQ(t.mirror_plane[2], 4.25);
  EXPECT_EQ(g_dme_data_shell_settings.stl_axis, 0);
  EXPECT_EQ(t.adjust, 1) << "a mirror is on";

  // Caption and texts are made in the current language at opening, so the form is opened again.
  g_ui_language.store(kUiLanguageEnglish);
  open(kStlReadSettingsTemplate);
  EXPECT_EQ(model_.caption, "Setting to read STL");
  EXPECT_EQ(control_text(&model_, kScaleX), "X-Scale      ( Rate: ");
}

// Which coordinate choice and which other flags set the adjust flag, per
// form; the .DMF form keeps the scaling it does not show.
TEST_F(WorkReadDialogs, EachFormSetsTheAdjustFlagItsWay) {
  // scale_on_before is put into the X scale flag before opening, choose_work picks the radio to
  // click, and adjust is the flag expected after OK.
  struct Case {
    int32_t template_id, reading_kind, choose_work, scale_on_before, adjust;
  } cases[] = {
      {kStlReadSettingsTemplate, kWorkKindStl, 1, 0, 1},  // work coordinates and nothing else still adjust
      {kStlReadSettingsTemplate, kWorkKindStl, 0, 0, 0},
      {kCoordinateReadSettingsTemplate, kWorkKindDmf, 0, 1, 1},  // the hidden X scale counts
      {kCoordinateReadSettingsTemplate, kWorkKindDmf, 0, 0, 0},
      {kCoordinateReadSettingsTemplate, kWorkKindDme, 0, 1, 0},  // only the choice counts
      {kCoordinateReadSettingsTemplate, kWorkKindDme, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.template_id) + " kind " + std::to_string(c.reading_kind));
    restore();
    // restore() leaves the frames in agreement, so a shifted Z origin is needed before either
    // radio can be chosen.
    g_program_origin.axes[2] = -50.0;
    g_stl_import_transform.scale_on[0] = c.scale_on_before;
    // Flag and coordinate both start at the opposite of the expected value, so an OK that stores
    // nothing fails: where 1 is expected, the start is 0.
    g_stl_import_transform.adjust = 1 - c.adjust;
    g_work_file_settings.import_coordinate = 1 - c.choose_work;
    g_work_command_names.reading_kind = c.reading_kind;
    std::unique_ptr<DialogLogic> logic = open(c.template_id);
    click_dialog_control(logic.get(), &model_, c.choose_work ? kWorkpieceCoordinateRadio : kMachineCoordinateRadio);
    ASSERT_EQ(click_dialog_control(logic.get(), &model_, kDialogOk), 1);
    EXPECT_EQ(g_work_file_settings.import_coordinate, c.choose_work);
    EXPECT_EQ(g_stl_import_transform.adjust, c.adjust);
    // OK must leave the X scale as it was, also on the forms that have no control for it.
    EXPECT_EQ(g_stl_import_transform.scale_on[0], c.scale_on_before);
  }
}

TEST_F(WorkReadDialogs, TheTwoFormsOf288AreToldApartByTheFileBeingRead) {
  g_ui_language.store(kUiLanguageEnglish);
  struct Case {
    int32_t reading_kind;
    const char* english, *japanese;
  } cases[] = {{kWorkKindDme, "Setting to read DMF", "DME読み込み設定"},
               {kWorkKindDmf, "Setting to read STL", "DMF読み込み設定"}};
  for (const Case& c : cases) {
    g_work_command_names.reading_kind = c.reading_kind;
    // The round before ended in Japanese, so English is set again for each case.
    g_ui_language.store(kUiLanguageEnglish);
    open(kCoordinateReadSettingsTemplate);
    EXPECT_EQ(model_.caption, c.english);
    // Neither form of this template has scaling controls, so the lookup gives null.
    EXPECT_EQ(find_dialog_control(&model_, kScaleX), nullptr);
    g_ui_language.store(kUiLanguageJapanese);
    open(kCoordinateReadSettingsTemplate);
    EXPECT_EQ(model_.caption, c.japanese);
  }
}

TEST_F(WorkReadDialogs, SwingGreysTheCentreOnItsAxisAndLosesZForSomeKinds) {
  g_file_dialog_state.work_format = 3;  // STL
  g_work_edit_settings.rotate_axis = 2;
  std::unique_ptr<DialogLogic> logic = open(kSwingDialogTemplate);
  EXPECT_EQ(control_checked(&model_, 1143), 1);
  // Turning about an axis does not depend on where the centre lies along it, so that coordinate is
  // greyed: 1149 for axis 2, and 1146 once 1141 picks axis 0.
  EXPECT_EQ(find_dialog_control(&model_, 1149)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model_, 1146)->enabled, 1);
  click_dialog_control(logic.get(), &model_, 1141);
  EXPECT_EQ(find_dialog_control(&model_, 1146)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model_, 1149)->enabled, 1);
  set_control_text(&model_, 1148, "0.1");
  ASSERT_EQ(click_dialog_control(logic.get(), &model_, kDialogOk), 1);
  EXPECT_EQ(g_work_edit_settings.rotate_axis, 0);
  // The angle passes through a float, so the expected value is 0.1f widened to double and not 0.1.
  EXPECT_EQ(g_work_edit_settings.rotate_angle, static_cast<double>(0.1f));

  for (int32_t kind : {1, 6}) {
    g_file_dialog_state.work_format = kind;
    // The OK above stored axis 0. Axis 2 is put back so that the dialog really has to fall back to
    // 1141 when the Z radio is hidden.
    g_work_edit_settings.rotate_axis = 2;
    open(kSwingDialogTemplate);
    EXPECT_EQ(find_dialog_control(&model_, 1143)->visible, 0) << kind;
    EXPECT_EQ(control_checked(&model_, 1141), 1) << kind;
  }
}

// Format 2 greys the three keep boxes, the formats on either side of it leave them enabled, and
// 161 is checked for all three.
TEST_F(WorkReadDialogs, PressDisablesTheKeepBoxesForKind2) {
  for (int32_t kind : {1, 2, 3}) {
    g_file_dialog_state.work_format = kind;
    open(kPressDialogTemplate);
    for (int32_t box : {1330, 1331, 1332})
      EXPECT_EQ(find_dialog_control(&model_, box)->enabled, kind == 2 ? 0 : 1) << kind << " " << box;
    EXPECT_EQ(control_checked(&model_, 161), 1);
  }
}

}  // namespace
