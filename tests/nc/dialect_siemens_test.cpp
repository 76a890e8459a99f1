// SIEMENS programs run through the consumer protocol with the dialect
// statements installed: CYCLE800 (mode 57 against PLANE SPATIAL, the
// arguments, the cancel), T="name" matched in any letter case, the
// ORIEULER and ORIRPY tool vectors from A2, B2, C2, the vector words A3 to
// C3, TRAORI and TRAFOOF, SUPA. Every expected value is worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nc/nc_dialect_siemens_cycle800.h"
#include "nc/nc_dialect_words.h"
#include "program_fixture.h"

namespace {

// Runs SIEMENS statements on top of ProgramTest and checks what they leave behind. A test either
// passes a whole program to run() and looks at the recorded moves, or passes one block to block()
// and reads the global modal, tilted plane and tool table state. That state carries over from one
// block to the next within a test, so the table-driven tests reset what an earlier case could have
// left. The fixture itself sets only the dialect word hook.
class SiemensTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    use_siemens();
    hooks.scan_dialect_word = scan_dialect_word;
    // The record is a member, so the address handed over stays valid for the whole test body.
    install_nc_interpreter_hooks(&hooks);
  }

  static void use_siemens() {
    ControllerSettings& s = g_controller_settings;
    // SIEMENS is chosen by its dialect flag; the product code stays FANUC-like and only the FANUC
    // dialect flag is cleared.
    s.product_code = kProductFanucLike;
    s.fanuc_dialect = 0;
    s.siemens_dialect = 1;
    s.tcl_coordinate = 1;
  }

  NcInterpreterHooks hooks{};
};

TEST_F(SiemensTest, Cycle800Mode57GivesThePlaneSpatialMatrix) {
  // The 30 is the fourth of the nine reals after mode 57, the angle about X; the last two
  // arguments are the direction -1 and the integer 100.
  run("G00 X0 Y0 Z50.\nCYCLE800(0,\"TABLE\",200000,57,0,0,0,30,0,0,0,0,0,-1,100)\n");
  const TiltedPlaneState& plane = g_tilted_plane_state;
  EXPECT_EQ(plane.kind, 4);
  EXPECT_EQ(plane.state, 1);
  EXPECT_EQ(plane.frame_flag, 1);
  EXPECT_STREQ(plane.cycle800.carrier_name, "TABLE");
  EXPECT_EQ(plane.cycle800.mode, 57);
  // Digits are stored from the units upwards: in 200000 the 2 stands at 10^5, so it is at index 5
  // and index 0 holds the units 0.
  EXPECT_EQ(plane.cycle800.fourth_argument_digits[5], 2);
  EXPECT_EQ(plane.cycle800.fourth_argument_digits[0], 0);
  EXPECT_EQ(plane.cycle800.direction, -1);
  EXPECT_EQ(plane.cycle800.last_int, 100);
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
  // The matrix is copied out because plane refers to the global state, which the PLANE SPATIAL
  // block below overwrites.
  double cycle800[9];
  for (int k = 0; k < 9; k++) cycle800[k] = plane.matrix[k];

  // The same plane under HEIDENHAIN.
  reset_records();
  ControllerSettings& s = g_controller_settings;
  s.product_code = kProductHeidenhain;
  s.heidenhain_dialect = 1;
  s.decimal_point_mode = kDecimalPointNormal;
  block("PLANE SPATIAL SPA+30 SPB+0 SPC+0");
  // Rx(30): rows (1, 0, 0), (0, c, s), (0, -s, c).
  const double c = std::cos(30.0 * 3.14159265358979323846 / 180.0);
  const double s30 = std::sin(30.0 * 3.14159265358979323846 / 180.0);
  const double expected[9] = {1, 0, 0, 0, c, s30, 0, -s30, c};
  for (int k = 0; k < 9; k++) {
    // The two dialects must agree bit for bit, hence the exact comparison; only the hand-worked
    // matrix, with c = 0.866 and s = 0.5, gets a tolerance.
    EXPECT_EQ(cycle800[k], g_tilted_plane_state.matrix[k]) << k;
    EXPECT_NEAR(cycle800[k], expected[k], 1e-15) << k;
  }
}

TEST_F(SiemensTest, Cycle800ArgumentForms) {
  struct Case {
    const char* text;  // after the parenthesis
    int32_t result;
    int32_t retract;
    const char* name;
    int32_t mode;
    double a;  // the fourth real
    int32_t end;  // just past ')'
  };
  // Result 0 stands for an empty call, and the name "0" counts as empty too. Left-out arguments
  // read as zero: in the fourth case three empty reals follow 27, so 45 is still reals[3]. The
  // last case has a name of 36 characters, of which 31 are kept, yet the scan passes the closing
  // quote and ends at 46.
  const Case cases[] = {
      {")", 0, 0, "", 0, 0.0, 1},
      {",\"0\")", 0, 0, "", 0, 0.0, 5},
      {"\n", 0, 0, "", 0, 0.0, 0},
      {"1,\"\",1,27,,,,45,,,,,,1,1)", 1, 1, "", 27, 45.0, 25},
      {",\"\"\"\",0,57,0,0,0,10,0,0,0,0,0,1,1)", 1, 0, "", 57, 10.0, 34},
      {"0,\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\",0,57)", 1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 57, 0.0, 46},
  };
  for (const Case& c : cases) {
    // Without the reset, the retract 1 of the fourth case could show up in the fifth, which leaves
    // that argument out and expects 0.
    g_tilted_plane_state = TiltedPlaneState{};
    std::string line = std::string(c.text);
    if (line.back() != '\n') line += "\n";
    // No case expects -1, so a parser that leaves the end unset is caught.
    int32_t end = -1;
    EXPECT_EQ(parse_cycle800_arguments(line.c_str(), 0, &end), c.result) << c.text;
    const Cycle800Arguments& args = g_tilted_plane_state.cycle800;
    EXPECT_EQ(args.retract, c.retract) << c.text;
    EXPECT_STREQ(args.carrier_name, c.name) << c.text;
    EXPECT_EQ(args.mode, c.mode) << c.text;
    EXPECT_EQ(args.reals[3], c.a) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST_F(SiemensTest, EmptyCycle800CancelsThePlane) {
  // An active plane is set by hand so that the cancel has something to undo. The empty call acts
  // as a G69: block code 69 and plane state -1.
  g_tilted_plane_state.state = 1;
  g_tilted_plane_state.kind = 4;
  g_nc_modal_state.length_state = 1;
  block("CYCLE800()");
  EXPECT_EQ(g_tilted_plane_state.state, -1);
  EXPECT_EQ(g_tilted_plane_state.kind, 0);
  EXPECT_EQ(g_nc_modal_state.length_state, 0);
  EXPECT_EQ(g_nc_modal_state.block_g_code, 69);
}

TEST_F(SiemensTest, ToolByNameInAnyLetterCase) {
  // The shapes exist only after the allocation, so a failure has to stop the test here.
  ASSERT_EQ(alloc_tool_table(), 1);
  g_tool_table.shapes[5].defined = 1;
  g_tool_table.shapes[5].named = 1;
  // The two names share a long beginning, so a match on the beginning alone would wrongly find a
  // pot for "ENDMILL".
  g_tool_table.shapes[5].name = "EndMill10";
  g_tool_table.shapes[6].defined = 1;
  g_tool_table.shapes[6].named = 1;
  g_tool_table.shapes[6].name = "ENDMILL1";
  struct Case {
    const char* block;
    int32_t tool;
  };
  const Case cases[] = {
      {"T=\"ENDMILL10\" X50.", 5},
      {"T = \"endmill1\"", 6},
      {"T=\"ENDMILL\"", 0},   // no pot has the name
      {"T=7", 7},
      {"T8", 8},              // the plain T word
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the X50. of the first block would show if it were scanned.
    g_nc_move.end[0] = 0.0;
    block(c.block);
    EXPECT_EQ(g_nc_modal_state.t_word, c.tool) << c.block;
    EXPECT_EQ(g_nc_modal_state.selected_tool, c.tool) << c.block;
    EXPECT_EQ(g_nc_move.end[0], 0.0) << c.block;  // the scan ended after T=
  }
  free_tool_table();
}

TEST_F(SiemensTest, OrientationAnglesGiveTheToolVector) {
  struct Case {
    const char* block;
    double vector[3];
  };
  // ORIEULER Rz(A) Rx(B) (0, 0, 1); ORIRPY Rz(A) Ry(B) Rx(C) (0, 0, 1).
  const double h = std::sqrt(0.5);
  // For example A 0, B 90 under ORIEULER: Rx(90) takes (0, 0, 1) to (0, -1, 0), and A 90 then
  // turns that to (1, 0, 0). For ORIRPY with A 90, B 45: Ry(45) gives (h, 0, h) and Rz(90) gives
  // (0, h, h).
  const Case cases[] = {
      {"ORIEULER G01 X10. A2=0 B2=90. F100.", {0.0, -1.0, 0.0}},
      {"ORIEULER A2=90. B2=90.", {1.0, 0.0, 0.0}},
      {"ORIRPY A2=0 B2=90. C2=0", {1.0, 0.0, 0.0}},
      {"ORIRPY A2=0 B2=0 C2=90.", {0.0, -1.0, 0.0}},
      {"ORIRPY A2=90. B2=45. C2=0", {0.0, h, h}},
  };
  for (const Case& c : cases) {
    NcModalState& m = g_nc_modal_state;
    for (int k = 0; k < 3; k++) m.siemens_orientation_angles[k] = 0.0;
    block(c.block);
    EXPECT_EQ(m.tcp_mode, 2) << c.block;
    EXPECT_EQ(m.siemens_angle_mode, 1) << c.block;
    for (int k = 0; k < 3; k++) EXPECT_NEAR(m.siemens_orientation_vector[k], c.vector[k], 1e-15) << c.block << k;
  }
  EXPECT_EQ(g_nc_modal_state.siemens_angle_convention, 1);
  // ORIRPY2 must be read as a whole word, not as ORIRPY followed by a 2.
  block("ORIRPY2");
  EXPECT_EQ(g_nc_modal_state.siemens_angle_convention, 2);
}

TEST_F(SiemensTest, OrientationVectorWordsAreNegatedByTheReversedFlag) {
  g_controller_settings.axis_reversed[1] = 1;
  // Only the A3, B3 and C3 words make the vector; A4 and C5 in the same block must not disturb it.
  // Axis 1 is reversed, so B3=0.8 is stored as -0.8.
  block("A3=0.6 B3=0.8 C3=0 A4=5 C5=7");
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.siemens_angle_mode, 0);
  EXPECT_EQ(m.tcp_mode, 2);
  EXPECT_EQ(m.siemens_orientation_vector[0], 0.6);
  EXPECT_EQ(m.siemens_orientation_vector[1], -0.8);
  EXPECT_EQ(m.siemens_orientation_vector[2], 0.0);
}

TEST_F(SiemensTest, TraoriAndTrafoofLeaveTheFeed) {
  g_machine_definition.rotary_type = kRotaryTable;
  std::vector<RecordedMove> moves = run("G01 X10. F200.\nTRAORI\nX20.\nTRAFOOF\nX30.\n");
  // Three moves for three X words: TRAORI and TRAFOOF add none of their own.
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[2].feed, 200.0);
  EXPECT_EQ(moves[2].end[0], 30.0);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 0);
  // The change marker is 2 after tool centre control ends and 1 after it starts, as the TRAORI
  // block below shows.
  EXPECT_EQ(g_nc_modal_state.tcp_change_marker, 2);

  block("TRAORI");
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 1);
  EXPECT_EQ(g_nc_modal_state.tcp_change_marker, 1);
  EXPECT_EQ(g_nc_modal_state.length_state, 1);
}

TEST_F(SiemensTest, SupaMakesTheAxisWordsMachinePositions) {
  g_work_offset_table.entries[1][2] = 50.0;
  std::vector<RecordedMove> moves = run("G00 SUPA Z100.\nG00 Z10.\n");
  ASSERT_EQ(moves.size(), 2u);
  // Machine Z 100 less the offset 50 gives program Z 50. The next block has no SUPA, so its Z10.
  // is a program position again.
  EXPECT_EQ(moves[0].end[2], 50.0);
  EXPECT_EQ(g_nc_modal_state.machine_coordinate_target[2], 100.0);
  EXPECT_EQ(moves[1].end[2], 10.0);
}

}  // namespace
