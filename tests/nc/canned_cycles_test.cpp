// The canned cycles: G73, G74, G76 and G80 to G89 run as NC programs with
// the cycle hook installed, under G98 and G99, against move lists worked out
// by hand; repeat counts in G90 and G91; clearance, planes and run modes;
// the levels of every dialect from filled records; the row capacity; and the
// per-run copies of the controller's cycle values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nc/nc_canned_cycle.h"
#include "nc/nc_canned_cycle_rows.h"
#include "program_fixture.h"

namespace {

constexpr int32_t R = kMotionRapid;
constexpr int32_t F = kMotionLinear;

// One expected move: its motion type and end point.
struct Move {
  int32_t type;
  double x, y, z;
};

class CannedCycleTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    install_nc_interpreter_hooks(&kCycleHooks);
  }
};

// Compares `moves` from index `first` on with `expected`: each move starts
// where the one before it ended (the first at `from`), ends at its expected
// point with its motion type, and has feed `feed`.
void expect_moves(const std::vector<RecordedMove>& moves, size_t first, const Move* from,
                  const std::vector<Move>& expected, double feed, const std::string& name) {
  ASSERT_EQ(moves.size(), first + expected.size()) << name;
  Move previous = *from;
  for (size_t k = 0; k < expected.size(); k++) {
    const RecordedMove& move = moves[first + k];
    const Move& want = expected[k];
    EXPECT_EQ(move.type, want.type) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.start[0], previous.x) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.start[1], previous.y) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.start[2], previous.z) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.end[0], want.x) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.end[1], want.y) << name << " move " << k;
    EXPECT_DOUBLE_EQ(move.end[2], want.z) << name << " move " << k;
    EXPECT_EQ(move.feed, feed) << name << " move " << k;
    previous = want;
  }
}

struct ProgramCase {
  const char* name;
  const char* cycle_block;  // run after "G00 X0 Y0 Z10."
  std::vector<Move> moves;  // the moves after that first one
};

const Move kAtZ10 = {R, 0, 0, 10};

// Every hole from (0, 0, 10) to X10 Y10, R level 2, bottom -5 (-10 for the
// peck cycles, R 1, Q 3, D 0.5).
TEST_F(CannedCycleTest, EachCycleUnderG98AndG99) {
  const ProgramCase cases[] = {
      {"G81 G98", "G98 G81 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10}}},
      {"G81 G99", "G99 G81 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 2}}},
      // The dwell makes no row.
      {"G82 G98", "G98 G82 X10. Y10. Z-5. R2. P500 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10}}},
      {"G82 G99", "G99 G82 X10. Y10. Z-5. R2. P500 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 2}}},
      // Boring with a shift: the Q word moves nothing, the tool rapids out.
      {"G76 G98", "G98 G76 X10. Y10. Z-5. R2. Q1. P200 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10}}},
      {"G76 G99", "G99 G76 X10. Y10. Z-5. R2. Q1. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 2}}},
      {"G86 G98", "G98 G86 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10}}},
      {"G86 G99", "G99 G86 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 2}}},
      // Tapping and the boring cycles that feed out: feed back to the R
      // level, then under G98 rapid to the initial level.
      {"G74 G98", "G98 G74 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G74 G99", "G99 G74 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      {"G84 G98", "G98 G84 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G84 G99", "G99 G84 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      {"G85 G98", "G98 G85 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G85 G99", "G99 G85 X10. Y10. Z-5. R2. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      // Back boring: no orientation shift either.
      {"G87 G98", "G98 G87 X10. Y10. Z-5. R2. Q1. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G87 G99", "G99 G87 X10. Y10. Z-5. R2. Q1. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      {"G88 G98", "G98 G88 X10. Y10. Z-5. R2. P1000 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G88 G99", "G99 G88 X10. Y10. Z-5. R2. P1000 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      {"G89 G98", "G98 G89 X10. Y10. Z-5. R2. P1000 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}, {R, 10, 10, 10}}},
      {"G89 G99", "G99 G89 X10. Y10. Z-5. R2. P1000 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {F, 10, 10, 2}}},
      // High-speed peck: feed 3 at a time from R1, rapid up D 0.5 between
      // pecks; the fourth peck (to -11) stops at the bottom.
      {"G73 G98", "G98 G73 X10. Y10. Z-10. R1. Q3. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, -1.5}, {F, 10, 10, -5},
        {R, 10, 10, -4.5}, {F, 10, 10, -8}, {R, 10, 10, -7.5}, {F, 10, 10, -10}, {R, 10, 10, 10}}},
      {"G73 G99", "G99 G73 X10. Y10. Z-10. R1. Q3. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, -1.5}, {F, 10, 10, -5},
        {R, 10, 10, -4.5}, {F, 10, 10, -8}, {R, 10, 10, -7.5}, {F, 10, 10, -10}, {R, 10, 10, 1}}},
      // Deep peck: out to R1 after every peck, back down to 0.5 above it.
      {"G83 G98", "G98 G83 X10. Y10. Z-10. R1. Q3. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, 1}, {R, 10, 10, -1.5},
        {F, 10, 10, -5}, {R, 10, 10, 1}, {R, 10, 10, -4.5}, {F, 10, 10, -8}, {R, 10, 10, 1},
        {R, 10, 10, -7.5}, {F, 10, 10, -10}, {R, 10, 10, 10}}},
      {"G83 G99", "G99 G83 X10. Y10. Z-10. R1. Q3. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, 1}, {R, 10, 10, -1.5},
        {F, 10, 10, -5}, {R, 10, 10, 1}, {R, 10, 10, -4.5}, {F, 10, 10, -8}, {R, 10, 10, 1},
        {R, 10, 10, -7.5}, {F, 10, 10, -10}, {R, 10, 10, 1}}},
      // A peck deeper than the hole: one feed to the bottom.
      {"G83 deep Q", "G98 G83 X10. Y10. Z-10. R1. Q30. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -10}, {R, 10, 10, 10}}},
      // No Q: no pecks (and no endless loop), one feed to the bottom.
      {"G73 no Q", "G98 G73 X10. Y10. Z-10. R1. F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -10}, {R, 10, 10, 10}}},
      // Already at the hole and at the R level: neither rapid is needed.
      {"G81 at R", "G99 G81 Z-5. R10. F100.", {{F, 0, 0, -5}, {R, 0, 0, 10}}},
  };
  g_controller_settings.g73_d_value = 0.5f;
  g_controller_settings.g83_d_value = 0.5f;
  for (const ProgramCase& c : cases) {
    std::vector<RecordedMove> moves = run(std::string("G00 X0 Y0 Z10.\n") + c.cycle_block + "\nM30\n");
    expect_moves(moves, 1, &kAtZ10, c.moves, 100.0, c.name);
    EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished) << c.name;
  }
}

struct RunModeCase {
  int32_t run_mode;
  size_t moves;  // after the first
};

// Pecks are expanded in real-cut runs (and outside runs: the path display
// and the check run); skip-cut and cut-and-show-result runs feed straight
// to the bottom.
TEST_F(CannedCycleTest, PecksOnlyWhereTheRunModeShowsThem) {
  const RunModeCase cases[] = {
      {kRunModeIdle, 13}, {kRunModeRealCut, 13}, {kRunModeSkipCut, 4}, {kRunModeCutAndShowResult, 4}};
  for (const RunModeCase& c : cases) {
    g_simulation_run_state.run_mode = c.run_mode;
    std::vector<RecordedMove> moves = run("G00 X0 Y0 Z10.\nG98 G83 X10. Y10. Z-10. R1. Q3. F100.\n");
    ASSERT_EQ(moves.size(), 1 + c.moves) << c.run_mode;
    if (c.moves == 4) {
      expect_moves(moves, 1, &kAtZ10, {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -10}, {R, 10, 10, 10}}, 100.0,
                   "no pecks");
    }
  }
}

// Further hole blocks of a modal cycle start where the last one left the
// tool: at the R level under G99, at the initial level under G98; G80 ends
// the cycle and the next block is a plain move.
TEST_F(CannedCycleTest, ModalHolesAndG80) {
  std::vector<RecordedMove> moves = run(
      "G00 X0 Y0 Z10.\n"
      "G99 G81 X10. Z-5. R2. F100.\n"
      "X20.\n"
      "G98 X30.\n"
      "X40.\n"
      "G80\n"
      "G00 X50.\n");
  expect_moves(moves, 1, &kAtZ10,
               {{R, 10, 0, 10}, {R, 10, 0, 2}, {F, 10, 0, -5}, {R, 10, 0, 2},   // G99: back to R
                {R, 20, 0, 2}, {F, 20, 0, -5}, {R, 20, 0, 2},                    // from R, no rapid down
                {R, 30, 0, 2}, {F, 30, 0, -5}, {R, 30, 0, 10},                   // G98: the initial level
                {R, 40, 0, 10}, {R, 40, 0, 2}, {F, 40, 0, -5}, {R, 40, 0, 10},
                {R, 50, 0, 10}},
               100.0, "modal holes");
  EXPECT_EQ(g_nc_modal_state.cycle_code, kNoCycle);
}

// Repeat counts: K0 only positions; in incremental mode the holes step by
// the block's plane vector, each back at the initial level (also under G99),
// and the next incremental block counts from the last hole; in absolute
// mode the hole is repeated where it is.
TEST_F(CannedCycleTest, RepeatCounts) {
  const ProgramCase cases[] = {
      {"K0", "G98 G81 X10. Y10. Z-5. R2. K0 F100.", {{R, 10, 10, 10}}},
      {"G91 K3 G98", "G91 G98 G81 X10. Z-5. R-2. K3 F100.\nX10.",
       {{R, 10, 0, 10}, {R, 10, 0, 8}, {F, 10, 0, 3}, {R, 10, 0, 10},
        {R, 20, 0, 10}, {R, 20, 0, 8}, {F, 20, 0, 3}, {R, 20, 0, 10},
        {R, 30, 0, 10}, {R, 30, 0, 8}, {F, 30, 0, 3}, {R, 30, 0, 10},
        {R, 40, 0, 10}, {R, 40, 0, 8}, {F, 40, 0, 3}, {R, 40, 0, 10}}},
      {"G91 K3 G99", "G91 G99 G81 X10. Z-5. R-2. K3 F100.\nX10.",
       {{R, 10, 0, 10}, {R, 10, 0, 8}, {F, 10, 0, 3}, {R, 10, 0, 10},
        {R, 20, 0, 10}, {R, 20, 0, 8}, {F, 20, 0, 3}, {R, 20, 0, 10},
        {R, 30, 0, 10}, {R, 30, 0, 8}, {F, 30, 0, 3}, {R, 30, 0, 10},
        {R, 40, 0, 10}, {R, 40, 0, 8}, {F, 40, 0, 3}, {R, 40, 0, 8}}},  // K1 again: back to R
      {"G90 K3", "G99 G81 X10. Y10. Z-5. R2. K3 F100.",
       {{R, 10, 10, 10}, {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10},
        {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10},
        {R, 10, 10, 2}, {F, 10, 10, -5}, {R, 10, 10, 10}}},
      {"G91 K2 G85 G99", "G91 G99 G85 X5. Y-5. Z-5. R-2. K2 F100.",
       {{R, 5, -5, 10}, {R, 5, -5, 8}, {F, 5, -5, 3}, {F, 5, -5, 8},
        {R, 10, -10, 8}, {F, 10, -10, 3}, {F, 10, -10, 8}}},
  };
  for (const ProgramCase& c : cases) {
    std::vector<RecordedMove> moves = run(std::string("G00 X0 Y0 Z10.\n") + c.cycle_block + "\n");
    expect_moves(moves, 1, &kAtZ10, c.moves, 100.0, c.name);
  }
  g_controller_settings.cycle_k0_ignore = 1;
  std::vector<RecordedMove> moves = run("G00 X0 Y0 Z10.\nG98 G81 X10. Y10. Z-5. R2. K0 F100.\n");
  EXPECT_EQ(moves.size(), 5u) << "K0 with CYCLE(K0) IGNORE drills once";
}

// A cycle's clearance adds a rapid to that far below the R level; the plane
// axes follow G18 (normal Y) and G19 (normal X).
TEST_F(CannedCycleTest, ClearanceAndOtherPlanes) {
  g_controller_settings.cycle_clearances[81 - 70] = 0.5;
  std::vector<RecordedMove> moves = run("G00 X0 Y0 Z10.\nG98 G81 X10. Y10. Z-5. R2. F100.\n");
  expect_moves(moves, 1, &kAtZ10, {{R, 10, 10, 10}, {R, 10, 10, 2}, {R, 10, 10, 1.5}, {F, 10, 10, -5}, {R, 10, 10, 10}},
               100.0, "clearance 0.5");
  g_controller_settings.cycle_clearances[81 - 70] = 0.0;

  const Move at_y10 = {R, 0, 10, 0};
  moves = run("G00 X0 Y10. Z0\nG18 G98 G81 X10. Z20. Y-5. R2. F100.\n");
  expect_moves(moves, 1, &at_y10, {{R, 10, 10, 20}, {R, 10, 2, 20}, {F, 10, -5, 20}, {R, 10, 10, 20}}, 100.0, "G18");
  const Move at_x10 = {R, 10, 0, 0};
  moves = run("G00 X10. Y0 Z0\nG19 G99 G81 Y10. Z20. X-5. R2. F100.\n");
  expect_moves(moves, 1, &at_x10, {{R, 10, 10, 20}, {R, 2, 10, 20}, {F, -5, 10, 20}, {R, 2, 10, 20}}, 100.0, "G19");
}

struct LevelCase {
  const char* name;
  DrillingCycleRequest request;
  double r_level, bottom, return_level, retract, reapproach;
};

DrillingCycleRequest level_request(int32_t cycle, int32_t return_mode) {
  DrillingCycleRequest request;
  request.cycle = cycle;
  request.r_value = 2.0;
  request.depth = -5.0;
  request.initial_level = 10.0;
  request.osp_return_level = 7.0;
  request.return_mode = return_mode;
  request.retract_distance = 0.25;
  request.reapproach_distance = 0.75;
  return request;
}

TEST(CannedCycleLevels, LevelsOfEveryDialectAndReturnMode) {
  std::vector<LevelCase> cases;
  cases.push_back({"absolute G99", level_request(81, 0), 2, -5, 2, 0.25, 0.75});
  cases.push_back({"absolute G98", level_request(81, 1), 2, -5, 10, 0.25, 0.75});
  cases.push_back({"OSP return level", level_request(81, 2), 2, -5, 7, 0.25, 0.75});
  DrillingCycleRequest request = level_request(81, 0);
  request.repeat = 2;
  cases.push_back({"repeat 2 under G99", request, 2, -5, 10, 0.25, 0.75});
  request = level_request(81, 0);
  request.incremental = 1;
  request.r_value = -2.0;
  cases.push_back({"incremental", request, 8, 3, 8, 0.25, 0.75});
  request = level_request(200, 1);
  request.heidenhain = 1;
  request.q200 = 0.1;
  request.q201 = -12.0;
  request.q203 = 1.0;
  request.q204 = 50.0;
  double q200_float = static_cast<double>(0.1f);  // the D values are 32-bit floats
  cases.push_back({"HEIDENHAIN 200", request, 1.1, -11, 51, q200_float, q200_float});
  request = level_request(83, 1);
  request.heidenhain = 1;
  request.peck = 10.0;
  cases.push_back({"HEIDENHAIN G83 Q10", request, 10, 3, 10, 0.6, 0.6});
  request.peck = -40.0;
  cases.push_back({"HEIDENHAIN G83 Q-40", request, 10, 3, 10, 0.8, 0.8});
  request.peck = 400.0;
  cases.push_back({"HEIDENHAIN G83 Q400", request, 10, 3, 10, 7, 7});
  for (const LevelCase& c : cases) {
    DrillingCycleLevels levels = drilling_cycle_levels(c.request);
    EXPECT_DOUBLE_EQ(levels.r_level, c.r_level) << c.name;
    EXPECT_DOUBLE_EQ(levels.bottom, c.bottom) << c.name;
    EXPECT_DOUBLE_EQ(levels.return_level, c.return_level) << c.name;
    EXPECT_DOUBLE_EQ(levels.retract_distance, c.retract) << c.name;
    EXPECT_DOUBLE_EQ(levels.reapproach_distance, c.reapproach) << c.name;
  }
}

// The rows of a record as the dialect statements would pass it.
std::vector<Move> rows_of(const DrillingCycleRows& rows) {
  std::vector<Move> moves;
  for (int32_t k = 0; k < rows.count; k++) {
    const DrillingCycleRow& row = rows.rows[k];
    moves.push_back({row.motion_type, row.point[0], row.point[1], row.point[2]});
  }
  return moves;
}

void expect_rows(const DrillingCycleRows& rows, const std::vector<Move>& expected, const std::string& name) {
  std::vector<Move> got = rows_of(rows);
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (size_t k = 0; k < got.size(); k++) {
    EXPECT_EQ(got[k].type, expected[k].type) << name << " row " << k;
    EXPECT_DOUBLE_EQ(got[k].x, expected[k].x) << name << " row " << k;
    EXPECT_DOUBLE_EQ(got[k].y, expected[k].y) << name << " row " << k;
    EXPECT_DOUBLE_EQ(got[k].z, expected[k].z) << name << " row " << k;
  }
}

// HEIDENHAIN 200 from a filled record: R level Q203 + Q200 = 2, bottom
// Q203 + Q201 = -10, pecks of 4 from the surface with Q200 as the
// re-approach distance, out to Q203 + Q204 = 50; the G-code clearance does
// not apply. And OSP's return level under a feed-out cycle.
TEST(CannedCycleRecords, HeidenhainAndOspRecords) {
  auto rows = std::make_unique<DrillingCycleRows>();
  DrillingCycleRequest request;
  request.cycle = 200;
  request.heidenhain = 1;
  request.start[2] = request.end[2] = 100.0;
  request.end[0] = request.end[1] = 10.0;
  request.initial_level = 100.0;
  request.q200 = 2.0;
  request.q201 = -10.0;
  request.q204 = 50.0;
  request.peck = 4.0;
  request.clearance = 1.0;
  EXPECT_EQ(expand_drilling_cycle_rows(request, rows.get()), 1);
  expect_rows(*rows,
              {{R, 10, 10, 100}, {R, 10, 10, 2}, {F, 10, 10, -4}, {R, 10, 10, 2}, {R, 10, 10, -2}, {F, 10, 10, -8},
               {R, 10, 10, 2}, {R, 10, 10, -6}, {F, 10, 10, -10}, {R, 10, 10, 50}},
              "HEIDENHAIN 200");

  request = DrillingCycleRequest{};
  request.cycle = 85;
  request.start[2] = request.end[2] = 10.0;
  request.initial_level = 10.0;
  request.r_value = 2.0;
  request.depth = -5.0;
  request.return_mode = 2;
  request.osp_return_level = 20.0;
  EXPECT_EQ(expand_drilling_cycle_rows(request, rows.get()), 1);
  expect_rows(*rows, {{R, 0, 0, 2}, {F, 0, 0, -5}, {F, 0, 0, 2}, {R, 0, 0, 20}}, "OSP G85 M53");
  EXPECT_EQ(rows->holes_done, 1);
}

// A hole of thousands of pecks keeps within one expansion and still ends at
// the bottom; with repeated holes every hole is drilled to the bottom, the
// pecks of the last ones giving way; holes beyond the capacity are left out
// and counted, never written past it.
TEST(CannedCycleRecords, RowCapacity) {
  auto rows = std::make_unique<DrillingCycleRows>();
  DrillingCycleRequest request;
  request.cycle = 83;
  request.start[2] = request.end[2] = 10.0;
  request.initial_level = 10.0;
  request.return_mode = 1;
  request.r_value = 1.0;
  request.depth = -100.0;
  request.peck = 0.01;
  EXPECT_EQ(expand_drilling_cycle_rows(request, rows.get()), 1);
  ASSERT_LE(rows->count, kMaxCycleExpansionRows);
  EXPECT_GT(rows->count, kMaxCycleExpansionRows - 4);
  EXPECT_EQ(rows->rows[rows->count - 2].motion_type, F);
  EXPECT_EQ(rows->rows[rows->count - 2].point[2], -100.0);
  EXPECT_EQ(rows->rows[rows->count - 1].point[2], 10.0);

  request.repeat = 5;
  request.step_holes = 1;
  request.end[0] = 10.0;
  EXPECT_EQ(expand_drilling_cycle_rows(request, rows.get()), 1);
  ASSERT_LE(rows->count, kMaxCycleExpansionRows);
  EXPECT_EQ(rows->holes_done, 5);
  int bottoms = 0;
  for (int32_t k = 0; k < rows->count; k++) {
    const DrillingCycleRow& row = rows->rows[k];
    if (row.motion_type == F && row.point[2] == -100.0) {
      EXPECT_EQ(row.point[0], 10.0 * (bottoms + 1));
      bottoms++;
    }
  }
  EXPECT_EQ(bottoms, 5);
  EXPECT_EQ(rows->last_hole[0], 50.0);

  // G81, four rows a hole (to the hole, to R, feed, back up): 249 holes fit.
  request.cycle = 81;
  request.repeat = 500;
  EXPECT_EQ(expand_drilling_cycle_rows(request, rows.get()), kCycleRowsHolesDropped);
  EXPECT_EQ(rows->count, 996);
  EXPECT_EQ(rows->holes_done, 249);
  EXPECT_EQ(rows->holes_dropped, 251);
  EXPECT_EQ(rows->rows[995].point[0], 2490.0);
  EXPECT_EQ(rows->rows[995].point[2], 10.0);
}

// Through the hook: the queue takes the rows from row 0 and the dropped
// holes are reported.
TEST_F(CannedCycleTest, TheHookQueuesTheRowsOfTheBlock) {
  std::vector<RecordedMove> moves = run("G00 X0 Y0 Z10.\nG91 G98 G81 X1. Z-5. R-2. K500 F100.\n");
  EXPECT_EQ(moves.size(), 1u + 996u);
  EXPECT_EQ(last_drilling_cycle_holes_dropped(), 251);
  EXPECT_EQ(g_nc_move_queues.cycle_count, 0);
  g_nc_modal_state.cycle_code = kNoCycle;  // G80 in effect: nothing to expand
  EXPECT_EQ(expand_drilling_cycle(), 0);
  EXPECT_EQ(g_nc_move_queues.cycle_count, 0);
}

// Programs change only the run's copies of the controller's cycle values:
// the OSP K word of a G83 cycle sets the re-approach distance for this run,
// the next run starts from the controller's value again; a HEIDENHAIN
// cycle 200 makes Q200 the run's D values.
TEST_F(CannedCycleTest, CycleValuesChangeOnlyForTheRun) {
  g_controller_settings.product_code = kProductOsp;
  g_controller_settings.fanuc_dialect = 0;
  g_controller_settings.osp_dialect = 1;
  std::vector<RecordedMove> moves = run("G00 X0 Y0 Z10.\nG98 G83 X10. Y10. Z-4. R1. Q3. K0.5 F100.\n");
  expect_moves(moves, 1, &kAtZ10,
               {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, 1}, {R, 10, 10, -1.5}, {F, 10, 10, -4},
                {R, 10, 10, 10}},
               100.0, "OSP K0.5");
  EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f);
  moves = run("G00 X0 Y0 Z10.\nG98 G83 X10. Y10. Z-4. R1. Q3. F100.\n");
  expect_moves(moves, 1, &kAtZ10,
               {{R, 10, 10, 10}, {R, 10, 10, 1}, {F, 10, 10, -2}, {R, 10, 10, 1}, {R, 10, 10, -1}, {F, 10, 10, -4},
                {R, 10, 10, 10}},
               100.0, "OSP next run");

  DrillingCycleRequest request;
  request.cycle = 203;
  request.heidenhain = 1;
  request.q200 = 2.5;
  request.q201 = -1.0;
  EXPECT_GT(queue_drilling_cycle(request), 0);
  EXPECT_EQ(g_nc_scan_state.g73_d_value, 2.5f);
  EXPECT_EQ(g_nc_scan_state.g83_d_value, 2.5f);
  EXPECT_EQ(g_controller_settings.g73_d_value, 1.0f);
  EXPECT_EQ(g_controller_settings.g83_d_value, 1.0f);
  reset_nc_scan_state();
  EXPECT_EQ(g_nc_scan_state.g83_d_value, 1.0f);
}

}  // namespace
