// Whole runs through the run monitor with one cutting thread and with eight:
// a pocket with a flat tool, a slot with a ball end mill and a five-axis
// program on a head machine, with the tool-part checks on so that alarms,
// measures and reports are made. Every dexel of the work (values, attributes,
// ids), the changed display blocks, the removed volumes of the steps, the
// measures, the alarm shown, the stops and every report file must come out
// the same bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "machine/machine_definition.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/cutting_pool.h"
#include "simulation/run_monitor.h"
#include "simulation/simulation_worker_calls.h"
#include "simulation/step_processing_fixture.h"

namespace {

void real_machine_position_update() { update_machine_position(); }
const SimulationWorkerCalls kRealKinematics = {&real_machine_position_update, nullptr};

// What the steps of a run leave, collected on the worker thread.
std::vector<uint64_t> g_step_volumes;
int32_t g_threads_seen = 0;
int g_tilted_moves = 0;

int recording_move_steps() {
  const int result = process_move_steps();
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  g_tilted_moves += axis[2] != 1.0 && g_step_removed_volume > 0.0;
  g_step_volumes.push_back(std::bit_cast<uint64_t>(g_step_removed_volume));
  g_threads_seen = std::max(g_threads_seen, cutting_threads_for_caller());
  return result;
}

// Everything a run leaves that the thread count must not change.
struct RunOutcome {
  std::vector<int32_t> counts[3];
  std::vector<uint64_t> values[3];
  std::vector<uint8_t> attributes[3];
  std::vector<int32_t> ids[3];
  std::vector<uint8_t> changed_blocks;
  std::vector<uint64_t> step_volumes;
  std::vector<uint64_t> measures;
  int32_t alarm = 0;
  int stops = 0;
  int cutting_moves = 0;  // moves whose last step removed material
  int tilted_moves = 0;   // cutting moves that ended with the tool axis off Z
  std::map<std::string, std::string> reports;
};

struct Program {
  const char* name;
  const char* tool;
  bool head_machine;
  int32_t height_check;
  int32_t arbor_check;
  std::string text;
  int32_t alarm;  // the alarm shown at the end
  int stops;      // pauses of the height check
};

class CuttingThreadsTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    if (const char* value = std::getenv("ZELMOR_CUT_THREADS")) saved_environment_ = value;
    unsetenv("ZELMOR_CUT_THREADS");
    install_simulation_worker_calls(&kRealKinematics);
    install_move_steps_processor(recording_move_steps);
  }
  void TearDown() override {
    install_move_steps_processor(nullptr);
    install_simulation_worker_calls(nullptr);
    g_cutting_thread_request = 0;
    if (!saved_environment_.empty()) setenv("ZELMOR_CUT_THREADS", saved_environment_.c_str(), 1);
    StepProcessingTest::TearDown();
  }

  // Runs `program` from a fresh work with `threads` cutting threads to its
  // end, resuming every pause.
  RunOutcome run_with_threads(const Program& program, int32_t threads) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry);
    set_up_machine(program.head_machine);
    reset_check_modes_to_defaults();
    g_check_modes.height = program.height_check;
    g_check_modes.arbor = program.arbor_check;
    g_check_modes.chip_width = kChipWidthCheckOutput;
    update_stop_on_interference_flag();
    reset_tool_output_measures();
    define_tool(program.tool);
    make_box(0, 0, -10, 100, 100, 0, 0.5);
    if (!limit_list_.empty()) store_limit_dexel();
    g_pitch_settings.move_pitch = 0.5;
    g_cutting_thread_request = threads;
    g_step_volumes.clear();
    g_threads_seen = 0;
    g_tilted_moves = 0;
    RunOutcome outcome;
    g_file_names.nc_program = write("main.nc", program.text);
    EXPECT_EQ(start_cutting_run(kRunModeCutAndShowResult), 1);
    bool ended = false;
    for (int ticks = 0; ticks < 6000 && !ended; ticks++) {
      ended = run_monitor_wait_and_tick(100) != kRunMonitorRunning;
      if (!ended && g_simulation_run_state.waiting_at_stop.load()) {
        outcome.stops++;
        resume_cutting();
      }
    }
    EXPECT_TRUE(ended) << program.name;
    EXPECT_EQ(g_threads_seen, threads) << program.name;
    collect(&outcome);
    return outcome;
  }

  void set_up_machine(bool head) {
    restore_controller_settings_defaults();
    reset_machine_definition();
    if (!head) return;
    g_machine_definition.rotary_type = kRotaryHead;
    g_controller_settings.rotary_letters[0] = 'A';
    g_controller_settings.rotary_letters[1] = 'C';
  }

  void collect(RunOutcome* outcome) {
    WorkModel& work = g_work_models[0];
    std::vector<double> values(kMaxDexelBoundaries);
    std::vector<uint8_t> attributes(kMaxDexelBoundaries);
    std::vector<int32_t> ids(kMaxDexelBoundaries);
    for (int f = 0; f < 3; f++) {
      const DexelFamily& family = *current_family(&work, f);
      for (int64_t d = 0; d < family.dexel_count; d++) {
        const int32_t n = load_dexel(family, d, values.data(), attributes.data(), ids.data());
        outcome->counts[f].push_back(n);
        for (int32_t k = 0; k < n; k++) {
          outcome->values[f].push_back(std::bit_cast<uint64_t>(values[k]));
          outcome->attributes[f].push_back(attributes[k]);
          outcome->ids[f].push_back(ids[k]);
        }
      }
    }
    outcome->changed_blocks.assign(work.changed_blocks.get(),
                                   work.changed_blocks.get() + work.display_blocks.block_total);
    outcome->step_volumes = g_step_volumes;
    const ToolOutputMeasures& m = g_tool_output_measures;
    for (double value : {m.protrusion_length, m.height, m.tip_width, m.centre_height, m.under_neck_length,
                         m.taper_length})
      outcome->measures.push_back(std::bit_cast<uint64_t>(value));
    outcome->alarm = g_run_monitor_state.last_alarm_code;
    for (uint64_t volume : g_step_volumes) outcome->cutting_moves += std::bit_cast<double>(volume) > 0.0;
    outcome->tilted_moves = g_tilted_moves;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "main.nc") outcome->reports[name] = TempFolder::read(entry.path());
    }
  }

  // The X dexel at Y50 Z-2 (lines 100 and 16 of the box at pitch 0.5).
  int64_t limit_dexel() const { return dexel_index(g_work_models[0], 0, 100, 16); }

  // Stores `limit_list_` in the limit dexel.
  void store_limit_dexel() {
    std::vector<uint8_t> attributes(limit_list_.size(), 0);
    std::vector<int32_t> ids(limit_list_.size(), 0);
    ASSERT_EQ(store_dexel(current_family(&g_work_models[0], 0), limit_dexel(), limit_list_.data(), attributes.data(),
                          ids.data(), static_cast<int32_t>(limit_list_.size())),
              1);
  }

  std::string saved_environment_;
  std::vector<double> limit_list_;  // when not empty, the limit dexel's list in every fresh work
};

// The first family and dexel whose lists differ, or "" when none does.
std::string first_difference(const RunOutcome& a, const RunOutcome& b) {
  for (int f = 0; f < 3; f++) {
    if (a.counts[f] != b.counts[f]) return "counts of family " + std::to_string(f);
    if (a.values[f] != b.values[f]) return "values of family " + std::to_string(f);
    if (a.attributes[f] != b.attributes[f]) return "attributes of family " + std::to_string(f);
    if (a.ids[f] != b.ids[f]) return "ids of family " + std::to_string(f);
  }
  return "";
}

TEST_F(CuttingThreadsTest, EightThreadsLeaveWhatOneThreadLeaves) {
  const Program programs[] = {
      // Flute 2 at a depth of 3: the blocks of the pocket that cut beyond the
      // cutting length pause the height check (all but the one along the
      // pocket's floor already cut).
      {"pocket", "FLAT 10, 2 LENGTH 50", false, kHeightCheckPause, kCheckOff,
       "G90 G00 Z5.\nX40. Y40.\nG01 Z-3. F1000.\nX60.\nY45.\nX40.\nY50.\nX60.\nY55.\nX40.\nY60.\nX60.\n"
       "Y40.\nX40.\nY60.\nX60.\nG00 Z5.\nM30\n",
       0, 11},
      {"ball slot", "BALL 6, 20 LENGTH 40", false, kHeightCheckOutput, kCheckOff,
       "G90 G00 Z5.\nX10. Y80.\nG01 Z-2. F500.\nX90.\nY20. Z-4.\nX10.\nG00 Z5.\nM30\n", 0, 0},
      // Ends with a rapid move into the work: the rapid alarm ends the run.
      {"five-axis", "BALL 6, 20 LENGTH 40", true, kHeightCheckOutput, kCheckOff,
       "G90 G00 X30. Y30. Z20.\nG01 Z-7. F500.\nX70. A8.\nY70. C90.\nX30. A-10. C180.\nY30. A5. C0.\n"
       "G00 Z5.\nX50. Y50.\nZ-1.\nX60.\nM30\n",
       1, 0},
      // A short tool plunged deep: its neck taper, shank and holder cut too,
      // pausing the arbor check after each block; with the check's output
      // form they only search the lengths that stay clear.
      {"body and holder", "FLAT 10, 2 LENGTH2 8, 3, 2, 12 ARBOR 30, 10", false, kCheckOff, kArborCheckPause,
       "G90 G00 X20. Y20. Z5.\nG01 Z-9. F500.\nX30.\nY30.\nG00 Z5.\nM30\n", 0, 3},
      {"body and holder searches", "FLAT 10, 2 LENGTH2 8, 3, 2, 12 ARBOR 30, 10", false, kCheckOff,
       kArborCheckOutput, "G90 G00 X20. Y20. Z5.\nG01 Z-4. F500.\nX30.\nY30.\nG00 Z5.\nM30\n", 0, 0},
  };
  for (const Program& program : programs) {
    const RunOutcome one = run_with_threads(program, 1);
    const RunOutcome eight = run_with_threads(program, 8);
    EXPECT_EQ(one.alarm, program.alarm) << program.name;
    EXPECT_EQ(one.stops, program.stops) << program.name;
    EXPECT_GE(one.cutting_moves, 2) << program.name;
    EXPECT_EQ(one.tilted_moves > 0, program.head_machine) << program.name;
    EXPECT_EQ(first_difference(one, eight), "") << program.name;
    EXPECT_EQ(one.changed_blocks, eight.changed_blocks) << program.name;
    EXPECT_EQ(one.step_volumes, eight.step_volumes) << program.name;
    EXPECT_EQ(one.measures, eight.measures) << program.name;
    EXPECT_EQ(one.alarm, eight.alarm) << program.name;
    EXPECT_EQ(one.stops, eight.stops) << program.name;
    EXPECT_EQ(one.reports, eight.reports) << program.name;
  }
}

// A dexel at the boundary limit in the way of a plunge: the cut that would
// split it raises the boundary-limit alarm on whichever thread sweeps it, and
// the run ends at the same step with the same work as on one thread.
TEST_F(CuttingThreadsTest, TheBoundaryLimitAlarmComesOutAsWithOneThread) {
  for (int32_t k = 0; k < kMaxDexelBoundaries - 2; k++) limit_list_.push_back(k * (3.9 / kMaxDexelBoundaries));
  limit_list_.push_back(20.0);
  limit_list_.push_back(100.0);
  const Program plunge = {"plunge", "FLAT 10, 20 LENGTH 50", false, kCheckOff, kCheckOff,
                          "G90 G00 X40. Y50. Z5.\nG01 Z-3. F1000.\nX60.\nM30\n", kAlarmDexelBoundaryLimit, 0};
  const RunOutcome one = run_with_threads(plunge, 1);
  const RunOutcome eight = run_with_threads(plunge, 8);
  EXPECT_EQ(one.alarm, kAlarmDexelBoundaryLimit);
  EXPECT_EQ(eight.alarm, kAlarmDexelBoundaryLimit);
  EXPECT_GE(one.cutting_moves, 1);
  std::vector<double> values(kMaxDexelBoundaries);
  EXPECT_EQ(load_dexel_values(*current_family(&g_work_models[0], 0), limit_dexel(), values.data()),
            kMaxDexelBoundaries);
  EXPECT_EQ(values[kMaxDexelBoundaries - 2], 20.0);
  EXPECT_EQ(first_difference(one, eight), "");
  EXPECT_EQ(one.changed_blocks, eight.changed_blocks);
  EXPECT_EQ(one.step_volumes, eight.step_volumes);
  EXPECT_EQ(one.reports, eight.reports);
}

}  // namespace
