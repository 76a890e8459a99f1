// Cutter radius compensation driven by hand-written NC programs through the
// consumer protocol: start-up, inside and outside corners of lines, corners
// of more than 90 degrees, G39 arcs, line-arc and arc-arc joins, plane-normal
// moves met by the look-ahead, the cancel under both "ONLY G40" settings, the
// "INTERFERENCE IN RADIUS" lines of "alarm.txt" and the reversed offset arc;
// and the intersections of path elements on their own. Every expected point
// is worked out by hand from the programmed contour and the tool radius.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/simulation_output_files.h"
#include "nc/nc_cutter_compensation.h"
#include "nc/nc_cutter_compensation_corners.h"
#include "nc/nc_cutter_compensation_intersections.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "program_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNear = 1e-5;  // line offsets are formed in single precision

const NcInterpreterHooks kCompensationHooks = [] {
  NcInterpreterHooks hooks{};
  hooks.start_compensation = start_compensation;
  hooks.continue_compensation = continue_compensation;
  hooks.cancel_compensation = cancel_compensation;
  hooks.save_compensation_block_state = save_block_state;
  hooks.end_compensation_at_program_end = end_compensation_at_program_end;
  return hooks;
}();

struct Point {
  double x, y, z;
};

class CutterCompensationTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    install_nc_interpreter_hooks(&kCompensationHooks);
    g_tool_offset_memory.d[1] = 10.0f;  // D01: radius 10
    g_tool_offset_memory.d[2] = 4.0f;   // D02: radius 4 + wear 1 = 5
    g_tool_offset_memory.d_wear[2] = 1.0f;
    g_lookahead_snapshots = LookaheadSnapshots{};
    close_simulation_output_files();
    g_radius_offset_alarm_flag = 0;
  }

  void TearDown() override {
    close_simulation_output_files();
    g_radius_offset_alarm_flag = 0;
    ProgramTest::TearDown();
  }

  static std::string describe(const std::vector<RecordedMove>& moves) {
    std::string text;
    for (const RecordedMove& m : moves) {
      text += std::to_string(m.type) + " (" + std::to_string(m.end[0]) + ", " + std::to_string(m.end[1]) + ", " +
              std::to_string(m.end[2]) + ") " + m.line;
    }
    return text;
  }

  // Expects the finished ends of `moves`, in order, to be `ends`, each move
  // starting where the one before ended.
  static void expect_path(const std::vector<RecordedMove>& moves, const std::vector<Point>& ends) {
    ASSERT_EQ(moves.size(), ends.size()) << describe(moves);
    for (size_t k = 0; k < moves.size(); k++) {
      EXPECT_NEAR(moves[k].end[0], ends[k].x, kNear) << "move " << k << ": " << moves[k].line;
      EXPECT_NEAR(moves[k].end[1], ends[k].y, kNear) << "move " << k << ": " << moves[k].line;
      EXPECT_NEAR(moves[k].end[2], ends[k].z, kNear) << "move " << k << ": " << moves[k].line;
      if (k == 0) continue;
      for (int axis = 0; axis < 3; axis++) EXPECT_EQ(moves[k].start[axis], moves[k - 1].end[axis]) << k;
    }
  }
};

// G41 and G40 in one block cancel a compensation that never started: the
// block and the ones after it run as programmed, and no element is served
// from the snapshots (neither an empty one nor one left by an earlier pass).
TEST_F(CutterCompensationTest, CompensationSwitchedOnAndOffInOneBlockRunsAsProgrammed) {
  g_lookahead_snapshots.current.end[0] = 99.0;  // as an earlier pass could leave it
  g_lookahead_snapshots.current.motion_type = kMotionLinear;
  std::vector<RecordedMove> moves = run("%\nG01 X0 Y-20. F100.\nG41 D01 G40 X10.\nY10.\n%\n");
  expect_path(moves, {{0, -20, 0}, {10, -20, 0}, {10, 10, 0}});
  EXPECT_EQ(g_nc_modal_state.compensation_state, 0);
}

// A program that ends with compensation still on, at its last line or at
// its end line, still gets its last element, offset.
TEST_F(CutterCompensationTest, TheLastElementIsServedWhenTheProgramEndsWithoutG40) {
  for (const char* end : {"", "%\n"}) {
    std::string program = std::string("%\nG01 X0 Y-20. F100.\nG41 D01 Y0\nY40.\nX40.\n") + end;
    std::vector<RecordedMove> moves = run(program);
    expect_path(moves, {
                           {0, -20, 0},
                           {-10, 0, 0},
                           {-10, 40, 0},
                           {-10, 50, 0},
                           {0, 50, 0},
                           {40, 50, 0},  // the last side, ending on its offset end
                       });
  }
}

// A 40 x 40 square run clockwise with a radius 10 tool on its left: every
// corner is an outside corner of 90 degrees, which gets the one point where
// the two offset lines meet, then the next offset start.
TEST_F(CutterCompensationTest, OutsideCornersOfASquareMeetAtTheirTangentPoint) {
  // The same square in incremental words: the look-ahead keeps the
  // programmed positions the words add to.
  std::vector<RecordedMove> incremental = run(
      "G01 X0 Y-20. F100.\n"
      "G91 G41 D01 Y20.\n"
      "Y40.\n"
      "X40.\n"
      "Y-40.\n"
      "X-40.\n"
      "G40 Y-20.\n"
      "M30\n");
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-20. F100.\n"
      "G41 D01 Y0\n"
      "Y40.\n"
      "X40.\n"
      "Y0\n"
      "X0\n"
      "G40 Y-20.\n"
      "M30\n");
  ASSERT_EQ(incremental.size(), moves.size());
  for (size_t k = 0; k < moves.size(); k++) {
    for (int axis = 0; axis < 3; axis++) EXPECT_EQ(incremental[k].end[axis], moves[k].end[axis]) << k;
  }
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},    // start-up: to the first side's offset start
                         {-10, 40, 0},   // left side
                         {-10, 50, 0},   // corner point
                         {0, 50, 0},     // top side's offset start
                         {40, 50, 0},
                         {50, 50, 0},
                         {50, 40, 0},
                         {50, 0, 0},
                         {50, -10, 0},
                         {40, -10, 0},
                         {0, -10, 0},    // bottom side: no corner with the cancel
                         {0, -20, 0},    // cancel: back onto the programmed end
                     });
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_EQ(g_nc_modal_state.compensation_state, 0);
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
  // The corner rows are the corner moves (negated block ids), at the feed.
  EXPECT_EQ(moves[3].type, kMotionLinear);
  EXPECT_EQ(moves[3].feed, 100.0);
  // Each side carries its own line number; the corner rows follow the
  // look-ahead's line.
  EXPECT_EQ(moves[2].block_counter, 3);
  EXPECT_EQ(moves[5].block_counter, 4);
}

// The same square run counter-clockwise: the tool is inside, every corner is
// an inside corner, and the offset sides are trimmed to their crossings, the
// corners of the 20 x 20 square from 10 to 30.
TEST_F(CutterCompensationTest, InsideCornersAreTrimmedToTheCrossingOfTheOffsetLines) {
  std::vector<RecordedMove> moves = run(
      "G01 X20. Y20. F100.\n"
      "G41 D01 X40. Y0\n"
      "Y40.\n"
      "X0\n"
      "Y0\n"
      "X40.\n"
      "G40 X20. Y20.\n"
      "M30\n");
  expect_path(moves, {
                         {20, 20, 0},
                         {30, 0, 0},   // start-up: the right side's offset start
                         {30, 30, 0},
                         {10, 30, 0},
                         {10, 10, 0},
                         {40, 10, 0},  // the last side keeps its offset end
                         {20, 20, 0},  // cancel
                     });
  EXPECT_EQ(g_radius_offset_alarm_flag.load(), 0);
}

// G42 on the same counter-clockwise square puts the tool outside: the
// right-hand side mirrors the left-hand rules.
TEST_F(CutterCompensationTest, RightHandCompensationOnACounterClockwiseSquareIsOutside) {
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-20. F100.\n"
      "G42 D01 G01 X0 Y0\n"  // start-up heading +Y; the first side heads +X
      "X40.\n"
      "Y40.\n"
      "G40 X60.\n"
      "M30\n");
  expect_path(moves, {
                         {0, -20, 0},
                         {0, -10, 0},   // the bottom side's offset start (right of +X is -Y)
                         {40, -10, 0},
                         {50, -10, 0},  // the corner meets at (50, -10)
                         {50, 0, 0},
                         {50, 40, 0},   // right side: no corner with the cancel
                         {60, 40, 0},
                     });
}

// A turn of 135 degrees: two points one radius along the two offset
// tangents, then the next offset start. With G39 in the next element's block
// the corner is one arc of the tool radius about the programmed corner.
TEST_F(CutterCompensationTest, SharpOutsideCornerGetsTwoTangentPointsOrTheG39Arc) {
  const std::string body =
      "G01 X0 Y-20. F100.\n"
      "G41 D01 Y0\n"
      "Y40.\n"
      "%sX40. Y0\n"
      "G40 X40. Y-20.\n"
      "M30\n";
  const double s = 10.0 / std::sqrt(2.0);  // the diagonal's offset (s, s)
  std::string plain = body;
  plain.replace(plain.find("%s"), 2, "");
  std::vector<RecordedMove> moves = run(plain);
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},
                         {-10, 40, 0},
                         {-10, 50, 0},                   // P0 + tangent
                         {0, 40 + 10 * std::sqrt(2.0), 0},  // P1 - tangent: (s, 40 + s) - (s, -s)
                         {s, 40 + s, 0},                 // the diagonal's offset start
                         {40 + s, s, 0},
                         {40, -20, 0},
                     });
  std::string with_g39 = body;
  with_g39.replace(with_g39.find("%s"), 2, "G39 ");
  moves = run(with_g39);
  ASSERT_EQ(moves.size(), 6u);
  const RecordedMove& arc = moves[3];
  EXPECT_EQ(arc.type, kMotionClockwiseArc);
  EXPECT_NEAR(arc.end[0], s, kNear);
  EXPECT_NEAR(arc.end[1], 40 + s, kNear);
  EXPECT_EQ(arc.centre[0], 0.0);
  EXPECT_EQ(arc.centre[1], 40.0);
  EXPECT_NEAR(arc.start_radius, 10.0, kNear);
  EXPECT_NEAR(arc.end_radius, 10.0, kNear);
  EXPECT_NEAR(arc.sweep, 3 * kPi / 4, 1e-6);  // from 180 to 45 degrees, clockwise
  EXPECT_EQ(g_nc_modal_state.corner_arc_request, 0);
}

// A line into a clockwise half circle (an inside corner), a tangent
// counter-clockwise half circle, and a clockwise quarter circle making an
// inside corner with it; radius 5 (D02 4 plus wear 1) on the left: the
// radius 20 arcs become 25 (clockwise) and 15 (counter-clockwise).
TEST_F(CutterCompensationTest, LineArcAndArcArcJoins) {
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-10. F100.\n"
      "G41 D02 Y0\n"
      "X20.\n"
      "G02 X60. Y0 I20.\n"     // about (40, 0)
      "G03 X100. Y0 I20.\n"    // about (80, 0)
      "G02 X80. Y20. J20.\n"   // about (100, 20)
      "G40 G01 X80. Y40.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 7u);
  // The offset line y = 5 meets the circle of radius 25 about (40, 0) at
  // x = 40 - sqrt(600), at the angle asin(5 / 25) above -X.
  const double line_x = 40.0 - std::sqrt(600.0);
  const double first_angle = std::asin(5.0 / 25.0);
  // The circles of radius 15 about (80, 0) and 25 about (100, 20) cross at
  // the foot (85, 5) less sqrt(175 / 800) x (-20, 20).
  const double h = std::sqrt(175.0 / 800.0) * 20.0;
  const double cross_x = 85.0 + h;
  const double cross_y = 5.0 - h;
  expect_path(moves, {
                         {0, -10, 0},
                         {0, 5, 0},
                         {line_x, 5, 0},
                         {65, 0, 0},
                         {cross_x, cross_y, 0},
                         {75, 20, 0},
                         {80, 40, 0},
                     });
  const RecordedMove& first = moves[3];
  EXPECT_EQ(first.type, kMotionClockwiseArc);
  EXPECT_EQ(first.centre[0], 40.0);
  EXPECT_NEAR(first.start_radius, 25.0, 1e-9);
  EXPECT_NEAR(first.end_radius, 25.0, 1e-9);
  EXPECT_NEAR(first.sweep, kPi - first_angle, 1e-9);
  EXPECT_NEAR(first.arc_length, 25.0 * (kPi - first_angle), 1e-9);
  const RecordedMove& second = moves[4];
  EXPECT_EQ(second.type, kMotionCounterClockwiseArc);
  EXPECT_NEAR(second.start_radius, 15.0, 1e-9);
  EXPECT_NEAR(second.end_radius, 15.0, 1e-9);
  EXPECT_NEAR(second.sweep, kPi - std::atan2(h - 5.0, 5.0 + h), 1e-9);
  const RecordedMove& third = moves[5];
  EXPECT_EQ(third.type, kMotionClockwiseArc);
  EXPECT_NEAR(third.start_radius, 25.0, 1e-9);
  EXPECT_NEAR(third.sweep, std::atan2(15.0 + h, 15.0 - h), 1e-9);  // down to -X about (100, 20)
  // The counter-clockwise arc inside keeps its feed only under KEEP.
  EXPECT_NEAR(second.feed, 100.0 * 15.0 / 20.0, 1e-9);
  EXPECT_EQ(first.feed, 100.0);
}

// A counter-clockwise half circle of radius 20 (offset 15) and a line back
// across its diameter: the offset line y = -5 is a chord of the offset
// circle, crossing it twice; the corner is the crossing nearest the arc's
// end, (20 + sqrt(200), -5), not a straight row with an alarm.
TEST_F(CutterCompensationTest, ArcIntoALineCrossingItTwiceTakesTheCrossingNearTheCorner) {
  g_controller_settings.radius_offset_check = 1;
  g_controller_settings.radius_offset_stop = 1;
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y10. F100.\n"
      "G41 D02 Y0\n"
      "G03 X40. Y0 I20.\n"
      "G01 X0\n"
      "G40 Y10.\n"
      "M30\n");
  const double x = 20.0 + std::sqrt(200.0);
  expect_path(moves, {{0, 10, 0}, {5, 0, 0}, {x, -5, 0}, {0, -5, 0}, {0, 10, 0}});
  EXPECT_NEAR(moves[2].sweep, kPi - std::asin(5.0 / 15.0), 1e-9);
  EXPECT_NEAR(moves[2].end_radius, 15.0, 1e-9);
  EXPECT_EQ(g_radius_offset_alarm_flag.load(), 0);
}

TEST_F(CutterCompensationTest, ConcaveArcFeedKeepLeavesTheFeed) {
  g_controller_settings.concave_arc_feed = 0;
  std::vector<RecordedMove> moves = run(
      "G01 X20. Y-10. F100.\n"
      "G41 D02 Y0\n"
      "G03 X40. Y20. I20.\n"
      "G40 G01 X60.\n"
      "M30\n");
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[2].type, kMotionCounterClockwiseArc);
  EXPECT_NEAR(moves[2].start_radius, 15.0, 1e-9);
  EXPECT_EQ(moves[2].feed, 100.0);
}

// A Z plunge between two sides: served after the first side and before the
// corner rows, which run at the new depth.
TEST_F(CutterCompensationTest, PlungeBetweenTwoSidesComesBeforeTheCornerAtTheNewDepth) {
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-20. F100.\n"
      "G41 D01 Y0\n"
      "Y40.\n"
      "Z-5.\n"
      "X40.\n"
      "G40 X40. Y60.\n"
      "M30\n");
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},
                         {-10, 40, 0},
                         {-10, 40, -5},   // the plunge
                         {-10, 50, -5},   // corner rows at the new depth
                         {0, 50, -5},
                         {40, 50, -5},    // the top side: no corner with the cancel
                         {40, 60, -5},    // cancel from the offset end
                     });
}

// A step shorter than the radius: the offset of the short side ends before
// the crossing, so the corner is joined by a straight row and reported.
const char* const kShortStepProgram =
    "G01 X0 Y-20. F100.\n"
    "G41 D01 Y0\n"          // 2: start-up heading +Y
    "X40.\n"                // 3: bottom side, offset y = 10
    "Y5.\n"                 // 4: a 5 mm step up, offset x = 30 from y 0 to 5
    "X0\n"
    "G40 Y-20.\n"
    "M30\n";

class RadiusOffsetAlarmTest : public CutterCompensationTest {
 protected:
  void SetUp() override {
    CutterCompensationTest::SetUp();
    char* cwd = getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    previous_directory = cwd;
    free(cwd);
    ASSERT_EQ(chdir(alarm_folder.path().c_str()), 0);
  }
  void TearDown() override {
    close_simulation_output_files();
    EXPECT_EQ(chdir(previous_directory.c_str()), 0);
    CutterCompensationTest::TearDown();
  }
  std::string alarm_text() {
    close_simulation_output_files();
    return TempFolder::read(alarm_folder / "alarm.txt");
  }
  TempFolder alarm_folder;
  std::string previous_directory;
};

TEST_F(RadiusOffsetAlarmTest, UnjoinableInsideCornerGetsAConnectingRowAndTheAlarmLines) {
  g_controller_settings.radius_offset_list_mode = 1;  // LIST
  g_controller_settings.radius_offset_check = 1;
  std::vector<RecordedMove> moves = run(kShortStepProgram);
  ASSERT_GE(moves.size(), 4u);
  // The bottom side keeps its offset end; the row goes straight to the
  // step's offset start.
  EXPECT_NEAR(moves[2].end[0], 40.0, kNear);
  EXPECT_NEAR(moves[2].end[1], 10.0, kNear);
  EXPECT_NEAR(moves[3].end[0], 30.0, kNear);
  EXPECT_NEAR(moves[3].end[1], 0.0, kNear);
  EXPECT_EQ(g_radius_offset_alarm_flag.load(), 1);
  EXPECT_EQ(g_simulation_output_files.alarm_log_written, 1);
  EXPECT_EQ(alarm_text(),
            "<<< ALARM INFORMATION >>>\n--------------"
            "\nINTERFERENCE IN RADIUS(10.000) OFFSET\n4:Y5.\n"
            // the step is also too short for the next side's offset at y -5
            "\nINTERFERENCE IN RADIUS(10.000) OFFSET\n5:X0\n");
}

TEST_F(RadiusOffsetAlarmTest, RightHandRadiusIsWrittenNegative) {
  g_controller_settings.radius_offset_list_mode = 2;  // OPEN
  g_controller_settings.radius_offset_check = 1;
  g_tool_offset_memory.d[3] = 2.5f;
  run("G01 X0 Y-20. F100.\n"
      "G42 D03 Y0\n"         // heading +Y, the tool on the right
      "X40.\n"               // a right turn: inside, offset y -2.5
      "Y-2.\n"               // a 2 mm step down, offset x 37.5: too short
      "G40 X0\n"
      "M30\n");
  EXPECT_EQ(alarm_text(),
            "<<< ALARM INFORMATION >>>\n--------------"
            "\nINTERFERENCE IN RADIUS(-2.500) OFFSET\n4:Y-2.\n");
}

struct SilentAlarmCase {
  const char* name;
  int32_t stop;
  int32_t list_mode;
  int32_t check_run;
  int32_t flag;  // the alarm flag afterwards
};

TEST_F(RadiusOffsetAlarmTest, NoFileWithoutAListModeOrDuringTheCheckRun) {
  const SilentAlarmCase cases[] = {
      {"STOP alone: the flag stops the run, no file", 1, 0, 0, 1},
      {"the NC check run writes nothing", 1, 1, 1, 0},
      {"no check: no alarm", 0, 0, 0, 0},
  };
  for (const SilentAlarmCase& c : cases) {
    g_controller_settings.radius_offset_stop = c.stop;
    g_controller_settings.radius_offset_list_mode = c.list_mode;
    g_controller_settings.radius_offset_check = c.stop || c.list_mode;
    g_radius_offset_alarm_flag = 0;
    close_simulation_output_files();
    std::filesystem::remove(alarm_folder / "alarm.txt");
    g_nc_consumer_positions.check_run = c.check_run;
    std::vector<RecordedMove> moves = run(kShortStepProgram);
    g_nc_consumer_positions.check_run = 0;
    ASSERT_GE(moves.size(), 4u) << c.name;
    EXPECT_EQ(g_radius_offset_alarm_flag.load(), c.flag) << c.name;
    EXPECT_EQ(g_simulation_output_files.alarm_log.file, nullptr) << c.name;
    EXPECT_EQ(g_simulation_output_files.alarm_log_written, 0) << c.name;
    EXPECT_TRUE(alarm_folder.entries().empty()) << c.name;
    EXPECT_NEAR(moves[3].end[0], 30.0, kNear) << c.name;  // the connecting row all the same
  }
}

// A counter-clockwise arc of radius 5 with a radius 10 tool inside it: the
// offset radius is -5.
TEST_F(CutterCompensationTest, ReversedOffsetArcIsNcError6OnlyWhenChecked) {
  const char* program =
      "G01 X10. Y-10. F100.\n"
      "G41 D01 Y0\n"
      "G03 X20. Y0 I5.\n"
      "G40 G01 Y-10.\n"
      "M30\n";
  run(program);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  g_controller_settings.check_reverse_arc = 1;
  run(program);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorOffsetArcReversed);
}

// G40 in a block without plane motion: RESET ends the compensation there,
// OFFSET waits for the next block that moves in the plane.
TEST_F(CutterCompensationTest, PlaneLessCancelUnderResetAndOffset) {
  const char* program =
      "G01 X0 Y-20. Z0 F100.\n"
      "G41 D01 Y0\n"
      "Y40.\n"
      "G40 Z50.\n"
      "X20.\n"
      "M30\n";
  g_controller_settings.only_g40 = 2;  // RESET
  std::vector<RecordedMove> moves = run(program);
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},
                         {-10, 40, 0},
                         {0, 40, 50},   // the cancel: back onto the contour and up
                         {20, 40, 50},  // uncompensated
                     });
  g_controller_settings.only_g40 = 1;  // OFFSET
  moves = run(program);
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},
                         {-10, 40, 0},
                         {-10, 40, 50},  // the Z move, queued by the look-ahead
                         {20, 40, 50},   // the cancel runs with the next plane move
                     });
}

// Blocks that do not move (a G41 alone, an M code) are stepped over by the
// start-up; the program's end with compensation still on serves the last
// element, and an end line ends the look-ahead as the end of the file does.
TEST_F(CutterCompensationTest, StartUpStepsOverBlocksThatDoNotMoveAndTheEndServesThePendingElement) {
  g_controller_settings.eor = '%';
  std::vector<RecordedMove> moves = run(
      "%\n"
      "G01 X0 Y-20. F100.\n"
      "G41 D01\n"
      "M08\n"
      "Y0\n"
      "Y40.\n"
      "M09\n"
      "%\n");
  expect_path(moves, {
                         {0, -20, 0},
                         {-10, 0, 0},
                         {-10, 40, 0},  // the last element, in its offset form
                     });
  EXPECT_EQ(g_nc_run_status.end_state.load(), kNcFinished);
}

// The sides in a sub-program file without M99: its end goes on with the
// caller's next line, the path is that of the square.
TEST_F(CutterCompensationTest, LookAheadReadsOnFromASubProgramIntoItsCaller) {
  write("SIDES.NC", "Y40.\nX40.\nY0\n");
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-20. F100.\n"
      "G41 D01 Y0\n"
      "M98 <SIDES.NC>\n"
      "X0\n"
      "G40 Y-20.\n"
      "M30\n");
  expect_path(moves, {{0, -20, 0}, {-10, 0, 0}, {-10, 40, 0}, {-10, 50, 0}, {0, 50, 0}, {40, 50, 0}, {50, 50, 0},
                      {50, 40, 0}, {50, 0, 0}, {50, -10, 0}, {40, -10, 0}, {0, -10, 0}, {0, -20, 0}});
}

struct StartUpCase {
  const char* name;
  const char* program;
  std::vector<Point> path;
};

TEST_F(CutterCompensationTest, StartUpAndCancelElements) {
  const StartUpCase cases[] = {
      // The G41 block moves in Z only: it is the start-up element, going
      // down and across to the first side's offset start.
      {"Z-only start-up block",
       "G01 X0 Y-20. Z10. F100.\nG41 D01 Z0\nY0\nG40 X20.\nM30\n",
       {{0, -20, 10}, {-10, -20, 0}, {-10, 0, 0}, {20, 0, 0}}},
      // The cancel right after the start-up: the start-up ends at its own
      // offset end, the cancel runs from there to the programmed end.
      {"cancel after the start-up", "G01 X0 Y-20. F100.\nG41 D01 Y0\nG40 X20.\nM30\n",
       {{0, -20, 0}, {-10, 0, 0}, {20, 0, 0}}},
      // A plunge between the start-up and the first side comes after the
      // start-up move.
      {"plunge after the start-up", "G01 X0 Y-20. Z0 F100.\nG41 D01 Y0\nZ-3.\nY40.\nG40 X20.\nM30\n",
       {{0, -20, 0}, {-10, 0, 0}, {-10, 0, -3}, {-10, 40, -3}, {20, 40, -3}}},
      // A G40 without plane motion under OFFSET waits; when the file ends
      // first the cancel still brings the tool back onto the contour, after
      // the queued Z move.
      {"cancel pending at the end of the file", "G01 X0 Y-20. Z0 F100.\nG41 D01 Y0\nY40.\nG40 Z5.\n",
       {{0, -20, 0}, {-10, 0, 0}, {-10, 40, 0}, {-10, 40, 5}, {0, 40, 5}}},
  };
  for (const StartUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    expect_path(run(c.program), c.path);
  }
}

// A start-up arc: counter-clockwise radius 20 about the origin, radius 5 on
// the left: it starts as programmed and ends on the next side's offset start
// at radius 15.
TEST_F(CutterCompensationTest, StartUpArcEndsOnTheNextOffsetStart) {
  std::vector<RecordedMove> moves = run(
      "G01 X0 Y-20. F100.\n"
      "G41 D02 G03 X20. Y0 J20.\n"
      "G01 Y20.\n"
      "G40 X0\n"
      "M30\n");
  expect_path(moves, {{0, -20, 0}, {15, 0, 0}, {15, 20, 0}, {0, 20, 0}});
  const RecordedMove& arc = moves[1];
  EXPECT_EQ(arc.type, kMotionCounterClockwiseArc);
  EXPECT_NEAR(arc.start_radius, 20.0, 1e-9);
  EXPECT_NEAR(arc.end_radius, 15.0, 1e-9);
  EXPECT_NEAR(arc.sweep, kPi / 2, 1e-9);
  EXPECT_NEAR(arc.arc_length, 17.5 * kPi / 2, 1e-9);
}

// A local shift (G52) or a new work coordinate system met by the look-ahead:
// the pending side keeps its machine position, the next side is programmed
// in the new origin. Machine X of the top side's end: 40 + 5.
TEST_F(CutterCompensationTest, OriginChangedByTheLookAheadKeepsThePendingSideInPlace) {
  g_work_offset_table.entries[1][0] = 0.0;  // G54
  g_work_offset_table.entries[2][0] = 5.0;  // G55
  const char* const shifts[] = {"G52 X5.\n", "G55\n"};
  for (const char* shift : shifts) {
    SCOPED_TRACE(shift);
    std::vector<RecordedMove> moves = run(std::string("G54 G01 X0 Y-20. F100.\n"
                                                      "G41 D01 Y0\n"
                                                      "Y40.\n") +
                                          shift +
                                          "X40.\n"
                                          "G40 Y60.\n"
                                          "G52 X0\n"
                                          "M30\n");
    const Point machine[] = {{0, -20, 0}, {-10, 0, 0}, {-10, 40, 0}, {-10, 50, 0},
                             {0, 50, 0},  {45, 50, 0}, {45, 60, 0}};
    ASSERT_EQ(moves.size(), 7u) << describe(moves);
    for (size_t k = 0; k < moves.size(); k++) {
      EXPECT_NEAR(moves[k].machine(0), machine[k].x, kNear) << k;
      EXPECT_NEAR(moves[k].machine(1), machine[k].y, kNear) << k;
    }
  }
}

// Intersections on their own: a table of line and arc pairs in the XY plane
// with crossings known by construction.
struct IntersectionCase {
  const char* name;
  PathElement first;
  PathElement second;
  int32_t status;
  int32_t count;
  double x, y, z;        // the first crossing (on the first element)
  double parameter_1, parameter_2;
};

PathElement line(double x0, double y0, double x1, double y1, double z0 = 0, double z1 = 0) {
  PathElement e;
  e.type = kPathLine;
  e.start[0] = x0, e.start[1] = y0, e.start[2] = z0;
  e.end[0] = x1, e.end[1] = y1, e.end[2] = z1;
  return e;
}

PathElement arc(int32_t type, double cx, double cy, double radius, double from_degrees, double to_degrees) {
  PathElement e;
  e.type = type;
  e.centre[0] = cx, e.centre[1] = cy;
  e.radius = radius;
  e.start[0] = cx + radius * std::cos(from_degrees * kPi / 180), e.start[1] = cy + radius * std::sin(from_degrees * kPi / 180);
  e.end[0] = cx + radius * std::cos(to_degrees * kPi / 180), e.end[1] = cy + radius * std::sin(to_degrees * kPi / 180);
  return e;
}

TEST(PathIntersectionTest, CrossingsOfLinesAndArcs) {
  const IntersectionCase cases[] = {
      {"lines crossing at (2, 1), Z interpolated", line(0, 1, 4, 1, 0, 8), line(2, 0, 2, 4), 0, 1, 2, 1, 4, 0.5, 0.25},
      {"lines meeting beyond the second", line(0, 0, 4, 0), line(6, -1, 6, 1), -1, 1, 6, 0, 0, 1.5, 0.5},
      {"parallel lines", line(0, 0, 4, 0), line(0, 1, 4, 1), -2, 0, 0, 0, 0, 0, 0},
      {"line through a quarter arc at 45 degrees", line(0, 0, 10, 10), arc(3, 0, 0, 5, 0, 90), 0, 1,
       5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0, 5 / std::sqrt(200.0), 0.5},
      {"arc first: roles swapped back", arc(3, 0, 0, 5, 0, 90), line(0, 0, 10, 10), 0, 1, 5 / std::sqrt(2.0),
       5 / std::sqrt(2.0), 0, 0.5, 5 / std::sqrt(200.0)},
      {"line through a full circle: two crossings", line(-10, 0, 10, 0), arc(2, 0, 0, 5, 90, 90), 0, 2, -5, 0, 0,
       0.25, 0.75},
      {"line missing the circle", line(0, 6, 10, 6), arc(3, 0, 0, 5, 0, 180), 0, 0, 0, 0, 0, 0, 0},
      {"line stopping short of the circle", line(-10, 0, -6, 0), arc(3, 0, 0, 5, 90, 270), -1, 0, 0, 0, 0, 0, 0},
      {"crossing outside the arc's sweep", line(0, -10, 0, 10), arc(3, 0, 0, 5, -45, 45), -1, 0, 0, 0, 0, 0, 0},
      {"two circles of 5 at 6 apart: (3, 4) only on the upper arcs", arc(3, 0, 0, 5, 0, 180), arc(2, 6, 0, 5, 180, 0),
       0, 1, 3, 4, 0, std::atan2(4.0, 3.0) / kPi, (kPi - std::atan2(4.0, -3.0)) / kPi},
      {"concentric arcs", arc(3, 0, 0, 5, 0, 90), arc(3, 0, 0, 6, 0, 90), -2, 0, 0, 0, 0, 0, 0},
      {"circles apart", arc(3, 0, 0, 1, 0, 90), arc(3, 5, 0, 1, 0, 90), -2, 0, 0, 0, 0, 0, 0},
      {"circle inside a circle", arc(3, 0, 0, 10, 0, 90), arc(3, 1, 0, 2, 0, 90), 0, 0, 0, 0, 0, 0, 0},
  };
  PlaneAxes xy;
  for (const IntersectionCase& c : cases) {
    PathIntersection out;
    EXPECT_EQ(intersect_path_elements(c.first, c.second, xy, &out), c.status) << c.name;
    EXPECT_EQ(out.status, c.status) << c.name;
    EXPECT_EQ(out.count, c.count) << c.name;
    if (c.count == 0) continue;
    EXPECT_NEAR(out.points_1[0][0], c.x, 1e-12) << c.name;
    EXPECT_NEAR(out.points_1[0][1], c.y, 1e-12) << c.name;
    EXPECT_NEAR(out.points_1[0][2], c.z, 1e-12) << c.name;
    EXPECT_NEAR(out.parameters_1[0], c.parameter_1, 1e-12) << c.name;
    EXPECT_NEAR(out.parameters_2[0], c.parameter_2, 1e-12) << c.name;
  }
}

// The tangent corner points directly: a 90 degree turn, a turn of 180
// degrees (two points), and ends that nearly coincide (the end alone).
TEST_F(CutterCompensationTest, TangentCornerRows) {
  struct Case {
    const char* name;
    TangentCorner corner;
    std::vector<Point> rows;
  };
  auto corner = [](int32_t direction, Point from, Point to, Point centre, double radius) {
    TangentCorner c;
    c.direction = direction;
    c.from[0] = from.x, c.from[1] = from.y, c.from[2] = from.z;
    c.to[0] = to.x, c.to[1] = to.y, c.to[2] = to.z;
    c.centre[0] = centre.x, c.centre[1] = centre.y;
    c.radius = radius;
    return c;
  };
  const Case cases[] = {
      {"clockwise quarter", corner(2, {-10, 40, 1}, {0, 50, 2}, {0, 40, 0}, 10), {{-10, 50, 1}, {0, 50, 2}}},
      {"counter-clockwise quarter", corner(3, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 10), {{10, 10, 0}, {0, 10, 0}}},
      {"reversal: a square cap", corner(2, {0, 5, 0}, {0, -5, 0}, {0, 0, 0}, 5),
       {{5, 5, 0}, {5, -5, 0}, {0, -5, 0}}},
      {"ends within 0.001", corner(2, {0, 5, 0}, {0.0004, 5.0004, 0}, {0, 0, 0}, 5), {{0.0004, 5.0004, 0}}},
  };
  for (const Case& c : cases) {
    clear_nc_move_queues();
    PlaneAxes xy;
    EXPECT_EQ(append_arc_tangent_points(c.corner, xy), static_cast<int32_t>(c.rows.size())) << c.name;
    ASSERT_EQ(g_nc_move_queues.cycle_count, static_cast<int32_t>(c.rows.size())) << c.name;
    for (size_t k = 0; k < c.rows.size(); k++) {
      const CycleQueueRow& row = g_nc_move_queues.cycle_rows[k];
      EXPECT_EQ(row.motion_type, kMotionLinear) << c.name;
      EXPECT_NEAR(row.point[0], c.rows[k].x, 1e-12) << c.name << " row " << k;
      EXPECT_NEAR(row.point[1], c.rows[k].y, 1e-12) << c.name << " row " << k;
      EXPECT_EQ(row.point[2], c.rows[k].z) << c.name << " row " << k;
    }
  }
  clear_nc_move_queues();
}

}  // namespace
