// The XYZ cut dialog on a box work: the extent widened to three decimals,
// the extent in work coordinates after switching the frame, the faces that
// cut into the work, and Cancel keeping the request.
#include <gtest/gtest.h>

#include <cstring>

#include "app/work_command_records.h"
#include "host/settings_values.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "ui/coordinate_choice.h"
#include "ui/xyz_cut_dialog.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

class XyzCutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    restore();
    const double box[6] = {-20.0, 0.0, -30.0, 100.0004, 50.0, 0.0};
    ASSERT_EQ(create_box_work_identity(&g_work_models[0], box, 1.0), 1);
  }
  void TearDown() override {
    free_work_model(&g_work_models[0]);
    g_work_models[0] = WorkModel{};
    restore();
  }
  void restore() {
    reset_work_command_records();
    g_dme_data_settings = DmeDataSettings();
    g_work_offset_table.entries[0][0] = 0.0;
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    compute_work_offset_frame();
  }
};

TEST_F(XyzCutDialog, ShowsTheExtentWidenedToThreeDecimals) {
  XyzCutDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  EXPECT_EQ(control_text(&model, 1016), " 100.001");  // XMAX
  EXPECT_EQ(control_text(&model, 1015), " -20.000");  // XMIN
  EXPECT_EQ(control_text(&model, 1018), "  50.000");  // YMAX
  EXPECT_EQ(control_text(&model, 1020), " -30.000");  // ZMIN
  EXPECT_EQ(find_dialog_control(&model, kWorkpieceCoordinateRadio)->enabled, 0);

  // A box that encloses the work on every side cuts with no face.
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  const BoxCutRequest& r = g_work_edit_settings.cut_request;
  for (int f = 0; f < 6; f++) EXPECT_EQ(r.face_flags[f], 0) << f;
  EXPECT_EQ(r.box_max[0], 100.001);
}

TEST_F(XyzCutDialog, FacesInsideTheWorkCutAndKeepOutsideIsStored) {
  XyzCutDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  set_control_text(&model, 1015, "0");   // XMIN inside
  set_control_text(&model, 1019, "-5");  // ZMAX inside
  click_dialog_control(&logic, &model, 1524);
  ASSERT_EQ(click_dialog_control(&logic, &model, kDialogOk), 1);
  const BoxCutRequest& r = g_work_edit_settings.cut_request;
  const int32_t expected[6] = {0, 1, 0, 0, 1, 0};  // XMax, XMin, YMax, YMin, ZMax, ZMin
  for (int f = 0; f < 6; f++) EXPECT_EQ(r.face_flags[f], expected[f]) << f;
  EXPECT_EQ(r.keep_outside, 1);
  EXPECT_EQ(r.box_min[0], 0.0);
}

TEST_F(XyzCutDialog, WorkFrameShowsTheExtentMinusTheOriginUnwidened) {
  g_work_offset_table.entries[0][0] = 100.0;
  g_program_origin.axes[0] = 100.0;
  compute_work_offset_frame();
  XyzCutDialogLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  click_dialog_control(&logic, &model, kWorkpieceCoordinateRadio);
  EXPECT_EQ(control_text(&model, 1016), "   0.000");
  EXPECT_EQ(control_text(&model, 1015), "-120.000");
  EXPECT_EQ(click_dialog_control(&logic, &model, kDialogCancel), 0);
  EXPECT_EQ(g_dme_data_settings.input_coordinate, kInputCoordinateMachine);
  EXPECT_EQ(g_work_edit_settings.cut_request.keep_outside, 0);
}

}  // namespace
