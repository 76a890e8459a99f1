// Tests of the check-mode defaults and the pause flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/check_modes.h"

namespace {

// The tests write straight into the global g_check_modes, so the defaults are restored on both
// sides of each test; a value left behind would change the flag that the next test computes.
class CheckModesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_check_modes_to_defaults(); }
  void TearDown() override { reset_check_modes_to_defaults(); }
};

TEST_F(CheckModesTest, DefaultsAreRapidAtStopAndEverythingElseOff) {
  struct Case {
    const char* check;
    int32_t actual;
    int32_t expected;
  };
  const CheckModes& m = g_check_modes;
  const Case cases[] = {
      {"INTERFERENCE (YES)", m.rapid, 1},  {"ARBOR CHECK", m.arbor, 0},
      {"HEIGHT CHECK", m.height, 0},       {"CHIP-W CHECK", m.chip_width, 0},
      {"SPINDLE CHECK", m.spindle, 0},     {"spindle range", m.spindle_speed_range_set, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.check;
  for (int code = 0; code < kStructurePairSlots; ++code)
    EXPECT_EQ(m.structure_pairs[code], 0) << "pair code " << code;
  // Rapid stands at 1 here and the flag is still 0: a stop value alone does not raise it.
  EXPECT_EQ(update_stop_on_interference_flag(), 0);
}

TEST_F(CheckModesTest, StructurePairCodesAreTheCatalogueCodes) {
  // 11 to 45 without 15, 16, 22, 23, 28, 29, 35, 36, 43 and 44.
  int listed = 0;
  // The loop runs past both ends of the code range, so 0 to 10 and 46 to 50 must be refused as
  // well.
  for (int32_t code = 0; code <= 50; ++code) {
    bool unused = code < 11 || code > 45 || code == 15 || code == 16 || code == 22 ||
                  code == 23 || code == 28 || code == 29 || code == 35 || code == 36 ||
                  code == 43 || code == 44;
    EXPECT_EQ(is_structure_pair_code(code), unused ? 0 : 1) << code;
    listed += unused ? 0 : 1;
  }
  // 11 to 45 is 35 codes, less the 10 gaps leaves 25, which ties the constant to the codes
  // accepted above.
  EXPECT_EQ(listed, kStructurePairCount);
}

// `mode` points into g_check_modes instead of holding a value, so one table built up front can be
// applied after each reset.
struct FlagCase {
  std::string what;
  int32_t* mode;
  int32_t value;
  int32_t expected_flag;
};

// The pause value differs by check: 2 for rapid, spindle and the pairs, 3 for height and chip
// width, 4 for arbor. So 2 raises the flag for rapid but not for arbor, and a 2 in unlisted pair
// slot 15 is ignored.
TEST_F(CheckModesTest, PauseFlagIsSetOnlyByAPauseValue) {
  CheckModes& m = g_check_modes;
  std::vector<FlagCase> cases = {
      {"rapid pause", &m.rapid, 2, 1},       {"rapid stop", &m.rapid, 1, 0},
      {"arbor pause", &m.arbor, 4, 1},       {"arbor stop", &m.arbor, 3, 0},
      {"arbor cut", &m.arbor, 2, 0},         {"arbor output", &m.arbor, 1, 0},
      {"height pause", &m.height, 3, 1},     {"height stop", &m.height, 2, 0},
      {"height output", &m.height, 1, 0},    {"chip-w pause", &m.chip_width, 3, 1},
      {"chip-w stop", &m.chip_width, 2, 0},  {"spindle pause", &m.spindle, 2, 1},
      {"spindle stop", &m.spindle, 1, 0},    {"unused pair slot 15", &m.structure_pairs[15], 2, 0},
  };
  for (int32_t code : kStructurePairCodes) {
    cases.push_back({"pair " + std::to_string(code) + " pause", &m.structure_pairs[code], 2, 1});
    cases.push_back({"pair " + std::to_string(code) + " stop", &m.structure_pairs[code], 1, 0});
  }
  for (const FlagCase& c : cases) {
    reset_check_modes_to_defaults();
    // This must come before the case's value is stored, or it would wipe out the rapid cases.
    m.rapid = kCheckOff;
    *c.mode = c.value;
    EXPECT_EQ(update_stop_on_interference_flag(), c.expected_flag) << c.what;
    EXPECT_EQ(g_stop_on_interference_flag, c.expected_flag) << c.what;
  }
}

// Two pauses are removed one at a time, so the flag must be worked out afresh from the modes on
// each update.
TEST_F(CheckModesTest, PauseFlagClearsWhenThePauseValueIsTakenAway) {
  g_check_modes.height = kHeightCheckPause;
  g_check_modes.structure_pairs[kHead1VsTable1] = kStructurePairCheckPause;
  ASSERT_EQ(update_stop_on_interference_flag(), 1);
  g_check_modes.height = kHeightCheckStop;
  EXPECT_EQ(update_stop_on_interference_flag(), 1);  // the pair still pauses
  g_check_modes.structure_pairs[kHead1VsTable1] = kStructurePairCheckStop;
  EXPECT_EQ(update_stop_on_interference_flag(), 0);
  EXPECT_EQ(g_stop_on_interference_flag, 0);
}

}  // namespace
