// OSP programs run through the consumer protocol with the dialect
// statements installed: the G127 rotation with its B angle, CALL OO88 at
// quarter turns, the G15 H origin, CALL O to a sub-program in memory and in
// a file with RTS, and the K words of the peck cycles. Every expected value
// is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/nc_dialect_words.h"
#include "program_fixture.h"

namespace {

class OspTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ControllerSettings& s = g_controller_settings;
    s.product_code = kProductOsp;
    s.fanuc_dialect = 0;
    s.osp_dialect = 1;
    s.tcl_coordinate = 1;
    hooks.scan_dialect_word = scan_dialect_word;
    install_nc_interpreter_hooks(&hooks);
  }

  // A TABLE machine: A (rotary 1) turns Y towards Z, C (rotary 2) X towards
  // Y; the table at (10, 0, 0) with the offset (0, 5, 0).
  static void use_table_machine() {
    MachineDefinition& machine = g_machine_definition;
    machine.rotary_type = kRotaryTable;
    machine.rotary1_turned_axes[0] = 1;
    machine.rotary1_turned_axes[1] = 2;
    machine.rotary2_turned_axes[0] = 0;
    machine.rotary2_turned_axes[1] = 1;
    machine.table_position[0] = 10.0;
    machine.table_offset[1] = 5.0;
    g_controller_settings.rotary_letters[0] = 'A';
    g_controller_settings.rotary_letters[1] = 'C';
  }

  NcInterpreterHooks hooks{};
};

TEST_F(OspTest, G127TurnsTheZxPlaneByItsBAngle) {
  std::vector<RecordedMove> moves = run("G138\nG127 B90.\nG01 X10. Z0 F100.\nG126\n");
  ASSERT_GE(moves.size(), 1u);
  const RecordedMove& turned = moves.back();
  // (Z, X) = (0, 10) turned by 90 degrees: (-10, 0).
  EXPECT_EQ(turned.end[0], 0.0);
  EXPECT_EQ(turned.end[1], 0.0);
  EXPECT_EQ(turned.end[2], -10.0);
  EXPECT_EQ(g_coordinate_rotation_list.entries[0].angle, 90.0);
}

TEST_F(OspTest, CallOo88TurnsTheSourceOffsetBackThroughTheTable) {
  use_table_machine();
  g_work_offset_table.entries[1][0] = 100.0;
  g_work_offset_table.entries[1][3] = 7.0;
  std::vector<RecordedMove> moves = run(
      "G00 X0 Y0 Z0\n"
      "CALL OO88 PH=1 PP=2 PA=90. PC=90.\n"
      "G01 X0 Y0 Z0 F100.\n"
      "CALL OO88 PH=500 PP=300 PX=1.\n"   // out of range: the system in use
      "G01 X0 Y0 Z0\n");
  ASSERT_EQ(moves.size(), 3u);
  // P = (100, 0, 0); Q = P - TP = (90, 0, 0); Q - TO = (90, -5, 0) turned in
  // XY by -90: (-5, -90, 0); + TO: (-5, -85, 0); turned in YZ by -90:
  // (-5, 0, 85); + TP: (5, 0, 85).
  const double* entry = g_work_offset_table.entries[2];
  EXPECT_EQ(moves[1].origin[0], 5.0);
  EXPECT_EQ(moves[1].origin[1], 0.0);
  EXPECT_EQ(moves[1].origin[2], 85.0);
  EXPECT_EQ(moves[1].origin[3], 7.0);
  EXPECT_EQ(moves[1].start[0] + moves[1].origin[0], 100.0);  // the tool kept its place
  EXPECT_EQ(moves[1].start[2] + moves[1].origin[2], 0.0);
  // P = (1, 0, 0) + (5, 0, 85) with no angles: (6, 0, 85).
  EXPECT_EQ(entry[0], 6.0);
  EXPECT_EQ(entry[2], 85.0);
  EXPECT_EQ(moves[2].machine(0), 6.0);
  EXPECT_EQ(g_work_offset_table.index_in_use, 2);
}

TEST_F(OspTest, G15SelectsTheEntryAloneAsTheOrigin) {
  g_work_offset_table.entries[0][0] = 1000.0;
  g_work_offset_table.entries[3][0] = 50.0;
  std::vector<RecordedMove> moves = run("G15 H3\nG01 X10. F100.\nG15 H300\nX20.\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].machine(0), 60.0);
  EXPECT_EQ(moves[1].machine(0), 70.0);
  EXPECT_EQ(g_work_offset_table.index_in_use, 3);
}

TEST_F(OspTest, CallOCallsTheSubProgramInMemoryOrItsFile) {
  g_controller_settings.memory_run = 1;
  std::vector<RecordedMove> moves = run(
      "O1\n"
      "G00 X1.\n"
      "CALL O100\n"
      "G00 X3.\n"
      "M30\n"
      "O100\n"
      "G01 Y5. F100.\n"
      "RTS\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_END(moves[1], 1.0, 5.0, 0.0);
  EXPECT_END(moves[2], 3.0, 5.0, 0.0);

  g_controller_settings.memory_run = 0;
  write("O200", "G01 Z-1. F100.\nRTS\nZ-9.\n");
  moves = run("G00 X1.\nCALL O200\nG00 X2.\n");
  ASSERT_EQ(moves.size(), 3u);
  // The second run starts where the first left the tool (Y 5).
  EXPECT_END(moves[1], 1.0, 5.0, -1.0);
  EXPECT_END(moves[2], 2.0, 5.0, -1.0);
}

TEST_F(OspTest, PeckCycleKWordsChangeOnlyTheRunCopies) {
  block("G83 X0 Y0 Z-10. R1. Q3. K0.5");
  EXPECT_EQ(g_nc_scan_state.g83_d_value, 0.5f);
  block("G73 X0 Y0 Z-10. R1. Q3. K0.25");
  EXPECT_EQ(g_nc_scan_state.g73_d_value, 0.25f);
  EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f);
  EXPECT_EQ(g_controller_settings.g73_d_value, 1.0f);
}

}  // namespace
