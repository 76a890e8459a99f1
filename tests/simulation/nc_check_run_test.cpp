// The NC check run over small programs whose extents, lengths, times, tools
// and used numbers are worked out by hand, and the verify report written
// after a check run from a small template.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "host/document_opener.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/ui_language.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_cycle_time.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_scan_state.h"
#include "simulation/check_run_figures.h"
#include "simulation/g49_kept_state.h"
#include "simulation/nc_check_run.h"
#include "simulation/step_processing_fixture.h"
#include "simulation/verify_report_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChangeTime = 5.0;
const double kOrigin[3] = {100.0, 200.0, -50.0};  // G54

// Rapid X and Y 6000 per minute (100 per second), Z 3000 (50 per second), 1 G
// (9800 per second squared) each; a move from rest starts and ends at the
// rest speed 10 per second. Over a travel d at speed v the two ramps take
// 2 (v - 10) / 9800 seconds and cover 2 (v + 10) / 2 (v - 10) / 9800.
double rapid_time(double travel, double v) {
  const double ramp_time = (v - 10.0) / 9800.0;
  const double ramp_length = (v + 10.0) / 2.0 * ramp_time;
  return (travel - 2.0 * ramp_length) / v + 2.0 * ramp_time;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string g_opened_document;
void record_opened(const char* path) { g_opened_document = path; }

class NcCheckRunTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_pot(2, "FLAT 6, 20 LENGTH 40");
    define_pot(3, "FLAT 8, 20 LENGTH 40");
    define_tool("FLAT 10, 30 LENGTH 50");
    MachineDefinition& d = g_machine_definition;
    d.rapid_feed[0] = d.rapid_feed[1] = 6000.0f;
    d.rapid_feed[2] = 3000.0f;
    for (int k = 0; k < 3; k++) {
      d.rapid_acceleration[k] = 1.0f;
      d.cutting_acceleration[k] = 0.0f;  // feed moves take length / feed
    }
    d.tool_change_time = static_cast<float>(kChangeTime);
    for (int k = 0; k < 3; k++) g_work_offset_table.entries[1][k] = kOrigin[k];
    g_work_offset_table.index_in_use = 1;
    g_simulation_worker_state.waiting_pot = 7;
    g_file_names.nc_program.clear();
    g_ui_language = kUiLanguageEnglish;
  }
  void TearDown() override {
    install_document_opener(nullptr);
    g_ui_language = kUiLanguageJapanese;
    StepProcessingTest::TearDown();
  }

  // Runs the check over `program` from the program zero with the check-run
  // mark set, as the main window does.
  void check(const std::string& program) {
    g_file_names.nc_program = write("main.nc", program);
    const double zero[kAxisCount] = {};
    set_program_position(zero);
    g_nc_consumer_positions.check_run = 1;
    run_nc_program_check();
    g_nc_consumer_positions.check_run = 0;
  }

  static void expect_box(const ExtentBox& box, const double* min, const double* max, const char* name) {
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(box.min[k], min[k], 1e-9) << name << " axis " << k;
      EXPECT_NEAR(box.max[k], max[k], 1e-9) << name << " axis " << k;
    }
  }
  // The program box and the same box moved by the G54 origin.
  static void expect_boxes(const ExtentBox& program, const ExtentBox& machine, const double* min, const double* max,
                           const char* name) {
    expect_box(program, min, max, name);
    double machine_min[3], machine_max[3];
    for (int k = 0; k < 3; k++) {
      machine_min[k] = min[k] + kOrigin[k];
      machine_max[k] = max[k] + kOrigin[k];
    }
    expect_box(machine, machine_min, machine_max, name);
  }
};

// From the zero: a rapid to (10, 0, 5), down to Z-1 at F600, a clockwise half
// circle about the origin to (-10, 0) (it passes (0, -10)), a rapid up.
TEST_F(NcCheckRunTest, ExtentsLengthsAndTimesOfAProgramWithAHalfCircle) {
  check("%\nG90 G00 X10. Y0 Z5. S1200\nG01 Z-1. F600.\nG02 X-10. Y0 I-10. J0\nG00 Z5. S800\nM30\n%\n");
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  ASSERT_DOUBLE_EQ(g_current_tool.shift, 0.0);  // the tip is the programmed point
  const CheckRunFigures& f = g_check_run_figures;
  const double all_min[3] = {-10, -10, -1}, all_max[3] = {10, 0, 5};
  expect_boxes(f.all_program, f.all_machine, all_min, all_max, "all");
  const double cut_min[3] = {-10, -10, -1}, cut_max[3] = {10, 0, -1};
  expect_boxes(f.cut_program, f.cut_machine, cut_min, cut_max, "cut");

  const CycleTimeTotals& t = g_cycle_time_totals;
  const double rapids = rapid_time(10.0, 100.0) + rapid_time(6.0, 50.0);  // X dominates, then Z
  const double feeds = 6.0 / 10.0 + 10.0 * kPi / 10.0;
  EXPECT_NEAR(t.rapid_length, std::sqrt(125.0) + 6.0, 1e-9);
  EXPECT_NEAR(t.feed_length, 6.0 + 10.0 * kPi, 1e-9);
  EXPECT_NEAR(t.fast_length, t.rapid_length, 1e-9);
  EXPECT_NEAR(t.slow_length, t.feed_length, 1e-9);
  EXPECT_NEAR(t.rapid_time, rapids, 1e-9);
  EXPECT_NEAR(t.feed_time, feeds, 1e-9);
  EXPECT_NEAR(t.fast_time, rapids, 1e-9);
  EXPECT_NEAR(t.slow_time, feeds, 1e-9);
  ASSERT_EQ(f.tool_count, 1);
  EXPECT_EQ(f.tool_pots[0], 1);
  EXPECT_NEAR(t.tool_times[0], rapids + feeds, 1e-9);
  EXPECT_DOUBLE_EQ(f.max_feed, 600.0);
  EXPECT_DOUBLE_EQ(f.min_feed, 600.0);
  EXPECT_DOUBLE_EQ(f.max_spindle_speed, 1200.0);
  EXPECT_EQ(f.line_count, 7);
}

// With SHIFT 2 and the length offset H1 = 5 the tip stands 5 - 2 above the
// programmed Z: the same for the rapid's tip and for the arc's box.
TEST_F(NcCheckRunTest, ShiftAndLengthOffsetLowerLinesAndArcsAlike) {
  g_tool_table.shifts[1] = 2.0f;
  ASSERT_EQ(select_tool_geometry(1, g_pitch_settings.work_pitch), 1);
  g_tool_offset_memory.h[1] = 5.0f;
  check("%\nG90 G43 H1 G00 X10. Y0 Z0\nG02 X-10. Y0 I-10. J0 F600.\nM30\n%\n");
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  const CheckRunFigures& f = g_check_run_figures;
  EXPECT_NEAR(f.all_program.max[2], 3.0, 1e-6);
  EXPECT_NEAR(f.all_program.min[2], 3.0, 1e-6);
  EXPECT_NEAR(f.cut_program.min[2], 3.0, 1e-6);
  EXPECT_NEAR(f.cut_machine.max[2], 3.0 + kOrigin[2], 1e-6);
  EXPECT_EQ(f.h_used[1], 1);
}

TEST_F(NcCheckRunTest, CounterClockwiseHalfCircleWidensYToTen) {
  check("%\nG90 G00 X10. Y0 Z0\nG03 X-10. Y0 I-10. J0 F600.\nM30\n%\n");
  const CheckRunFigures& f = g_check_run_figures;
  EXPECT_NEAR(f.all_program.max[1], 10.0, 1e-9);
  EXPECT_NEAR(f.all_program.min[1], 0.0, 1e-9);
  EXPECT_NEAR(f.cut_machine.max[1], 10.0 + kOrigin[1], 1e-9);
}

// Every real change costs the change time on the rapid and fast times, also
// one to the tool already current; a change before any motion keeps the slot.
TEST_F(NcCheckRunTest, ToolChangesAndTheTimeOfEachTool) {
  check("%\nT1 M06\nG90 G00 X10.\nT2 M06\nT3 M06\nG01 X20. F600.\nG00 X0\nM30\n%\n");
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  const CheckRunFigures& f = g_check_run_figures;
  const CycleTimeTotals& t = g_cycle_time_totals;
  ASSERT_EQ(f.tool_count, 2);
  EXPECT_EQ(f.tool_pots[0], 1);
  EXPECT_EQ(f.tool_pots[1], 3);
  const double first = rapid_time(10.0, 100.0);
  const double second = 1.0 + rapid_time(20.0, 100.0);
  EXPECT_NEAR(t.tool_times[0], first, 1e-9);
  EXPECT_NEAR(t.tool_times[1], second, 1e-9);
  EXPECT_NEAR(t.rapid_time, first + rapid_time(20.0, 100.0) + 3 * kChangeTime, 1e-9);
  EXPECT_NEAR(t.fast_time, t.rapid_time, 1e-9);
  EXPECT_NEAR(t.feed_time, 1.0, 1e-9);
  for (int pot : {1, 2, 3}) EXPECT_EQ(f.t_used[pot], 1) << pot;
  EXPECT_EQ(f.t_used[4], 0);
  // The tools are as before the run.
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
  EXPECT_EQ(g_simulation_worker_state.waiting_pot, 7);
  EXPECT_FLOAT_EQ(g_current_tool.shape.diameter, 10.0f);
}

// "T2" alone, a move, then "T3 M06" under each ATC TYPE.
TEST_F(NcCheckRunTest, AtcTypesDecideWhichToolsAreUsed) {
  struct Case {
    int32_t atc_type;
    int32_t slots;
    int32_t pots[2];
    int32_t changes;
  };
  const Case cases[] = {
      {kAtcDirect, 2, {2, 3}, 2},  // every T changes at once; T2 takes the empty first slot
      {kAtcWait, 2, {1, 3}, 1},    // T2 only waits; M06 changes to T3
      {kAtcWait2, 2, {1, 2}, 1},   // M06 T3 changes to the waiting T2, T3 waits
  };
  for (const Case& c : cases) {
    g_machine_definition.atc_type = c.atc_type;
    check("%\nT2\nG90 G00 X10.\nT3 M06\nX20.\nM30\n%\n");
    const CheckRunFigures& f = g_check_run_figures;
    ASSERT_EQ(f.tool_count, c.slots) << c.atc_type;
    for (int i = 0; i < c.slots; i++) EXPECT_EQ(f.tool_pots[i], c.pots[i]) << c.atc_type << " " << i;
    EXPECT_NEAR(g_cycle_time_totals.rapid_time, 2 * rapid_time(10.0, 100.0) + c.changes * kChangeTime, 1e-9)
        << c.atc_type;
  }
}

TEST_F(NcCheckRunTest, WaitTypeStoresTheToolUntilM06) {
  g_machine_definition.atc_type = kAtcWait2;
  // T2 waits; M06 T3 changes to 2 and makes 3 wait; M06 alone changes to 3.
  check("%\nT2\nG90 G00 X10.\nM06 T3\nX20.\nM06\nX30.\nM30\n%\n");
  const CheckRunFigures& f = g_check_run_figures;
  ASSERT_EQ(f.tool_count, 3);
  EXPECT_EQ(f.tool_pots[0], 1);
  EXPECT_EQ(f.tool_pots[1], 2);
  EXPECT_EQ(f.tool_pots[2], 3);
  EXPECT_NEAR(g_cycle_time_totals.rapid_time, 3 * rapid_time(10.0, 100.0) + 2 * kChangeTime, 1e-9);
  EXPECT_EQ(g_simulation_worker_state.waiting_pot, 7);
}

// The feed pending at a change belongs to the tool that cut it: without it
// the first slot would look empty and be taken over by the next tool.
TEST_F(NcCheckRunTest, FeedBeforeAChangeStaysWithItsTool) {
  check("%\nG90 G01 X10. F600.\nT2 M06\nG01 X30.\nM30\n%\n");
  const CheckRunFigures& f = g_check_run_figures;
  const CycleTimeTotals& t = g_cycle_time_totals;
  ASSERT_EQ(f.tool_count, 2);
  EXPECT_EQ(f.tool_pots[1], 2);
  EXPECT_NEAR(t.tool_times[0], 1.0, 1e-9);
  EXPECT_NEAR(t.tool_times[1], 2.0, 1e-9);
  EXPECT_NEAR(t.rapid_time, kChangeTime, 1e-9);
}

// A feed of exactly "RAPID FEEDRATE" is fast: it counts for the largest feed
// but neither for the cutting extents nor as the largest feed below it.
TEST_F(NcCheckRunTest, FeedAtTheRapidFeedrateIsNoCuttingMove) {
  g_define_settings.rapid_feedrate = 1000.0;
  check("%\nG90 G01 X10. F1000.\nY5. F500.\nM30\n%\n");
  const CheckRunFigures& f = g_check_run_figures;
  const CycleTimeTotals& t = g_cycle_time_totals;
  EXPECT_DOUBLE_EQ(f.max_feed, 1000.0);
  EXPECT_DOUBLE_EQ(f.max_feed_below_rapid, 500.0);
  EXPECT_DOUBLE_EQ(f.min_feed, 500.0);
  const double all_min[3] = {10, 0, 0}, all_max[3] = {10, 5, 0};
  expect_boxes(f.all_program, f.all_machine, all_min, all_max, "all");
  const double cut_min[3] = {10, 5, 0}, cut_max[3] = {10, 5, 0};
  expect_boxes(f.cut_program, f.cut_machine, cut_min, cut_max, "cut");
  EXPECT_NEAR(t.fast_length, 10.0, 1e-9);
  EXPECT_NEAR(t.slow_length, 5.0, 1e-9);
  EXPECT_NEAR(t.fast_time, 10.0 / (1000.0 / 60.0), 1e-9);
  EXPECT_NEAR(t.slow_time, 5.0 / (500.0 / 60.0), 1e-9);
}

TEST_F(NcCheckRunTest, OnlyRapidMovesLeaveTheFeedFiguresAtTheirStart) {
  check("%\nG90 G00 X10. Y20.\nZ-5.\nM30\n%\n");
  const CheckRunFigures& f = g_check_run_figures;
  const CycleTimeTotals& t = g_cycle_time_totals;
  EXPECT_EQ(t.feed_length, 0.0);
  EXPECT_EQ(t.feed_time, 0.0);
  EXPECT_EQ(f.min_feed, kExtentStartMinimum);
  EXPECT_EQ(f.max_feed, kExtentStartMaximum);
  EXPECT_EQ(f.cut_program.max[0], kExtentStartMaximum);
  EXPECT_NEAR(t.rapid_length, std::sqrt(500.0) + 5.0, 1e-9);
  EXPECT_NEAR(t.rapid_time, rapid_time(20.0, 100.0) + rapid_time(5.0, 50.0), 1e-9);  // Y dominates
  for (int d = 0; d < kCheckRunOffsetNumberCount; d++) ASSERT_EQ(f.d_used[d], 0) << d;
}

// G82 dwells P1. (one second) at the bottom; G81 does not. From Z10 each
// cycle goes down by rapid to R2, feeds 7 to Z-5 and comes back by rapid.
TEST_F(NcCheckRunTest, CannedCycleDwellCountsAsFeedTime) {
  struct Case {
    const char* cycle;
    double feed_time;
  };
  const Case cases[] = {{"G81", 0.7}, {"G82", 1.7}};
  for (const Case& c : cases) {
    check(std::string("%\nG90 G00 X0 Y0 Z10.\nG98 ") + c.cycle + " X0 Y0 Z-5. R2. P1000 F600.\nG80\nM30\n%\n");
    ASSERT_EQ(g_nc_run_status.nc_error.load(), 0) << c.cycle;
    const CycleTimeTotals& t = g_cycle_time_totals;
    EXPECT_NEAR(t.feed_length, 7.0, 1e-9) << c.cycle;
    EXPECT_NEAR(t.feed_time, c.feed_time, 1e-9) << c.cycle;
    EXPECT_NEAR(t.rapid_length, 10.0 + 8.0 + 15.0, 1e-9) << c.cycle;
    EXPECT_NEAR(g_check_run_figures.cut_program.min[2], -5.0, 1e-9) << c.cycle;
  }
}

TEST_F(NcCheckRunTest, DwellBlockTimesGoByTheMotionType) {
  check("%\nG90 G00 X10.\nG04 P2000\nG01 X20. F600.\nG04 P3000\nM30\n%\n");
  const CycleTimeTotals& t = g_cycle_time_totals;
  EXPECT_NEAR(t.rapid_time, rapid_time(10.0, 100.0) + 2.0, 1e-9);
  EXPECT_NEAR(t.feed_time, 1.0 + 3.0, 1e-9);
  EXPECT_NEAR(t.tool_times[0], t.rapid_time + t.feed_time, 1e-9);
}

// G41 with D1 radius 5 along +X: the tool runs 5 to the left (+Y) of the
// programmed line from the start-up on, and back onto it at the cancel.
TEST_F(NcCheckRunTest, CutterCompensationMovesTheExtents) {
  g_tool_offset_memory.d[1] = 5.0f;
  check("%\nG90 G00 X-20. Y0 Z0\nG41 G01 X0 Y0 D1 F600.\nX50.\nG40 X70.\nM30\n%\n");
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  const CheckRunFigures& f = g_check_run_figures;
  EXPECT_NEAR(f.cut_program.max[1], 5.0, 1e-9);
  EXPECT_NEAR(f.cut_program.min[1], 0.0, 1e-9);
  EXPECT_NEAR(f.cut_program.max[0], 70.0, 1e-9);
  EXPECT_EQ(f.d_used[1], 1);
  EXPECT_EQ(f.d_used[2], 0);
}

TEST_F(NcCheckRunTest, MissingStartCodeIsNcErrorThree) {
  g_controller_settings.eor = '%';
  check("G90 G00 X10.\nM30\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorNoStartCode);
  EXPECT_EQ(g_check_run_figures.all_program.max[0], kExtentStartMaximum);
  EXPECT_EQ(g_check_run_figures.nc_source_missing, 0);
}

TEST_F(NcCheckRunTest, AFileThatCannotBeOpenedIsMarked) {
  check("%\nG90 G00 X10.\nM30\n%\n");
  g_file_names.nc_program = folder.path() + "/missing.nc";
  run_nc_program_check();
  EXPECT_EQ(g_check_run_figures.nc_source_missing, 1);
  EXPECT_EQ(g_check_run_figures.all_program.max[0], kExtentStartMaximum);
  EXPECT_EQ(g_cycle_time_totals.rapid_length, 0.0);
}

// A program without an end still ends at its last line; a sub-program called
// from the main program counts with it.
TEST_F(NcCheckRunTest, ProgramWithoutEndAndWithASubProgram) {
  check("%\nG90 G00 X10.\nG01 X20. F600.\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_NEAR(g_cycle_time_totals.feed_length, 10.0, 1e-9);
  check("%\nG90 G00 X10.\nM98 P100\nM30\n%\nO100\nG01 X30. F600.\nM99\n");
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  EXPECT_NEAR(g_cycle_time_totals.feed_length, 20.0, 1e-9);
  EXPECT_NEAR(g_check_run_figures.cut_program.max[0], 30.0, 1e-9);
  EXPECT_EQ(g_check_run_figures.line_count, 8);
}

TEST_F(NcCheckRunTest, AlarmLogIsClosedAfterTheRun) {
  ASSERT_EQ(begin_atomic_write(g_simulation_output_files.alarm_log, "alarm.txt"), 1);
  g_radius_offset_alarm_flag = 1;
  check("%\nG90 G00 X10.\nM30\n%\n");
  EXPECT_EQ(g_simulation_output_files.alarm_log.file, nullptr);
  EXPECT_EQ(g_radius_offset_alarm_flag.load(), 0);
}

TEST_F(NcCheckRunTest, PositionsAndTheWorkOffsetInUseAreRestored) {
  const double start[kAxisCount] = {1, 2, 3, 0, 0};
  g_file_names.nc_program = write("main.nc", "%\nG55 G90 G00 X10. Y20.\nT2 M06\nZ-7.\nM30\n%\n");
  set_program_position(start);
  update_machine_position();
  double machine_before[kAxisCount];
  get_machine_position(machine_before);
  g_nc_consumer_positions.check_run = 1;
  run_nc_program_check();
  g_nc_consumer_positions.check_run = 0;
  EXPECT_EQ(g_nc_run_status.nc_error.load(), 0);
  // G55 (all zero) keeps the machine Z 3 - 50 of the start as program Z.
  EXPECT_NEAR(g_check_run_figures.all_program.min[2], -47.0, 1e-9);
  EXPECT_NEAR(g_check_run_figures.all_machine.max[0], 10.0, 1e-9);
  double program[kAxisCount], machine[kAxisCount];
  get_program_position(program);
  get_machine_position(machine);
  for (int axis = 0; axis < kAxisCount; axis++) {
    EXPECT_DOUBLE_EQ(program[axis], start[axis]) << axis;
    EXPECT_DOUBLE_EQ(machine[axis], machine_before[axis]) << axis;
  }
  EXPECT_EQ(g_work_offset_table.index_in_use, 1);
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
}

TEST_F(NcCheckRunTest, HooksOfTheCallerAreBackAfterTheRun) {
  NcInterpreterHooks own{};
  install_nc_interpreter_hooks(&own);
  check("%\nG90 G00 X10.\nM30\n%\n");
  EXPECT_EQ(&nc_interpreter_hooks(), &own);
  install_nc_interpreter_hooks(nullptr);
}

int g_positions_kept = 0;
void count_kept_position() { g_positions_kept++; }

// The kept G49 state of one block, as the worker and the check run resolve it.
TEST_F(NcCheckRunTest, G49KeptStateCases) {
  struct Case {
    int32_t state;
    int32_t tilted;
    int32_t g_code;  // in the block; 0 none
    int expected_done;
    int expected_kept_calls;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},   // nothing kept
      {2, 0, 0, 0, 0},   // an axis moved: only cleared
      {1, 1, 0, 1, 0},   // under a tilted plane: dropped, block done
      {1, 0, 69, 0, 0},  // a plane cancel ends it and goes on
      {1, 0, 0, 1, 1},   // rebuilt from the machine position
  };
  const double machine[kAxisCount] = {110, 220, -30, 0, 0};
  for (const Case& c : cases) {
    g_positions_kept = 0;
    clear_block_scan_marks();
    if (c.g_code) g_nc_scan_state.g_codes[c.g_code] = 1;
    g_tilted_plane_state.state = c.tilted;
    g_nc_modal_state.g49_kept_state = c.state;
    for (int k = 0; k < 3; k++) g_program_origin.axes[k] = kOrigin[k];
    set_machine_position(machine);
    for (int axis = 0; axis < kAxisCount; axis++) g_nc_move_finished.end[axis] = 99.0;
    EXPECT_EQ(resolve_g49_kept_state(&count_kept_position), c.expected_done) << c.state << " " << c.tilted;
    EXPECT_EQ(g_nc_modal_state.g49_kept_state, 0);
    EXPECT_EQ(g_positions_kept, c.expected_kept_calls);
    if (c.expected_kept_calls) {
      double program[kAxisCount];
      get_program_position(program);
      const double expected[3] = {10, 20, 20};  // machine - origin
      for (int k = 0; k < 3; k++) {
        EXPECT_DOUBLE_EQ(program[k], expected[k]);
        EXPECT_DOUBLE_EQ(g_nc_move.start[k], expected[k]);
        EXPECT_DOUBLE_EQ(g_nc_move_finished.end[k], expected[k]);
      }
    }
  }
  g_tilted_plane_state.state = 0;
  clear_block_scan_marks();
}

// The list is bounded: the first 200 tools keep their slots and times, the
// later ones count in the totals only.
TEST_F(NcCheckRunTest, MoreThanTwoHundredToolsKeepTheFirstTwoHundred) {
  std::string program = "%\nG90\n";
  for (int i = 0; i < 205; i++) {
    program += "T" + std::to_string(1 + i % 3) + " M06\nG00 X" + std::to_string(i % 2 ? 0 : 10) + ".\n";
  }
  program += "M30\n%\n";
  check(program);
  ASSERT_EQ(g_nc_run_status.nc_error.load(), 0);
  const CheckRunFigures& f = g_check_run_figures;
  const CycleTimeTotals& t = g_cycle_time_totals;
  EXPECT_EQ(f.tool_count, kCheckRunToolCapacity);
  EXPECT_EQ(f.tool_list_overflow, 1);
  EXPECT_EQ(f.tool_pots[199], 1 + 199 % 3);
  double listed = 0.0;
  for (int i = 0; i < f.tool_count; i++) {
    EXPECT_NEAR(t.tool_times[i], rapid_time(10.0, 100.0), 1e-9) << i;
    listed += t.tool_times[i];
  }
  EXPECT_NEAR(t.rapid_time, 205 * (rapid_time(10.0, 100.0) + kChangeTime), 1e-6);
  EXPECT_NEAR(listed, 200 * rapid_time(10.0, 100.0), 1e-6);
}

// After a check run the report takes its figures: a template in the current
// folder, the fixed name "verify.txt", opened in the shell unless silent.
TEST_F(NcCheckRunTest, VerifyReportAfterACheckRun) {
  install_document_opener(&record_opened);
  std::ofstream("verify_form.def") << "D:$DCODE T:$TCODE R:$LEN1 F:$LEN2 S:$MINF\n$EP_INFO";
  check("%\nT2 M06\nG90 G00 X10.\nG01 X70. D3 F600.\nM30\n%\n");
  g_opened_document.clear();
  ASSERT_EQ(write_verify_report(1), 1);
  EXPECT_EQ(g_opened_document, "");
  EXPECT_EQ(read_text("verify.txt"),
            "D:03 T:02 R:     10 F:     60 S:    600\n"
            "  1 | T02  | 00:00:06\n\n");  // the template's last line gets its line end
  ASSERT_EQ(write_verify_report(0), 1);
  EXPECT_EQ(g_opened_document, "verify.txt");
}

TEST_F(NcCheckRunTest, VerifyReportOfRapidsOnlyListsNoDCodes) {
  std::ofstream("verify_form.def") << "$DCODE $LEN2 $MINF\n";
  check("%\nG90 G00 X10.\nM30\n%\n");
  ASSERT_EQ(write_verify_report(1), 1);
  EXPECT_EQ(read_text("verify.txt"), "None       0 9999999\n");
}

}  // namespace
