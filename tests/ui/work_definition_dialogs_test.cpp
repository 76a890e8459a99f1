// The pitch dialog and the three work definition dialogs: the working-copy
// rules, the frame of typed points, the automatic check boxes that act at
// once, the refused pitches and the "SPECIFIED POINT" the Control Point
// button writes into the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_settings.h"
#include "app/dialog_services.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "ui/coordinate_choice.h"
#include "ui/pitch_dialog.h"
#include "ui/work_definition_dialogs.h"
#include "ui/work_dialogs.h"
#include "work_model/automatic_pitch.h"
#include "working_copy_harness.h"

namespace {

// Drives the dialog logics without a window: a test opens a logic on a DialogModel, sets texts and
// clicks by control number, then reads the global settings records. These records are shared by
// all the tests, so the fixture puts them back before and after each one. Stored values and the
// program origin have to be in place before open_dialog_logic, since the shown texts are made from
// them at opening. Messages are caught by a recording function, and the control point dialog is
// replaced by one that simply moves the program position.
std::string g_last_message;
void record_message(const char* text, const char*) { g_last_message = text; }
// The first service stays null; the second keeps the text of the latest message and drops its
// other string.
const MessageServices kRecordingMessages = {nullptr, record_message};

class WorkDefinitionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    restore();
    install_message_services(&kRecordingMessages);
  }
  void TearDown() override {
    // Both service tables are removed here because the control point test leaves its table
    // installed, and a failed ASSERT would skip any cleanup at the end of a test body.
    install_message_services(nullptr);
    install_dialog_services(nullptr);
    restore();
  }
  // Also called between the cases of a loop, so it leaves the installed services alone. It zeroes
  // the program origin: a test that needs shifted frames has to set the origin again afterwards.
  void restore() {
    g_pitch_settings = PitchSettings();
    g_initial_work_definition = InitialWorkDefinition();
    g_work_placement_settings = WorkPlacementSettings();
    g_dme_data_settings = DmeDataSettings();
    // The control point test points this path at a temporary file that it deletes; the path must
    // not reach the next test.
    g_file_names.settings_path.clear();
    g_ui_language.store(kUiLanguageJapanese);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    double zero[5] = {0, 0, 0, 0, 0};
    set_program_position(zero);
    g_last_message.clear();
  }
};

// Flattens the pitch record into one string for comparison. The slashes keep neighbours apart: 1
// then 11 and 11 then 1 would otherwise both give 111. The stream prints six significant digits,
// so a smaller change would go unnoticed.
std::string capture_pitch() {
  const PitchSettings& p = g_pitch_settings;
  std::ostringstream out;
  out << p.auto_work_pitch << '/' << p.auto_move_pitch << '/' << p.work_pitch_setting << '/' << p.move_pitch << '/'
      << p.minimum_work_pitch << '/' << p.move_pitch_factor << '/' << p.boundary_budget;
  return out.str();
}

// One capture serves all three definition dialogs. It holds the box, aligned and cylinder fields
// together, plus the pitch, control point and frame choices kept in other records, so a dialog
// that writes into another's fields is noticed too.
std::string capture_definition() {
  const InitialWorkDefinition& d = g_initial_work_definition;
  std::ostringstream out;
  for (int a = 0; a < 3; a++)
    out << d.box_min[a] << ' ' << d.box_max[a] << ' ' << d.aligned_side[a] << ' ' << d.aligned_size[a] << ' '
        << d.aligned_low_margin[a] << ' ' << d.aligned_high_margin[a] << ' ' << d.cylinder_base[a] << ' ';
  out << d.cylinder_axis << ' ' << d.cylinder_length << ' ' << d.cylinder_outer_diameter << ' '
      << d.cylinder_inner_diameter << '/' << g_pitch_settings.work_pitch_setting << '/'
      << g_work_placement_settings.defined_work_point << '/' << g_dme_data_settings.input_coordinate;
  return out.str();
}

// The rules are checked with the automatic flags off and on, because these flags decide which
// pitch fields are greyed.
TEST_F(WorkDefinitionDialogs, PitchDialogKeepsTheWorkingCopyRules) {
  expect_working_copy_rules([] { return std::make_unique<PitchDialogLogic>(); }, capture_pitch);
  g_pitch_settings.auto_work_pitch = 1;
  g_pitch_settings.auto_move_pitch = 1;
  expect_working_copy_rules([] { return std::make_unique<PitchDialogLogic>(); }, capture_pitch);
}

TEST_F(WorkDefinitionDialogs, AutomaticMovePitchFollowsWorkPitchTimesRatio) {
  PitchDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(find_dialog_control(&model, 1174)->enabled, 0);
  click_dialog_control(&logic, &model, 1173);
  EXPECT_EQ(find_dialog_control(&model, 141)->enabled, 0);
  set_control_text(&model, 140, "0.5");
  // set_control_text gets only the model, so the test itself has to tell the logic of each change;
  // the product depends on these calls.
  logic.edited(&model, 140);
  set_control_text(&model, 1174, "2");
  logic.edited(&model, 1174);
  EXPECT_EQ(control_text(&model, 141), "1.000");
}

// The click on 1171 writes to the settings record at once, while a typed number waits for OK.
// Cancel therefore keeps the flag but drops the 0.5 typed into 142, leaving the minimum at 0.01.
TEST_F(WorkDefinitionDialogs, AutomaticBoxesActAtOnceAndSurviveCancel) {
  PitchDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(find_dialog_control(&model, 1172)->enabled, 0);
  click_dialog_control(&logic, &model, 1171);
  EXPECT_EQ(g_pitch_settings.auto_work_pitch, 1);
  EXPECT_EQ(find_dialog_control(&model, 140)->enabled, 0);
  EXPECT_EQ(find_dialog_control(&model, 1172)->enabled, 1);
  EXPECT_EQ(control_text(&model, 1175), "(仮)");
  set_control_text(&model, 142, "0.5");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(g_pitch_settings.auto_work_pitch, 1);
  EXPECT_EQ(g_pitch_settings.minimum_work_pitch, 0.01);
}

TEST_F(WorkDefinitionDialogs, PitchOkRefusesPitchesAtOrBelowZero) {
  struct Case {
    const char* work;
    const char* move;
    bool accepted;
  };
  // The work pitch has to be above zero, and an empty text is refused as well. The move pitch is
  // refused only below zero, so 2 with 0 passes.
  const Case cases[] = {{"0", "1", false}, {"-1", "1", false}, {"", "1", false},
                        {"1", "-0.1", false}, {"2", "0", true}};
  for (const Case& c : cases) {
    // Clears the last message as well; otherwise the text from one refused case could satisfy the
    // check of the next.
    restore();
    PitchDialogLogic logic;
    DialogModel model;
    open_dialog_logic(&logic, &model);
    set_control_text(&model, 140, c.work);
    set_control_text(&model, 141, c.move);
    std::string before = capture_pitch();
    int32_t result = click_dialog_control(&logic, &model, kDialogOk);
    EXPECT_EQ(result, c.accepted ? 1 : kDialogStillOpen) << c.work << " " << c.move;
    if (c.accepted) {
      EXPECT_EQ(g_pitch_settings.work_pitch_setting, 2.0);
      EXPECT_EQ(g_pitch_settings.move_pitch, 0.0);
    } else {
      EXPECT_EQ(g_last_message, "ピッチが0.0以下になっています。");
      // A refusal stores neither pitch, even when just one of them is bad, as in 1 with -0.1.
      EXPECT_EQ(capture_pitch(), before);
    }
  }
}

TEST_F(WorkDefinitionDialogs, EveryDefinitionDialogKeepsTheWorkingCopyRules) {
  // With the origin at 0 the work and machine frames agree; with 100 the X positions differ, so
  // the rules are also checked where numbers are converted.
  for (double origin_x : {0.0, 100.0}) {
    g_program_origin.axes[0] = origin_x;
    for (int32_t id : {kTwoPointWorkTemplate, kOriginWorkTemplate, kCylinderWorkTemplate}) {
      SCOPED_TRACE(id);
      expect_working_copy_rules([id] { return std::make_unique<WorkDefinitionDialogLogic>(id); },
                                capture_definition);
      restore();
      // restore() has just zeroed the origin, so it is set again for the next template.
      g_program_origin.axes[0] = origin_x;
    }
  }
}

// Opens the two-point dialog, types `x_min` into XMIN, picks the frame and
// presses OK.
void two_point_ok(const char* x_min, int32_t radio) {
  WorkDefinitionDialogLogic logic(kTwoPointWorkTemplate);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // A null x_min leaves the shown number as it is, which lets a caller test a change of frame
  // alone.
  if (x_min != nullptr) set_control_text(&model, 142, x_min);
  click_dialog_control(&logic, &model, radio);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
}

TEST_F(WorkDefinitionDialogs, TwoPointStoresMachineCoordinates) {
  g_program_origin.axes[0] = 100.0;
  // The typed 0 is a work coordinate, stored as 0 + 100 = 100. XMAX is not typed, but its shown
  // 100 is read in the same frame and becomes 200.
  two_point_ok("0", kWorkpieceCoordinateRadio);
  EXPECT_EQ(g_initial_work_definition.box_min[0], 100.0);
  EXPECT_EQ(g_initial_work_definition.box_max[0], 200.0);
  EXPECT_EQ(g_dme_data_settings.input_coordinate, kCoordinateChoiceWork);
  // OK stored the work frame above, so this opening starts from it; in the machine frame the typed
  // 0 is stored without the origin.
  two_point_ok("0", kMachineCoordinateRadio);
  EXPECT_EQ(g_initial_work_definition.box_min[0], 0.0);

  // Switching the frame without retyping reads the shown numbers anew: the
  // work frame showed 0 .. 100 for the stored 100 .. 200.
  g_dme_data_settings.input_coordinate = kCoordinateChoiceWork;
  g_initial_work_definition.box_min[0] = 100.0;
  g_initial_work_definition.box_max[0] = 200.0;
  two_point_ok(nullptr, kMachineCoordinateRadio);
  EXPECT_EQ(g_initial_work_definition.box_min[0], 0.0);
  EXPECT_EQ(g_initial_work_definition.box_max[0], 100.0);
}

// Only positions are shifted between frames: the base X stored as -80 is shown as -80 - 100 =
// -180, while length and diameter stay as stored. The texts are padded to eight characters, so the
// leading blanks count in the comparison.
TEST_F(WorkDefinitionDialogs, CylinderBaseShownInWorkFrameAndFieldsAsStored) {
  g_program_origin.axes[0] = 100.0;
  g_dme_data_settings.input_coordinate = kCoordinateChoiceWork;
  WorkDefinitionDialogLogic logic(kCylinderWorkTemplate);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, 1370), "-180.000");
  EXPECT_EQ(control_text(&model, 1382), " 100.000");
  EXPECT_EQ(control_text(&model, 1384), "  40.000");
  // This form has no specified point text; the two-point form shows it in 1246.
  EXPECT_EQ(find_dialog_control(&model, 1246), nullptr);
}

TEST_F(WorkDefinitionDialogs, CancelKeepsTheControlPointChoice) {
  for (int32_t id : {kTwoPointWorkTemplate, kOriginWorkTemplate, kCylinderWorkTemplate}) {
    WorkDefinitionDialogLogic logic(id);
    DialogModel model;
    open_dialog_logic(&logic, &model);
    click_dialog_control(&logic, &model, 1244);
    EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
    // Whatever the click on 1244 changed in the open dialog, the record must still hold the box
    // top after Cancel.
    EXPECT_EQ(g_work_placement_settings.defined_work_point, kControlPointBoxTop) << id;
  }
}

TEST_F(WorkDefinitionDialogs, DefinitionOkRefusesAPitchAtOrBelowZeroAndStoresAGreyedOne) {
  WorkDefinitionDialogLogic logic(kOriginWorkTemplate);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  // The 55 is valid by itself, but the pitch of 0 refuses the whole dialog, so the stored size
  // stays 100.
  set_control_text(&model, 1464, "55");
  set_control_text(&model, 140, "0");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), kDialogStillOpen);
  EXPECT_EQ(g_initial_work_definition.aligned_size[0], 100.0);
  EXPECT_FALSE(g_last_message.empty());

  g_pitch_settings.auto_work_pitch = 1;
  g_pitch_settings.work_pitch_setting = 0.25;
  // Opening the same logic again fills it from the records, so the refused 0 is gone. The
  // automatic flag greys the pitch field, yet OK accepts its number and the stored 0.25 survives.
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(find_dialog_control(&model, 140)->enabled, 0);
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  EXPECT_EQ(g_pitch_settings.work_pitch_setting, 0.25);
}

// Plays the control point dialog: it moves the program position and returns 1 as if accepted. The
// button then takes the first three values as the new specified point. Any other template gets 0.
int32_t control_point_dialog_moves_tool(int32_t template_id) {
  if (template_id != kControlPointDialogTemplate) return 0;
  double point[5] = {1.5, -2.25, 30.0, 0.0, 0.0};
  set_program_position(point);
  return 1;
}
const DialogServices kControlPointServices = {nullptr, nullptr, nullptr, control_point_dialog_moves_tool};

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(WorkDefinitionDialogs, ControlPointButtonWritesTheNewSpecifiedPointAtOnce) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelmor_work_definition_test";
  std::filesystem::create_directories(folder);
  std::filesystem::path ini = folder / "zelmor.ini";
  std::filesystem::path old_ini = folder / "old.ini";
  {
    // Binary mode writes the line ends exactly as given, so the comparison below sees only changes
    // made by the dialog.
    std::ofstream out(ini, std::ios::binary);
    out << "[Define]\nNEW CONTROL POINT=BOX-TOP\nSPECIFIED POINT=(0.0,0.0,100.0)\nPITCH(WORK)=1.0\n";
  }
  // The untouched copy is the reference for diff. Overwriting is allowed because an interrupted
  // run may have left the folder behind.
  std::filesystem::copy_file(ini, old_ini, std::filesystem::copy_options::overwrite_existing);
  // Path and services have to be set before the click on 1245, which runs the dialog and writes
  // the file in one go.
  g_file_names.settings_path = ini.string();
  install_dialog_services(&kControlPointServices);

  WorkDefinitionDialogLogic logic(kTwoPointWorkTemplate);
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, 1246), "( 0.000, 0.000, 100.000 )");
  click_dialog_control(&logic, &model, 1245);
  EXPECT_EQ(control_text(&model, 1246), "( 1.500, -2.250, 30.000 )");
  // Cancel does not take the new point back: it stays in the record and in the file.
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(g_work_placement_settings.defined_specified_point[1], -2.25);

  std::filesystem::path diff_out = folder / "diff.txt";
  std::string command = "diff '" + old_ini.string() + "' '" + ini.string() + "' > '" + diff_out.string() + "'";
  // diff returns nonzero both when the files differ and when it fails, so the proof is its output:
  // 3c3 means that the third line alone was changed.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(read_text(diff_out),
            "3c3\n< SPECIFIED POINT=(0.0,0.0,100.0)\n---\n> SPECIFIED POINT=(1.500,-2.250,30.000)\n");
  std::filesystem::remove_all(folder);
}

// Each listed template must give a logic that writes its own number into the model on opening; an
// unknown number gives null, which callers have to check before use.
TEST_F(WorkDefinitionDialogs, CommandsTemplatesFindTheirDialogs) {
  for (int32_t id : {139, 148, 201, 216, 219, 224, 271, 278, 280, 281, 286}) {
    std::unique_ptr<DialogLogic> logic = make_work_dialog_logic(id);
    ASSERT_NE(logic, nullptr) << id;
    DialogModel model;
    open_dialog_logic(logic.get(), &model);
    EXPECT_EQ(model.template_id, id);
  }
  EXPECT_EQ(make_work_dialog_logic(9999), nullptr);
}

}  // namespace
