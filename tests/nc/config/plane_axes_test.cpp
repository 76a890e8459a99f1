// Tests of the axis mapping that the controller's letters give and of the
// plane axes of a programmed plane under that mapping.
#include <gtest/gtest.h>

#include <string>

#include "controller_test_support.h"
#include "nc/config/plane_axes.h"

namespace {

using PlaneAxesTest = ControllerTest;

struct MappingCase {
  const char* letters;  // the controller lines
  int32_t g17, g18, g19;
  int32_t triple[3];
  // After the read: the machine plane of the initial plane and its normal.
  int32_t plane_code;
  int32_t normal_axis;
};

TEST_F(PlaneAxesTest, LettersGiveTheMappingCodesAndTheAxisTriple) {
  const MappingCase cases[] = {
      {"", 17, 18, 19, {0, 1, 2}, 17, 2},
      // A reversed X changes the sign of both codes that involve X.
      {"X-CODE = -X\n", -17, -18, 19, {0, 1, 2}, -17, 2},
      // The program's X on machine axis 2, its Y on machine axis 0: G17 lies in ZX.
      {"X-CODE = Z\nY-CODE = X\nZ-CODE = Y\n", 19, 17, 18, {2, 0, 1}, 18, 1},
      // X and Y exchanged: G17 runs the other way round in XY.
      {"X-CODE = Y\nY-CODE = X\n", -17, -19, -18, {0, 1, 2}, -17, 2},
      // Initial plane ZX under a reversed mapping.
      {"INITIAL PLANE = ZX\nX-CODE = -X\n", -17, -18, 19, {0, 1, 2}, -18, 1},
      {"INITIAL PLANE = YZ\n", 17, 18, 19, {0, 1, 2}, 19, 0},
  };
  for (const MappingCase& c : cases) {
    forget_everything_read();
    ASSERT_EQ(read_text(c.letters), 1) << c.letters;
    const NcModalState& modal = g_nc_modal_state;
    EXPECT_EQ(modal.g17_mapping_code, c.g17) << c.letters;
    EXPECT_EQ(modal.g18_mapping_code, c.g18) << c.letters;
    EXPECT_EQ(modal.g19_mapping_code, c.g19) << c.letters;
    for (int i = 0; i < 3; i++) EXPECT_EQ(modal.machine_axis_triple[i], c.triple[i]) << c.letters;
    EXPECT_EQ(modal.default_length_axis, c.triple[2]) << c.letters;
    EXPECT_EQ(modal.length_offset_axis, c.triple[2]) << c.letters;  // FANUC-A: the default length axis
    EXPECT_EQ(modal.plane_code, c.plane_code) << c.letters;
    EXPECT_EQ(modal.normal_axis, c.normal_axis) << c.letters;
  }
}

TEST_F(PlaneAxesTest, RotatedLettersFixtureAndItsProgrammedPlanes) {
  ASSERT_EQ(read_fixture("letters_rotated.ctl"), 1);
  const ControllerSettings& s = g_controller_settings;
  EXPECT_EQ(std::string(s.axis_letters, 3), "YZX");
  EXPECT_EQ(std::string(s.arc_centre_letters, 3), "JKI");
  // Each programmed plane lands in the machine plane the mapping names.
  struct Programmed {
    int32_t plane;
    int32_t code, first, second, normal;
  };
  const Programmed planes[] = {{17, 18, 2, 0, 1}, {18, 19, 1, 2, 0}, {19, 17, 0, 1, 2}, {-17, 18, 2, 0, 1}};
  for (const Programmed& p : planes) {
    g_nc_modal_state.plane_code = p.plane;
    update_plane_axes();
    EXPECT_EQ(g_nc_modal_state.plane_code, p.code) << p.plane;
    EXPECT_EQ(g_nc_modal_state.first_axis, p.first) << p.plane;
    EXPECT_EQ(g_nc_modal_state.second_axis, p.second) << p.plane;
    EXPECT_EQ(g_nc_modal_state.normal_axis, p.normal) << p.plane;
  }
}

TEST_F(PlaneAxesTest, TripleKeepsItsValueWhenNoMachinePlaneCarriesXAndY) {
  g_nc_modal_state.machine_axis_triple[0] = 1;
  g_nc_modal_state.machine_axis_triple[1] = 2;
  g_nc_modal_state.machine_axis_triple[2] = 0;
  g_nc_modal_state.default_length_axis = 0;
  // CHAR(Y) = V: no pair of machine letters is the program's X and Y.
  g_controller_settings.char_letters[1] = 'V';
  derive_plane_axis_mapping();
  EXPECT_EQ(g_nc_modal_state.machine_axis_triple[2], 0);
  EXPECT_EQ(g_nc_modal_state.default_length_axis, 0);
  EXPECT_EQ(g_nc_modal_state.g17_mapping_code, -19);  // (X, Y) is no listed pair now
}

}  // namespace
