// The run monitor's duties around the worker: the progress refresh of each
// tick by call depth and reader plug-in, the sounds before the run-end alarm,
// the mark of a running batch at an aborted end, the pause after the warning
// file is shown and the worker thread's lowered priority. Whole runs use a
// fake step processing; nothing sleeps to synchronise (the driver acts while
// the worker waits on the hand-shake, and the pause is recorded, not slept).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "host/batch_run_state.h"
#include "host/shell_records.h"
#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "simulation/run_monitor.h"
#include "simulation/run_monitor_handshake.h"
#include "simulation/step_processing_fixture.h"
#include "simulation/warning_report.h"

namespace {

std::vector<std::string> g_sounds;
std::vector<std::string> g_opened;
std::vector<int32_t> g_pauses;
int g_main_updates = 0;
int g_sub_updates = 0;
int g_worker_nice = 1000;

const RunShellServices kRecordingShell = {
    [](const char* path) { g_opened.push_back(path); },
    [](const char* name) { g_sounds.push_back(name); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

std::vector<std::string> g_progress_calls;

const ProgressServices kCountingProgress = {
    [](int32_t, int64_t total, const char*, double, const char* caption_ja, const char* caption_en) {
      g_progress_calls.push_back(std::string("begin ") + caption_ja + " " + caption_en + " " +
                                 std::to_string(total));
    },
    nullptr,
    [](int32_t) { g_main_updates++; },
    [] { g_progress_calls.push_back("end"); },
    nullptr,
    nullptr,
    [] { g_sub_updates++; },
    nullptr,
    nullptr,
};

void record_pause(int32_t milliseconds) { g_pauses.push_back(milliseconds); }

// The fake step processing: records the worker thread's nice value; a line
// with "(WARN)" writes a long rotary move warning; "(CUT)" ends the run with
// a step alarm that no check flag explains (the cut alarms 1 and 6); "(HIT)"
// with TOOL against VICE.
int fake_move_steps() {
  g_worker_nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (!g_nc_move.move_valid) return kMoveStepsNextBlock;
  const std::string line(g_nc_run_status.line);
  if (line.find("(WARN)") != std::string::npos) append_rotary_move_warning(0.0, 0.0, 90.0, 180.0);
  reset_alarm_flags();
  if (line.find("(CUT)") != std::string::npos || line.find("(HIT)") != std::string::npos) {
    if (line.find("(HIT)") != std::string::npos) set_structure_pair_flag(kToolVsVice);
    g_step_cut_state = kStepCutAlarm;
    return kMoveStepsEndRun;
  }
  g_step_cut_state = kStepCutRemoved;
  set_program_position(g_nc_move_finished.end);
  return kMoveStepsNextBlock;
}

class RunMonitorDutiesTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    g_tool_table.current_pot = 5;
    g_pitch_settings.move_pitch = 1.0;
    reset_simulation_run_state();
    reset_run_watch_flags();
    g_batch_run_state.running = 0;
    g_batch_run_state.stop_pending = kBatchGoesOn;
    g_sounds.clear();
    g_opened.clear();
    g_pauses.clear();
    g_main_updates = g_sub_updates = 0;
    install_run_shell_services(&kRecordingShell);
    install_progress_services(&kCountingProgress);
    install_run_monitor_pause(&record_pause);
    install_move_steps_processor(&fake_move_steps);
  }
  void TearDown() override {
    if (run_is_active()) {
      request_run_abort();
      drive(false);
    }
    install_run_shell_services(nullptr);
    install_progress_services(nullptr);
    install_run_monitor_pause(nullptr);
    install_move_steps_processor(nullptr);
    install_reader_plugin(kBuiltInNcReading, nullptr);
    g_nc_input_stack.call_depth = 0;
    g_batch_run_state.running = 0;
    g_batch_run_state.stop_pending = kBatchGoesOn;
    g_controller_settings.warning_level = 0;
    StepProcessingTest::TearDown();
  }

  // Ticks the monitor until the run has ended; with `abort_at_stop` presses
  // ESC while the worker holds at a stop. Returns true when it ended.
  bool drive(bool abort_at_stop) {
    for (int ticks = 0; ticks < 100000; ticks++) {
      wait_for_run_monitor_signal(2000);
      const int result = run_monitor_tick();
      if (result != kRunMonitorRunning) return result == kRunMonitorEnded;
      if (abort_at_stop && g_run_monitor_state.held_at_stop.load()) request_run_abort();
    }
    return false;
  }

  bool run(const std::string& program, bool abort_at_stop = false) {
    g_file_names.nc_program = write("main.nc", program);
    if (start_cutting_run(kRunModeSkipCut) != 1) return false;
    return drive(abort_at_stop) && !run_is_active();
  }
};

struct ProgressCase {
  const char* what;
  int32_t call_depth;
  int32_t plugin;  // 0 built-in reading, 1 plug-in without block total, 2 with one
  int main_updates, sub_updates;
};

// The monitor tick alone, with a run marked active and a worker that has
// not ended (no thread runs).
TEST_F(RunMonitorDutiesTest, EachTickRefreshesTheProgressOfTheCallDepth) {
  const ProgressCase cases[] = {
      {"main program", 0, 0, 1, 0},
      {"first sub-program", 1, 0, 0, 1},
      {"second sub-program", 2, 0, 0, 0},
      {"plug-in without block total", 0, 1, 0, 0},
      {"plug-in with block total", 0, 2, 1, 0},
      {"plug-in without block total, sub-program", 1, 1, 0, 1},
  };
  ReaderPluginEntries entries{};
  for (const ProgressCase& c : cases) {
    entries.has_total_block = c.plugin == 2;
    install_reader_plugin(c.plugin ? 0 : kBuiltInNcReading, c.plugin ? &entries : nullptr);
    g_nc_input_stack.call_depth = c.call_depth;
    g_main_updates = g_sub_updates = 0;
    g_run_monitor_state.active = 1;
    g_simulation_worker_state.finished = 0;
    EXPECT_EQ(run_monitor_tick(), kRunMonitorRunning) << c.what;
    EXPECT_EQ(run_monitor_tick(), kRunMonitorRunning) << c.what;
    g_run_monitor_state.active = 0;
    EXPECT_EQ(g_main_updates, 2 * c.main_updates) << c.what;
    EXPECT_EQ(g_sub_updates, 2 * c.sub_updates) << c.what;
  }
}

// A run shows the progress over the NC file's bytes from its start to its
// end, with the run's caption.
TEST_F(RunMonitorDutiesTest, ARunShowsTheProgressOverTheNcFile) {
  g_progress_calls.clear();
  const std::string program = "G01 X5. F100.\nM30\n";
  ASSERT_TRUE(run(program));
  ASSERT_EQ(g_progress_calls.size(), 2u);
  EXPECT_EQ(g_progress_calls[0], "begin 切削 Cutting " + std::to_string(program.size()));
  EXPECT_EQ(g_progress_calls[1], "end");
}

struct SoundCase {
  const char* what;
  int32_t sound;
  const char* program;
  int32_t code;
  std::vector<std::string> sounds;
};

TEST_F(RunMonitorDutiesTest, TheCutAlarmsGetTheirSoundAfterSystemHand) {
  const SoundCase cases[] = {
      {"feed cut, code 6", 1, "G01 X5. F100. (CUT)\nM30\n", 6, {"SystemHand", "pokin.wav"}},
      {"rapid cut, code 1", 1, "G00 X5. (CUT)\nM30\n", 1, {"SystemHand", "pokin.wav"}},
      {"tool against vice", 1, "G01 X5. F100. (HIT)\nM30\n", kToolVsVice, {"SystemHand"}},
      {"sound off", 0, "G01 X5. F100. (CUT)\nM30\n", 6, {}},
      {"no alarm", 1, "G01 X5. F100.\nM30\n", 0, {}},
  };
  for (const SoundCase& c : cases) {
    g_define_settings.sound = c.sound;
    g_sounds.clear();
    ASSERT_TRUE(run(c.program)) << c.what;
    EXPECT_EQ(g_run_monitor_state.last_alarm_code, c.code) << c.what;
    EXPECT_EQ(g_sounds, c.sounds) << c.what;
  }
}

TEST_F(RunMonitorDutiesTest, AnAbortedRunMarksARunningBatchToStop) {
  g_controller_settings.stop_mode = 1;
  const char* program = "G01 X5. F100.\nM00\nG01 X10.\nM30\n";
  for (int32_t running : {1, 0}) {
    g_batch_run_state.running = running;
    g_batch_run_state.stop_pending = kBatchGoesOn;
    ASSERT_TRUE(run(program, true));
    EXPECT_EQ(g_run_monitor_state.last_run_aborted, 1);
    EXPECT_EQ(g_batch_run_state.stop_pending.load(), running ? kBatchStopAfterAbort : kBatchGoesOn) << running;
  }
  // A run that ends normally leaves the batch going.
  g_controller_settings.stop_mode = 0;
  g_batch_run_state.running = 1;
  g_batch_run_state.stop_pending = kBatchGoesOn;
  ASSERT_TRUE(run(program));
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 0);
  EXPECT_EQ(g_batch_run_state.stop_pending.load(), kBatchGoesOn);
}

// An alarm puts the tool back at the control point and marks a running
// macro to stop; a clean end leaves the tool where the program ended it; an
// abort keeps its position in the run start positions and also goes back.
TEST_F(RunMonitorDutiesTest, OnlyAnAlarmOrAnAbortPutsTheToolBackAtTheControlPoint) {
  reset_shell_records();
  const double control[kAxisCount] = {1.0, 2.0, 3.0, 0.0, 0.0};
  for (int axis = 0; axis < kAxisCount; axis++) g_initial_control_point.program[axis] = control[axis];
  g_run_start_positions.work_coordinate_system = 2;
  g_batch_run_state.running = 1;
  double position[kAxisCount];

  ASSERT_TRUE(run("G01 X5. F100.\nG01 X7.\nM30\n"));
  EXPECT_EQ(g_run_monitor_state.last_alarm_code, 0);
  get_program_position(position);
  EXPECT_EQ(position[0], 7.0);
  EXPECT_EQ(g_batch_run_state.stop_pending.load(), kBatchGoesOn);

  ASSERT_TRUE(run("G01 X5. F100.\nG01 X10. (CUT)\nM30\n"));
  EXPECT_NE(g_run_monitor_state.last_alarm_code, 0);
  EXPECT_EQ(g_batch_run_state.stop_pending.load(), kBatchStopAfterAlarm);
  get_program_position(position);
  for (int axis = 0; axis < 3; axis++) EXPECT_EQ(position[axis], control[axis]) << axis;
  EXPECT_EQ(g_work_offset_table.index_in_use, 2);

  g_batch_run_state.stop_pending = kBatchGoesOn;
  g_controller_settings.stop_mode = 1;
  ASSERT_TRUE(run("G01 X5. F100.\nM00\nG01 X10.\nM30\n", true));
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 1);
  EXPECT_EQ(g_run_start_positions.program_position[0], 5.0);  // where the run was stopped
  get_program_position(position);
  for (int axis = 0; axis < 3; axis++) EXPECT_EQ(position[axis], control[axis]) << axis;
  g_controller_settings.stop_mode = 0;
  reset_shell_records();
}

struct WarningCase {
  const char* what;
  const char* program;
  int32_t log_mode;
  bool abort_at_stop;
  std::vector<int32_t> pauses;
};

TEST_F(RunMonitorDutiesTest, AShownWarningFileIsFollowedBy100Ms) {
  g_controller_settings.warning_level = 1;
  g_controller_settings.stop_mode = 1;
  const WarningCase cases[] = {
      {"warnings", "G01 X5. F100. (WARN)\nM30\n", 0, false, {100}},
      {"no warnings", "G01 X5. F100.\nM30\n", 0, false, {}},
      {"warnings in log mode (not shown)", "G01 X5. F100. (WARN)\nM30\n", 1, false, {}},
      {"warnings, then aborted", "G01 X5. F100. (WARN)\nM00\nM30\n", 0, true, {100}},
  };
  for (const WarningCase& c : cases) {
    g_run_watch_flags.log_mode = c.log_mode;
    g_pauses.clear();
    g_opened.clear();
    ASSERT_TRUE(run(c.program, c.abort_at_stop)) << c.what;
    EXPECT_EQ(g_pauses, c.pauses) << c.what;
    const bool shown = std::find(g_opened.begin(), g_opened.end(), warning_file_name(g_file_names.nc_program)) !=
                       g_opened.end();
    EXPECT_EQ(shown, !c.pauses.empty()) << c.what;
  }
}

TEST_F(RunMonitorDutiesTest, TheWorkerRunsBelowNormalPriority) {
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  ASSERT_EQ(errno, 0);
  g_worker_nice = 1000;
  ASSERT_TRUE(run("G01 X5. F100.\nM30\n"));
  EXPECT_EQ(g_worker_nice, std::min(kLowestNiceValue, own + kWorkerNiceIncrement));
  // The user-interface thread keeps its own priority.
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own);
}

}  // namespace
