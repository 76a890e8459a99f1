// The work editing and definition commands through the dispatcher: the
// offset keeping the history levels, the XYZ cut pushing a level that undoes
// it, paint, strip and peel, deleting the work, the rotation about the
// machine or the work origin, and the two-point, cylinder and origin-point
// definitions with the control point they set.
#include <gtest/gtest.h>

#include <string>

#include "app/dialog_services.h"
#include "app/menu_model.h"
#include "app/work_command_records.h"
#include "machine/positions.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "work_commands_test_support.h"
#include "work_model/dexel_lists.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_extents.h"
#include "work_model/work_history.h"

namespace {

// A dialog service that answers OK to every work dialog.
int32_t accept_dialog(int32_t) { return 1; }
const DialogServices kAcceptingDialogs = {nullptr, nullptr, nullptr, accept_dialog};

const double kOrigin[3] = {0, 0, 0};
const double kCubeTop[3] = {10, 10, 10};

class WorkEditCommands : public WorkCommandTest {
 protected:
  static void extent(double* minimum, double* maximum) {
    ASSERT_EQ(compute_work_extent_machine(work(), minimum, maximum), 1);
  }
  static uint8_t first_attribute() {
    uint8_t attributes[16] = {};
    get_dexel_attributes(*work().z_family, 0, attributes);
    return attributes[0];
  }
};

TEST_F(WorkEditCommands, TheOffsetGrowsByWholeCellsAndKeepsTheHistoryLevels) {
  ASSERT_EQ(define_box(kOrigin, kCubeTop), kCommandHandled);
  g_define_settings.offset_value = 0.3;
  ASSERT_EQ(dispatch_command(32788, 1), kCommandHandled);
  EXPECT_EQ(work().nx, 13);  // one cell of margin on every side
  EXPECT_EQ(work().origin[0], -1.0);
  EXPECT_EQ(work().level_count, g_define_settings.undo + 1);
  double lo[3], hi[3];
  extent(lo, hi);
  EXPECT_NEAR(lo[2], -0.3, 1e-9);
  EXPECT_NEAR(hi[2], 10.3, 1e-9);
  EXPECT_EQ(push_work_history(&g_work_models[0]), 1);
  // A distance of exactly 0 does nothing.
  g_define_settings.offset_value = 0;
  ASSERT_EQ(dispatch_command(32788, 1), kCommandHandled);
  EXPECT_EQ(work().nx, 13);
}

// The cut dialog opens on the work's extent; this one keeps X up to 4.
int32_t cut_dialog(int32_t template_id) {
  if (template_id != 216) return 1;
  BoxCutRequest& cut = g_work_edit_settings.cut_request;
  EXPECT_EQ(cut.box_max[0], 10.0);
  EXPECT_EQ(cut.box_min[2], 0.0);
  cut.box_max[0] = 4;
  for (int32_t& face : cut.face_flags) face = 1;
  cut.keep_outside = 0;
  return 1;
}
const DialogServices kCutDialog = {nullptr, nullptr, nullptr, cut_dialog};

TEST_F(WorkEditCommands, TheBoxCutPushesALevelThatUndoesIt) {
  ASSERT_EQ(define_box(kOrigin, kCubeTop), kCommandHandled);
  ASSERT_EQ(dispatch_command(32906, 0), kCommandHandled);  // no dialog: nothing
  EXPECT_EQ(work().current_level, 0);
  install_dialog_services(&kCutDialog);
  ASSERT_EQ(dispatch_command(32906, 1), kCommandHandled);  // a long parameter: nothing
  EXPECT_EQ(work().current_level, 0);
  ASSERT_EQ(dispatch_command(32906, 0), kCommandHandled);
  EXPECT_EQ(work().current_level, 1);
  double lo[3], top[3];
  extent(lo, top);
  EXPECT_EQ(top[0], 4.0);
  step_back_work_history(&g_work_models[0]);
  extent(lo, top);
  EXPECT_EQ(top[0], 10.0);
}

TEST_F(WorkEditCommands, PaintStripAndPeelChangeOnlyTheirMarks) {
  ASSERT_EQ(define_box(kOrigin, kCubeTop), kCommandHandled);
  ASSERT_EQ(dispatch_command(32789, 0), kCommandHandled);
  EXPECT_EQ(first_attribute(), kPaintMark);
  uint8_t pen_three[2] = {0x31, 0x31};
  put_dexel_attributes(g_work_models[0].z_family, 0, pen_three);
  g_startup_request.no_display = 1;
  ASSERT_EQ(dispatch_command(32820, 3), kCommandHandled);  // without a display: the pen of the parameter
  EXPECT_EQ(first_attribute(), kPaintMark);
  put_dexel_attributes(g_work_models[0].z_family, 0, pen_three);
  ASSERT_EQ(dispatch_command(32820, 16), kCommandHandled);  // every pen, the paint bit kept
  EXPECT_EQ(first_attribute(), kPaintMark);
  ASSERT_EQ(dispatch_command(32790, 0), kCommandHandled);
  EXPECT_EQ(first_attribute(), 0);
  EXPECT_EQ(work().current_level, 0);  // none of them pushes a level
}

TEST_F(WorkEditCommands, DeletingTheWorkGreysTheWorkCommands) {
  ASSERT_EQ(define_box(kOrigin, kCubeTop), kCommandHandled);
  g_file_names.work_file = "cube.DME";
  g_work_edit_settings.chosen_work_state = kWorkDisabled;
  install_dialog_services(&kAcceptingDialogs);
  ASSERT_EQ(dispatch_command(32905, 0), kCommandHandled);
  EXPECT_EQ(g_work_enable_state.load(), kWorkDisabled);  // ignoring only stores the state
  EXPECT_GT(work().nx, 0);
  g_work_edit_settings.chosen_work_state = kWorkDeleteRequested;
  ASSERT_EQ(dispatch_command(32905, 0), kCommandHandled);
  EXPECT_EQ(work().nx, 0);
  EXPECT_EQ(g_work_exists_flag.load(), 0);
  EXPECT_EQ(g_work_enable_state.load(), kWorkEnabled);
  EXPECT_TRUE(g_file_names.work_file.empty());
  for (int32_t id : {32905, 32786, 32826, 32827, 32788, 32906}) EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 1);
}

// A quarter turn about Z moves a translation of (100, 0, 0) to (0, 100, 0)
// about the machine origin, and keeps it about a work origin at (100, 0, 0).
TEST_F(WorkEditCommands, TheTurnIsAboutTheMachineOrTheWorkOrigin) {
  for (int32_t about_work : {0, 1}) {
    reset_work_command_state();
    ASSERT_EQ(define_box(kOrigin, kCubeTop), kCommandHandled);
    g_work_edit_settings.move_vector[0] = 100;
    ASSERT_EQ(dispatch_command(32827, 0), kCommandHandled);
    g_dme_data_shell_settings.rotation_coordinate = about_work;
    g_program_origin.axes[0] = 100;
    g_work_edit_settings.rotate_axis = 2;
    g_work_edit_settings.rotate_angle = 90;
    ASSERT_EQ(dispatch_command(32826, 0), kCommandHandled);
    const double* t = work().placement.m + 9;
    EXPECT_EQ(t[0], about_work ? 100.0 : 0.0);
    EXPECT_EQ(t[1], about_work ? 0.0 : 100.0);
    EXPECT_EQ(t[2], 0.0);
  }
}

class WorkDefinitionCommands : public WorkCommandTest {};

TEST_F(WorkDefinitionCommands, TheOriginPointBoxFollowsAlignmentOffsetsAndMargins) {
  struct Case {
    int32_t side;
    double width, low_margin, high_margin, common, g55;
    double min, max;
  } cases[] = {
      {kAlignCentre, 100, 0, 0, 0, 0, -50, 50},
      {kAlignCentre, 100, 5, 3, 0, 0, -55, 48},
      {kAlignLowSide, 100, 0, 0, 10, 200, 210, 310},
      {kAlignHighSide, 40, 0, 0, 0, 0, -40, 0},
  };
  for (const Case& c : cases) {
    reset_work_command_state();
    InitialWorkDefinition& d = g_initial_work_definition;
    d.aligned_side[0] = c.side;
    d.aligned_size[0] = c.width;
    d.aligned_low_margin[0] = c.low_margin;
    d.aligned_high_margin[0] = c.high_margin;
    g_work_offset_table.entries[0][0] = c.common;
    g_work_offset_table.entries[2][0] = c.g55;
    g_work_offset_table.index_in_use = 2;
    ASSERT_EQ(dispatch_command(32911, 0), kCommandHandled);
    ASSERT_GT(work().nx, 0);
    EXPECT_EQ(work().box_min[0], c.min) << c.width << " " << c.low_margin;
    EXPECT_EQ(work().box_max[0], c.max) << c.width << " " << c.low_margin;
  }
}

TEST_F(WorkDefinitionCommands, ANegativeCylinderLengthRunsBackFromTheBase) {
  InitialWorkDefinition& d = g_initial_work_definition;
  d.cylinder_axis = 1;
  d.cylinder_base[0] = d.cylinder_base[1] = d.cylinder_base[2] = 0;
  d.cylinder_length = -30;
  d.cylinder_outer_diameter = 20;
  d.cylinder_inner_diameter = 0;
  ASSERT_EQ(dispatch_command(32896, 0), kCommandHandled);
  ASSERT_GT(work().nx, 0);
  EXPECT_EQ(work().box_min[1], -30.0);
  EXPECT_EQ(work().box_max[1], 0.0);
}

TEST_F(WorkDefinitionCommands, EqualCornersAreRefusedWithTheMessageOfTheirAxis) {
  InitialWorkDefinition& d = g_initial_work_definition;
  d.box_min[0] = d.box_max[0] = 5;
  d.box_min[2] = 40;  // Z reversed too: X is reported first
  ASSERT_EQ(dispatch_command(32787, 0), kCommandHandled);
  EXPECT_EQ(work().nx, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "X値の最大最小が逆転しています");
}

// "NEW CONTROL POINT": BOX-TOP puts the tool over the minimum corner and is
// written to the settings file at once; CURRENT only raises Z.
TEST_F(WorkDefinitionCommands, TheControlPointFollowsItsSettingAndIsWrittenAtOnce) {
  g_file_names.settings_path = folder_.write("zelmor.ini", "[Define]\nNEW CONTROL POINT=SPECIFY\nUNDO=1\n");
  const double low[3] = {20, 30, -10}, high[3] = {60, 70, 5};
  InitialWorkDefinition& d = g_initial_work_definition;
  for (int k = 0; k < 3; k++) {
    d.box_min[k] = low[k];
    d.box_max[k] = high[k];
  }
  const double start[5] = {1, 2, 3, 0, 0};
  set_program_position(start);
  ASSERT_EQ(dispatch_command(32787, 0), kCommandHandled);
  double position[5];
  get_program_position(position);
  EXPECT_EQ(position[0], 20.0);
  EXPECT_EQ(position[1], 30.0);
  EXPECT_EQ(position[2], 5.0);
  EXPECT_EQ(TempFolder::read(g_file_names.settings_path), "[Define]\nNEW CONTROL POINT=BOX-TOP\nUNDO=1\n");
  EXPECT_EQ(g_initial_control_point.program[0], 20.0);

  g_work_placement_settings.defined_work_point = kControlPointCurrent;
  set_program_position(start);
  ASSERT_EQ(dispatch_command(32787, 0), kCommandHandled);
  get_program_position(position);
  EXPECT_EQ(position[0], 1.0);
  EXPECT_EQ(position[1], 2.0);
  EXPECT_EQ(position[2], 5.0);
  EXPECT_EQ(TempFolder::read(g_file_names.settings_path), "[Define]\nNEW CONTROL POINT=CURRENT\nUNDO=1\n");
}

}  // namespace
