// Whole runs through the headless run monitor: real worker threads running
// NC programs from a temporary folder, a fake step processing installed here
// that records every move and raises scripted alarms, and a driver that
// answers the worker's hand-shake (frames and stop holds) and presses STOP,
// GO and ESC at chosen points. Nothing sleeps to synchronise: every action
// is taken while the worker waits on the hand-shake. Also the guarded step
// count and the move pitch setter.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/messages.h"
#include "host/nc_cell_display.h"
#include "host/run_log.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/ui_language.h"
#include "nc/interpreter_fixture.h"
#include "nc/nc_program_source.h"
#include "platform/temp_folder.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/interference_report.h"
#include "simulation/run_monitor.h"
#include "simulation/run_monitor_handshake.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing.h"
#include "work_model/automatic_pitch.h"

namespace {

// One move as the fake step processing saw it.
struct FakeMove {
  std::string line;      // without its line end
  int32_t steps = 0;     // the step count of the move
  int32_t steps_done = 0;
  int32_t pot = 0;       // the current pot during the move
  std::string cell;      // what the NC cell was to show during the move
};

std::vector<FakeMove> g_fake_moves;

struct ShownMessage {
  std::string text;
  std::string caption;
};

std::vector<ShownMessage> g_messages;
std::string g_run_log;

const MessageServices kMessages = {nullptr, [](const char* text, const char* caption) {
                                     g_messages.push_back({text, caption});
                                   }};

// The fake of the step processing, installed for the runs: the steps of a
// straight move of the finished start and end at the move pitch, each paced;
// a line carrying "(HIT)" hits TOOL against VICE at its last step, evaluated
// as the step processing does; after the steps the pacing, the pause hold and
// the interference report.
int fake_process_move_steps() {
  if (!g_nc_move.move_valid) return kMoveStepsNextBlock;
  double length_square = 0.0;
  for (int axis = 0; axis < 3; axis++) {
    const double d = g_nc_move_finished.end[axis] - g_nc_move_finished.start[axis];
    length_square += d * d;
  }
  const int32_t n = move_step_count(std::sqrt(length_square), g_pitch_settings.move_pitch);
  std::string line(g_nc_run_status.line);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  const bool hit = line.find("(HIT)") != std::string::npos;
  g_fake_moves.push_back({line, n, 0, g_tool_table.current_pot.load(), ""});
  read_nc_cell_text(&g_fake_moves.back().cell);
  for (int32_t k = 1; k <= n; k++) {
    reset_alarm_flags();
    g_alarm_flags.material_removed = 1;
    g_step_cut_state = kStepCutRemoved;
    g_tool_output_measures.measures_valid = 1;
    g_fake_moves.back().steps_done = k;
    if (hit && k == n) {
      set_structure_pair_flag(kToolVsVice);
      g_step_cut_state = kStepCutAlarm;
      if (!g_simulation_output_files.interference_log.file) open_interference2_log();
      if (classify_alarms()) return kMoveStepsEndRun;
    }
    if (pace_step_frame(k, n) < 0) return kMoveStepsEndRun;
  }
  set_program_position(g_nc_move_finished.end);
  if (pace_skip_mode_frame() < 0 || hold_after_pause_mode_alarm() < 0) return kMoveStepsEndRun;
  if (g_logged_alarm_kinds.stop_kind.load() != kStopKindNone) write_interference_report();
  return kMoveStepsNextBlock;
}

// What the driver does when the worker asks for frame `frame` (1-based, per
// run) or holds at stop `stop`.
enum DriverAction { kGoOn, kPressStop, kPressGo, kPressEscape };

struct Driver {
  std::function<DriverAction(int frame)> at_frame_request;
  std::function<DriverAction(int stop)> at_stop;
};

struct RunOutcome {
  int frames = 0;
  int stops = 0;
  std::vector<std::string> held_lines;  // the NC cell's text at each stop
  bool ended = false;
};

void press(DriverAction action) {
  if (action == kPressStop) request_run_stop();
  if (action == kPressGo) resume_cutting();
  if (action == kPressEscape) request_run_abort();
}

// Answers the hand-shake until the run has ended. Each action is taken
// while the worker waits: at a frame request before the frame is answered,
// at a stop while it is held.
RunOutcome drive(const Driver& driver) {
  RunOutcome outcome;
  for (int ticks = 0; ticks < 200000; ticks++) {
    wait_for_run_monitor_signal(2000);
    if (g_simulation_run_state.frame_request.load() && !g_simulation_worker_state.finished.load()) {
      outcome.frames++;
      if (driver.at_frame_request) press(driver.at_frame_request(outcome.frames));
    }
    const int result = run_monitor_tick();
    if (result != kRunMonitorRunning) {
      outcome.ended = result == kRunMonitorEnded;
      return outcome;
    }
    if (g_run_monitor_state.held_at_stop.load()) {
      outcome.stops++;
      std::string text;
      read_nc_cell_text(&text);
      outcome.held_lines.push_back(text);
      press(driver.at_stop ? driver.at_stop(outcome.stops) : kPressGo);
    }
  }
  return outcome;
}

std::vector<std::string> moved_lines() {
  std::vector<std::string> lines;
  for (const FakeMove& move : g_fake_moves) lines.push_back(move.line);
  return lines;
}

class SimulationRunTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    ASSERT_TRUE(folder.ok());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    ASSERT_EQ(alloc_tool_table(), 1);
    g_tool_table.current_pot = 5;
    g_pitch_settings.move_pitch = 1.0;
    reset_simulation_run_state();
    g_simulation_run_state.steps_per_frame = 5;
    reset_check_modes_to_defaults();
    g_check_modes.rapid = kCheckOff;
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    reset_alarm_flags();
    close_simulation_output_files();
    reset_run_watch_flags();
    g_ui_language = kUiLanguageEnglish;
    g_work_exists_flag = 1;
    g_work_enable_state = kWorkEnabled;
    g_fake_moves.clear();
    g_messages.clear();
    g_run_log.clear();
    install_message_services(&kMessages);
    install_run_log_writer([](const char* text) { g_run_log += text; });
    install_move_steps_processor(&fake_process_move_steps);
  }

  void TearDown() override {
    if (run_is_active()) {
      request_run_abort();
      drive(Driver{});
    }
    close_nc_program_source();
    close_simulation_output_files();
    install_message_services(nullptr);
    install_run_log_writer(nullptr);
    install_move_steps_processor(nullptr);
    g_file_names.nc_program.clear();
    reset_check_modes_to_defaults();
    std::filesystem::current_path(previous);
    InterpreterTest::TearDown();
  }

  // Writes `program` as "main.nc", starts a run in `mode` and drives it to
  // its end.
  RunOutcome run(const std::string& program, int32_t mode, const Driver& driver = Driver{}) {
    g_file_names.nc_program = folder.write("main.nc", program);
    EXPECT_EQ(start_cutting_run(mode), 1);
    RunOutcome outcome = drive(driver);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(run_is_active(), 0);
    EXPECT_EQ(g_simulation_run_state.run_mode.load(), kRunModeIdle);
    return outcome;
  }

  std::string read(const char* name) const { return TempFolder::read(folder / name); }

  TempFolder folder;
  std::filesystem::path previous;
};

const char* const kStopProgram =
    "G00 X0 Y0 Z10.\n"
    "G01 X5. F100.\n"
    "M00\n"
    "G01 X10.\n"
    "M01\n"
    "G01 X15. (CHK)\n"
    "G01 X20.\n"
    "M30\n";

const std::vector<std::string> kStopProgramMoves = {"G00 X0 Y0 Z10.", "G01 X5. F100.", "G01 X10.",
                                                    "G01 X15. (CHK)", "G01 X20."};

struct StopModeCase {
  int32_t stop_mode;
  std::vector<std::string> held;  // the lines held, in order
};

TEST_F(SimulationRunTest, EachStopModeHoldsBeforeItsBlocksAndInterpretsHeldLinesOnce) {
  const StopModeCase cases[] = {
      {0, {}},
      {1, {"M00"}},
      {2, {"M00", "M01"}},
      {3, {"G00 X0 Y0 Z10.", "G01 X5. F100.", "M00", "G01 X10.", "M01", "G01 X15. (CHK)", "G01 X20.", "M30"}},
      {4, {"G01 X15. (CHK)"}},
  };
  for (const StopModeCase& c : cases) {
    g_controller_settings.stop_mode = c.stop_mode;
    g_controller_settings.stop_characters = {"(CHK)"};
    g_fake_moves.clear();
    RunOutcome outcome = run(kStopProgram, kRunModeSkipCut);
    EXPECT_EQ(outcome.held_lines, c.held) << c.stop_mode;
    EXPECT_EQ(moved_lines(), kStopProgramMoves) << c.stop_mode;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0) << c.stop_mode;
    EXPECT_TRUE(g_messages.empty()) << c.stop_mode;
    EXPECT_EQ(g_simulation_run_state.waiting_at_stop.load(), 0);
  }
}

TEST_F(SimulationRunTest, StopDuringAMoveHoldsBeforeTheNextBlockAndGoResumes) {
  Driver driver;
  driver.at_frame_request = [](int frame) { return frame == 1 ? kPressStop : kGoOn; };
  RunOutcome outcome = run(kStopProgram, kRunModeRealCut, driver);
  // The first move (Z10 straight down from Z0... 10 steps) finishes, the
  // next line is read ahead and held.
  EXPECT_EQ(outcome.held_lines, std::vector<std::string>{"G01 X5. F100."});
  EXPECT_EQ(moved_lines(), kStopProgramMoves);
  EXPECT_EQ(g_fake_moves[0].steps, 10);
  EXPECT_EQ(g_fake_moves[0].steps_done, 10);
  // Real cut at 5 steps per frame: 10 + 5 + 5 + 5 + 5 steps, a frame after
  // every fifth and after each last step.
  EXPECT_EQ(outcome.frames, 6);
  EXPECT_EQ(g_run_stop_flags.stop_request.load(), 0);
}

TEST_F(SimulationRunTest, AbortDuringAMoveEndsTheRunAtOnce) {
  g_simulation_run_state.steps_per_frame = 1;
  Driver driver;
  driver.at_frame_request = [](int frame) { return frame == 13 ? kPressEscape : kGoOn; };
  RunOutcome outcome = run(kStopProgram, kRunModeRealCut, driver);
  // 10 frames for the first move, the third of the second ends it.
  ASSERT_EQ(g_fake_moves.size(), 2u);
  EXPECT_EQ(g_fake_moves[1].steps, 5);
  EXPECT_EQ(g_fake_moves[1].steps_done, 3);
  EXPECT_EQ(outcome.frames, 13);
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 1);
  EXPECT_EQ(g_simulation_run_state.abort_request.load(), 0);
  EXPECT_EQ(g_simulation_run_state.frame_request.load(), 0);
  EXPECT_EQ(g_simulation_run_state.block_held.load(), 0);
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(SimulationRunTest, AbortWhileHeldAtAStopDoesNotInterpretTheHeldLine) {
  g_controller_settings.stop_mode = 1;
  Driver driver;
  driver.at_stop = [](int) { return kPressEscape; };
  RunOutcome outcome = run("G01 X5. F100.\nM00\nG01 X10.\nM30\n", kRunModeSkipCut, driver);
  EXPECT_EQ(outcome.stops, 1);
  EXPECT_EQ(moved_lines(), std::vector<std::string>{"G01 X5. F100."});
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 1);
  EXPECT_EQ(g_simulation_run_state.block_held.load(), 0);
}

TEST_F(SimulationRunTest, AStoppingAlarmEndsTheRunWithItsMessage) {
  g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckStop;
  update_stop_on_interference_flag();
  RunOutcome outcome = run("G01 X5. F100.\nG01 X10. (HIT)\nG01 X20.\nM30\n", kRunModeSkipCut);
  EXPECT_EQ(outcome.stops, 0);
  EXPECT_EQ(moved_lines(), (std::vector<std::string>{"G01 X5. F100.", "G01 X10. (HIT)"}));
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, kToolVsVice);
  std::string english, japanese;
  ASSERT_EQ(alarm_message_texts(kToolVsVice, kMessageToBox, &english, &japanese), 1);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].text, g_file_names.nc_program);
  EXPECT_EQ(g_messages[0].caption, english);
  EXPECT_FALSE(std::filesystem::exists(folder / kInterferenceFileName));
}

TEST_F(SimulationRunTest, AProgramWithoutItsStartCodeRunsNoBlockAndReportsNcError3) {
  g_controller_settings.eor = '%';
  run("G01 X5. F100.\nM30\n", kRunModeSkipCut);
  EXPECT_TRUE(g_fake_moves.empty());
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, kAlarmNcErrorBase + kNcErrorNoStartCode);
  EXPECT_EQ(g_messages.size(), 1u);
}

struct PauseCase {
  const char* what;
  int32_t display_off;
  int32_t log_mode;
  int stops;
};

TEST_F(SimulationRunTest, APauseModeAlarmHoldsBeforeTheNextBlockExceptInLogMode) {
  const PauseCase cases[] = {
      {"display", 0, 0, 1},
      {"minimised", 1, 0, 1},
      {"log mode", 1, 1, 0},
  };
  for (const PauseCase& c : cases) {
    g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckPause;
    update_stop_on_interference_flag();
    g_run_stop_flags.display_off = c.display_off;
    g_run_watch_flags.log_mode = c.log_mode;
    g_fake_moves.clear();
    g_messages.clear();
    g_run_log.clear();
    RunOutcome outcome = run("G01 X5. F100.\nG01 X10. (HIT)\nG01 X20.\nM30\n", kRunModeRealCut);
    EXPECT_EQ(outcome.stops, c.stops) << c.what;
    if (c.stops) {
      EXPECT_EQ(outcome.held_lines, std::vector<std::string>{"G01 X20."}) << c.what;
    }
    EXPECT_EQ(moved_lines(), (std::vector<std::string>{"G01 X5. F100.", "G01 X10. (HIT)", "G01 X20."})) << c.what;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0) << c.what;
    EXPECT_TRUE(g_messages.empty()) << c.what;
    EXPECT_EQ(read(kInterferenceFileName),
              "<<< INTERFERENCE INFORMATION >>>\n--------------\nVICE\n2:G01 X10. (HIT)\n")
        << c.what;
    EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindNone) << c.what;
    // The record's line end is the job's or the macro's, not the run's.
    EXPECT_EQ(g_run_log, "") << c.what;
  }
}

TEST_F(SimulationRunTest, AMissingNcProgramEndsTheRunBeforeAnyBlock) {
  g_file_names.nc_program = folder / "absent.nc";
  ASSERT_EQ(start_cutting_run(kRunModeRealCut), 1);
  drive(Driver{});
  EXPECT_TRUE(g_fake_moves.empty());
  EXPECT_EQ(g_run_monitor_state.last_run_missing_nc, 1);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].caption, "The NC data does not exist.");
  EXPECT_EQ(g_messages[0].text, folder / "absent.nc");

  g_messages.clear();
  g_run_watch_flags.log_mode = 1;
  ASSERT_EQ(start_cutting_run(kRunModeRealCut), 1);
  drive(Driver{});
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ(g_run_log, " - The NC data does not exist.");
}

TEST_F(SimulationRunTest, SkipModeFramesEveryBlocksPerFrameLines) {
  g_simulation_run_state.blocks_per_frame = 2;
  RunOutcome outcome = run("G01 X1. F100.\nX2.\nX3.\nX4.\nX5.\nM30\n", kRunModeSkipCut);
  EXPECT_EQ(moved_lines().size(), 5u);
  // Lines 2 and 4 are two lines after the last framed one.
  EXPECT_EQ(outcome.frames, 2);
  EXPECT_EQ(g_simulation_run_state.last_framed_line.load(), 4);
}

TEST_F(SimulationRunTest, CutAndShowResultAsksForNoFramesAndPublishesTheLine) {
  g_simulation_run_state.steps_per_frame = 1;
  RunOutcome outcome = run("G01 X5. F100.\nX10.\nM30\n", kRunModeCutAndShowResult);
  EXPECT_EQ(moved_lines().size(), 2u);
  EXPECT_EQ(outcome.frames, 0);
  for (const FakeMove& move : g_fake_moves) EXPECT_EQ(move.cell, move.line);
}

TEST_F(SimulationRunTest, Wait2ChangesToTheWaitingToolAtM06WithAT) {
  g_machine_definition.atc_type = kAtcWait2;
  run("T1\nG01 X1. F100.\nM06 T2\nG01 X2.\nM30\n", kRunModeSkipCut);
  ASSERT_EQ(g_fake_moves.size(), 2u);
  EXPECT_EQ(g_fake_moves[0].pot, 5);
  EXPECT_EQ(g_fake_moves[1].pot, 1);
  EXPECT_EQ(g_simulation_worker_state.waiting_pot, 2);
}

TEST_F(SimulationRunTest, ACutCommandDuringARunOnlySwitchesTheMode) {
  g_controller_settings.stop_mode = 1;
  Driver driver;
  driver.at_stop = [](int) {
    EXPECT_EQ(start_cutting_run(kRunModeCutAndShowResult), 0);
    EXPECT_EQ(g_simulation_run_state.run_mode.load(), kRunModeCutAndShowResult);
    EXPECT_EQ(run_monitor_period_ms(), kRunMonitorResultPeriodMs);
    return kPressGo;
  };
  RunOutcome outcome = run("G01 X5. F100.\nM00\nG01 X10.\nM30\n", kRunModeRealCut, driver);
  EXPECT_EQ(outcome.stops, 1);
  EXPECT_EQ(start_cutting_run(7), -1);
}

TEST(MoveStepCountTest, StepsAreAtLeastOneAndTheMovePitchIsNeverZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double length, pitch;
    int32_t steps;
  } cases[] = {
      {10.0, 1.0, 10}, {10.2, 1.0, 11}, {0.0004, 1.0, 1}, {90.0 * 100.0 * 3.14159265358979 / 180.0, 1.0, 158},
      {10.0, 0.0, 1},  {10.0, -1.0, 1}, {10.0, nan, 1},    {nan, 1.0, 1},
      {1e300, 1e-300, INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(move_step_count(c.length, c.pitch), c.steps) << c.length << " " << c.pitch;
  // Where the pitch is set, 0 and below are refused.
  const PitchSettings saved = g_pitch_settings;
  g_pitch_settings.move_pitch = 0.5;
  PitchSettingValues values;
  for (double refused : {0.0, -2.0, nan}) {
    values.move_pitch = refused;
    apply_pitch_setting_values(values);
    EXPECT_EQ(g_pitch_settings.move_pitch, 0.5) << refused;
  }
  values.auto_move_pitch = 1;
  values.move_pitch_factor = -1.0;
  apply_pitch_setting_values(values);
  EXPECT_EQ(g_pitch_settings.move_pitch, 0.5);
  values = PitchSettingValues{};
  values.move_pitch = 0.25;
  apply_pitch_setting_values(values);
  EXPECT_EQ(g_pitch_settings.move_pitch, 0.25);
  g_pitch_settings = saved;
}

}  // namespace
