// The control point dialog: the frame taken from the panel's coordinate
// display, the radios converting the typed axes by the program origin, and
// OK moving the tool: nothing removed in the air, the tool's intersection
// with the work removed in the material with alarm 1 shown, alarm 91 over a
// stroke with the dialog kept open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/info_panel_modes.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_test_support.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_flags.h"
#include "simulation/run_records.h"
#include "simulation/tool_placement_cut.h"
#include "ui/control_point_dialog.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_lists.h"
#include "work_model/work_model.h"
#include "working_copy_harness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The five axis fields have consecutive ids from here, 156 to 160, and the tests reach axis a as
// kFirstField + a.
constexpr int32_t kFirstField = 156;
constexpr int32_t kWorkRadio = 1399;
constexpr int32_t kMachineRadio = 1400;

std::vector<std::string> g_messages;
// Stands in for the message boxes: each message is kept as caption and text, so a test can count
// and search them and nothing waits for a user.
const MessageServices kRecordingMessages = {nullptr, [](const char* text, const char* caption) {
                                              g_messages.push_back(std::string(caption) + " | " + text);
                                            }};

// The material of the work from its Z dexels: each stands for a prism of
// the cell area, halved on the grid's edges and quartered in its corners.
double work_volume(const WorkModel& work) {
  const DexelFamily& z = *current_family(work, 2);
  double volume = 0.0;
  for (int32_t b = 0; b < work.ny; b++) {
    for (int32_t a = 0; a < work.nx; a++) {
      const int64_t d = dexel_index(work, 2, a, b);
      // The number of boundaries differs from dexel to dexel, so the buffer is sized for each one
      // before loading.
      std::vector<double> values(static_cast<size_t>(dexel_boundary_count(z, d)));
      load_dexel_values(z, d, values.data());
      double length = 0.0;
      // Boundaries come in pairs, the start and end of a stretch of material. For 0, 5, 8, 20 the
      // length is 5 + 12 = 17, and the gap from 5 to 8 is left out.
      for (size_t k = 0; k + 1 < values.size(); k += 2) length += values[k + 1] - values[k];
      // At pitch 0.5 an inner dexel weighs 0.25, one on an edge 0.125 and one in a corner 0.0625.
      // The 20 mm cube has 41 dexels each way, whose weights add up to 400, and 400 times 20 gives
      // 8000 exactly.
      double weight = work.pitch * work.pitch;
      if (a == 0 || a == work.nx - 1) weight /= 2;
      if (b == 0 || b == work.ny - 1) weight /= 2;
      volume += length * weight;
    }
  }
  return volume;
}

// Adds to the tool setup the global state that the dialog reads or changes: positions, program
// origin, panel mode, alarms, messages and the work.
class ControlPointDialog : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    reset_alarm_flags();
    reset_check_modes_to_defaults();
    reset_info_panel_modes();
    // The alarm tests look for Japanese text, so the language is fixed and not left to an earlier
    // test.
    g_ui_language.store(kUiLanguageJapanese);
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    const double zero[5] = {0, 0, 0, 0, 0};
    set_program_position(zero);
    set_machine_position(zero);
    g_messages.clear();
    install_message_services(&kRecordingMessages);
  }
  void TearDown() override {
    // The direction contexts were prepared from this work, so they are detached before it is
    // freed. The base class is torn down last, the reverse of SetUp.
    prepare_dexel_direction_contexts(nullptr);
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    g_work_exists_flag.store(0);
    reset_info_panel_modes();
    reset_alarm_flags();
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    ToolTest::TearDown();
  }

  // A flat end mill of diameter 10 in pot 1 and a 20 mm cube work from the
  // origin at pitch 0.5.
  void make_tool_and_work() {
    // Marks the shape of pot 1 as defined before its content is read and its geometry selected.
    g_tool_table.shapes[1].defined = 1;
    ASSERT_EQ(read_pot_content("FLAT 10, 30 LENGTH 50\n", 0, 1, nullptr), 1);
    // The tool geometry is selected at the same pitch, 0.5, as the work is built with below.
    ASSERT_EQ(select_tool_geometry(1, 0.5), 1);
    const double box[6] = {0, 0, 0, 20, 20, 20};
    ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 0.5), 1);
    ASSERT_EQ(prepare_dexel_direction_contexts(&g_work_models[0]), 1);
    g_work_exists_flag.store(1);
    g_work_enable_state.store(kWorkEnabled);
  }

  // Opens the dialog, types `axes` in its current frame and presses OK.
  int32_t type_and_ok(const double* axes) {
    // A new dialog each time, so a second call in one test starts from the stored position and not
    // from fields typed before.
    ControlPointDialogLogic logic;
    open_dialog_logic(&logic, &model_);
    for (int a = 0; a < 5; a++) set_control_text(&model_, kFirstField + a, std::to_string(axes[a]));
    return click_dialog_control(&logic, &model_, kDialogOk);
  }

  DialogModel model_;
};

// Both positions as text, program and machine side by side for each of the five axes, so that one
// comparison covers them all.
std::string capture_positions() {
  double program[5], machine[5];
  get_program_position(program);
  get_machine_position(machine);
  std::string text;
  for (int a = 0; a < 5; a++) text += std::to_string(program[a]) + " " + std::to_string(machine[a]) + " ";
  return text;
}

// The frame is the panel's, not a setting, so an opening after OK shows the
// new position in the panel's frame: only the Cancel half of the
// working-copy rules applies.
TEST_F(ControlPointDialog, CancelAfterEveryControlKeepsThePositions) {
  make_tool_and_work();
  // With the machine frame shown and an origin of 100 on X, the two frames differ, so the radios
  // really convert when the harness changes every control.
  g_info_panel_modes.coordinate_display_mode.store(kPanelShowsMachineControlPoint);
  g_program_origin.axes[0] = 100.0;
  const std::string before = capture_positions();
  const double volume = work_volume(g_work_models[0]);
  ControlPointDialogLogic first;
  open_dialog_logic(&first, &model_);
  const std::vector<ShownControl> shown = shown_controls(model_, first);
  change_every_control(&first, &model_);
  EXPECT_EQ(click_dialog_control(&first, &model_, kDialogCancel), 0);
  EXPECT_EQ(capture_positions(), before);
  // Compared exactly, since no dexel may have been touched.
  EXPECT_EQ(work_volume(g_work_models[0]), volume);
  ControlPointDialogLogic second;
  open_dialog_logic(&second, &model_);
  // A new dialog must show what the first showed when opened, so nothing typed before Cancel has
  // been kept.
  EXPECT_EQ(shown_controls(model_, second), shown);
}

TEST_F(ControlPointDialog, FrameFollowsThePanelAndTheRadiosConvertByTheOrigin) {
  const double program[5] = {1, 2, 3, 45, 90};
  // X and Z differ from the program position by the origin, 1 + 100 and 3 + 30. The fourth axis is
  // 45 in both although its origin is 5, so a converted 40 can only come from the radio.
  const double machine[5] = {101, 2, 33, 45, 90};
  set_program_position(program);
  set_machine_position(machine);
  g_program_origin.axes[0] = 100.0;
  g_program_origin.axes[2] = 30.0;
  g_program_origin.axes[3] = 5.0;
  ControlPointDialogLogic logic;
  open_dialog_logic(&logic, &model_);
  EXPECT_EQ(control_text(&model_, kFirstField), "    1.000");
  EXPECT_EQ(control_text(&model_, 1189), "X :");
  EXPECT_EQ(control_checked(&model_, kWorkRadio), 1);

  g_info_panel_modes.coordinate_display_mode.store(kPanelShowsMachineToolTip);
  open_dialog_logic(&logic, &model_);
  EXPECT_EQ(control_checked(&model_, kMachineRadio), 1);
  EXPECT_EQ(control_text(&model_, kFirstField), "  101.000");
  // Typed without the padding and decimals of the dialog's own format, so if the click on the
  // chosen radio converted or rewrote the fields, the text would change.
  set_control_text(&model_, kFirstField + 2, "40");
  click_dialog_control(&logic, &model_, kMachineRadio);  // already chosen: nothing
  EXPECT_EQ(control_text(&model_, kFirstField + 2), "40");
  click_dialog_control(&logic, &model_, kWorkRadio);
  // Machine less origin: 101 - 100 = 1, the typed 40 - 30 = 10 and 45 - 5 = 40. The second and
  // fifth axes have no origin and stay as they are.
  const char* shown[5] = {"    1.000", "    2.000", "   10.000", "   40.000", "   90.000"};
  for (int a = 0; a < 5; a++) EXPECT_EQ(control_text(&model_, kFirstField + a), shown[a]) << "axis " << a;
  EXPECT_EQ(control_checked(&model_, kWorkRadio), 1);
  // Converting back adds the origin again, 10 + 30 = 40, now written in the dialog's format.
  click_dialog_control(&logic, &model_, kMachineRadio);
  EXPECT_EQ(control_text(&model_, kFirstField + 2), "   40.000");

  g_ui_language.store(kUiLanguageEnglish);
  open_dialog_logic(&logic, &model_);
  EXPECT_EQ(model_.caption, "Control Point");
  EXPECT_EQ(control_text(&model_, kWorkRadio), "Workpiece Coordinate");
}

TEST_F(ControlPointDialog, OkInTheAirRemovesNothingAndInTheMaterialShowsAlarm1) {
  make_tool_and_work();
  const double before = work_volume(g_work_models[0]);
  ASSERT_NEAR(before, 8000.0, 1e-9);

  // The tip at Z 25 is 5 mm above the top of the cube at Z 20, so the move counts as made but
  // there is nothing to cut.
  const double air[5] = {10, 10, 25, 0, 0};
  EXPECT_EQ(type_and_ok(air), 1);
  EXPECT_EQ(work_volume(g_work_models[0]), before);
  EXPECT_TRUE(g_messages.empty());
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  EXPECT_DOUBLE_EQ(tip[2], 25.0);

  // The tip 5 mm below the top face: a cylinder of radius 5 and height 5.
  const double inside[5] = {10, 10, 15, 0, 0};
  EXPECT_EQ(type_and_ok(inside), 1);
  const double removed = before - work_volume(g_work_models[0]);
  // The cylinder is about 392.7 cubic mm. The tolerance of 3 percent, about 11.8, allows for a
  // round edge measured on a grid of pitch 0.5.
  EXPECT_NEAR(removed, 25.0 * kPi * 5.0, 0.03 * 25.0 * kPi * 5.0);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_NE(g_messages[0].find("工具が破損しました"), std::string::npos) << g_messages[0];
  // The alarm comes from the tool in the material; no pair of machine structures may be flagged as
  // well.
  for (int32_t pair = 0; pair < kStructurePairSlots; pair++) EXPECT_EQ(g_alarm_flags.structure_pairs[pair].load(), 0);
}

TEST_F(ControlPointDialog, OverAStrokeShowsAlarm91AndStaysOpenWithTheToolMoved) {
  make_tool_and_work();
  g_machine_definition.strokes_on = 1;
  g_machine_definition.stroke_on[0] = 1;
  // X may travel from -50 to 50. The origin is zero here, so the 60 typed below is also the
  // machine position and lies 10 past the limit.
  g_machine_definition.stroke_range[0][0] = -50.0;
  g_machine_definition.stroke_range[0][1] = 50.0;
  const double before = work_volume(g_work_models[0]);
  const double beyond[5] = {60, 10, 15, 0, 0};
  // The alarm keeps the dialog open for another value, but the typed position has already been
  // set, as the 60 read back below shows.
  EXPECT_EQ(type_and_ok(beyond), kDialogStillOpen);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_NE(g_messages[0].find("X軸がストロークオーバーです!"), std::string::npos) << g_messages[0];
  EXPECT_EQ(work_volume(g_work_models[0]), before);
  double program[5];
  get_program_position(program);
  EXPECT_EQ(program[0], 60.0);

  g_messages.clear();
  // The same tool and work, now within the stroke: the dialog closes and material goes, so the
  // alarm before leaves no lasting block.
  const double inside[5] = {10, 10, 15, 0, 0};
  EXPECT_EQ(type_and_ok(inside), 1);
  EXPECT_LT(work_volume(g_work_models[0]), before);
}

TEST_F(ControlPointDialog, MachineCoordinatesSetTheProgramPositionLessTheOrigin) {
  g_info_panel_modes.coordinate_display_mode.store(kPanelShowsMachineControlPoint);
  g_program_origin.axes[0] = 100.0;
  g_program_origin.axes[1] = -20.0;
  // The typed values are machine coordinates, and the program position is each less its origin:
  // 150 - 100 = 50, 0 + 20 = 20, 30 - 0 = 30. No work is made, and OK still succeeds.
  const double typed[5] = {150, 0, 30, 0, 0};
  EXPECT_EQ(type_and_ok(typed), 1);
  double program[5];
  get_program_position(program);
  EXPECT_EQ(program[0], 50.0);
  EXPECT_EQ(program[1], 20.0);
  EXPECT_EQ(program[2], 30.0);
}

}  // namespace
