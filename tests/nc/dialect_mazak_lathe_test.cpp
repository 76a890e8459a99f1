// The MAZAK diameter words, the lathe mode words, cylindrical interpolation
// with its C words and the diameter halving, and the wire taper A word,
// run through the consumer protocol with the dialect statements installed.
// Every expected value is worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/nc_dialect_words.h"
#include "program_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class MazakLatheTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    hooks.scan_dialect_word = scan_dialect_word;
    install_nc_interpreter_hooks(&hooks);
  }

  static void use_rotary_table() {
    g_machine_definition.rotary_type = kRotaryTable;
    g_controller_settings.rotary_letters[0] = 'A';
    g_controller_settings.rotary_letters[1] = 'C';
  }

  NcInterpreterHooks hooks{};
};

TEST_F(MazakLatheTest, MazakDiameterWordsHalveX) {
  g_controller_settings.mazak_dialect = 1;
  std::vector<RecordedMove> moves = run(
      "G123.1\n"
      "G01 X20. F100.\n"
      "G122.1\n"
      "X20.\n"
      "G10.9 X1\n"
      "X30.\n");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].end[0], 10.0);
  EXPECT_EQ(moves[1].end[0], 20.0);
  EXPECT_EQ(moves[2].end[0], 15.0);
}

TEST_F(MazakLatheTest, LatheCodesSwitchTheLatheModes) {
  ControllerSettings& s = g_controller_settings;
  s.lathe_on_codes[0] = "LATHE ON";
  s.lathe_off_codes[0] = "LATHE OFF";
  s.lathe_on_codes[1] = "TURN2";
  std::vector<RecordedMove> moves = run("LATHE ON G01 X5. F100.\nTURN2\nX6.\n");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].end[0], 5.0);
  EXPECT_EQ(g_nc_modal_state.lathe_modes[0], 1);
  EXPECT_EQ(g_nc_modal_state.lathe_modes[1], 1);
  block("LATHE OFF");
  EXPECT_EQ(g_nc_modal_state.lathe_modes[0], 0);
}

TEST_F(MazakLatheTest, CylindricalCWordsRunAlongTheCylinder) {
  use_rotary_table();
  g_controller_settings.mazak_dialect = 1;
  std::vector<RecordedMove> moves = run(
      "G19 G07.1 C50.\n"      // radius 50: 50 pi / 180 per degree
      "G01 C90. F100.\n"      // Y = 90 x 50 pi / 180 = 25 pi
      "G123.1\n"
      "X20.\n"                // the plane's normal axis, halved: 10
      "G07.1 C0\n");
  ASSERT_GE(moves.size(), 2u);
  EXPECT_NEAR(moves[0].end[1], 25.0 * kPi, 1e-12);
  EXPECT_EQ(moves[1].end[0], 10.0);
  EXPECT_EQ(g_nc_modal_state.cylindrical_change_code, 2);
}

TEST_F(MazakLatheTest, WireTaperAWord) {
  g_controller_settings.wire = 1;
  block("G01 X10. A1.5 F100.");
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.wire_taper_marker, 2);
  EXPECT_EQ(m.wire_taper_side, 1);
  EXPECT_DOUBLE_EQ(m.wire_taper_angle, 1.5 * kPi / 180.0);
  EXPECT_EQ(g_nc_move.end[0], 10.0);
  EXPECT_EQ(g_nc_move.feed, 100.0);
}

}  // namespace
