// A dexel driven to the boundary limit in a run: the step whose cut would
// pass the limit raises its own alarm and ends the run; that dexel keeps its
// list, and the rest of the work is that of a run stopped by hand at the same
// step with an ordinary dexel in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/alarm_catalogue.h"
#include "simulation/step_processing_fixture.h"

namespace {

// A flat D2 on the tip plane Z-5 moves along X15 over the 10 mm cube
// [10, 20] x [10, 20] x [-10, 0] (pitch 1, move pitch 1), one step per
// millimetre from Y7. Its chord on the X dexel at Y15 Z-5 is [14, 16], first
// met at the step to Y15, the eighth.
const char* const kProgramTo = "G90 G00 X15. Y7. Z5.\nZ-5.\nG01 Y%s F300.\nM30\n";
constexpr int32_t kLimitLine = 5;  // the X dexel's Y and Z line

std::string program_to(const char* end_y) {
  char text[128];
  std::snprintf(text, sizeof text, kProgramTo, end_y);
  return text;
}

class BoundaryLimitRunTest : public StepProcessingTest {
 protected:
  void SetUp() override {
    StepProcessingTest::SetUp();
    define_tool("FLAT 2, 30 LENGTH 50");
    g_pitch_settings.move_pitch = 1.0;
  }

  // The cube, with the X dexel at Y15 Z-5 holding `list`.
  void make_work(const std::vector<double>& list) {
    make_box(10, 10, -10, 20, 20, 0, 1.0);
    std::vector<uint8_t> attributes(list.size(), 0);
    std::vector<int32_t> ids(list.size(), 0);
    const int64_t d = dexel_index(g_work_models[0], 0, kLimitLine, kLimitLine);
    ASSERT_EQ(store_dexel(current_family(&g_work_models[0], 0), d, list.data(), attributes.data(), ids.data(),
                          static_cast<int32_t>(list.size())),
              1);
  }

  // Every dexel's values and ids, family by family.
  struct Lists {
    std::vector<std::vector<double>> values[3];
    std::vector<std::vector<int32_t>> ids[3];
  };
  Lists lists() {
    Lists out;
    for (int family = 0; family < 3; family++) {
      const DexelFamily& f = *current_family(&g_work_models[0], family);
      for (int64_t d = 0; d < f.dexel_count; d++) {
        std::vector<double> values(kMaxDexelBoundaries);
        std::vector<int32_t> ids(kMaxDexelBoundaries);
        const int32_t n = load_dexel_values_ids(f, d, values.data(), ids.data());
        values.resize(static_cast<size_t>(n));
        ids.resize(static_cast<size_t>(n));
        out.values[family].push_back(values);
        out.ids[family].push_back(ids);
      }
    }
    return out;
  }
};

TEST_F(BoundaryLimitRunTest, TheStepThatWouldPassTheLimitEndsTheRunAndLeavesTheDexelAsItWas) {
  // The reference: an ordinary dexel, the run stopped at the eighth step
  // (the program ends there).
  make_work({10, 20});
  std::vector<StepProcessingTest::MoveResult> moves = run_moves(program_to("15."));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().steps_done, 8);
  EXPECT_EQ(g_alarm_flags.boundary_limit.load(), 0);
  const Lists reference = lists();
  const int64_t limit_dexel = dexel_index(g_work_models[0], 0, kLimitLine, kLimitLine);
  ASSERT_EQ(reference.values[0][limit_dexel], (std::vector<double>{10, 14, 16, 20}));

  // The dexel holds the most boundaries a dexel may; splitting its last
  // segment [13.95, 20] would pass the limit.
  std::vector<double> full;
  for (int32_t k = 0; k < kMaxDexelBoundaries - 2; k++) full.push_back(10.0 + k * (3.9 / kMaxDexelBoundaries));
  full.push_back(13.95);
  full.push_back(20.0);
  make_work(full);
  const std::vector<double> built = lists().values[0][limit_dexel];
  moves = run_moves(program_to("19."));
  ASSERT_FALSE(moves.empty());
  const StepProcessingTest::MoveResult& last = moves.back();
  EXPECT_EQ(last.result, kMoveStepsEndRun);
  EXPECT_EQ(last.step_count, 12);
  EXPECT_EQ(last.steps_done, 8);
  EXPECT_EQ(last.step_cut_state, kStepCutAlarm);
  EXPECT_EQ(g_alarm_flags.boundary_limit.load(), 1);
  EXPECT_EQ(choose_run_end_alarm_code(g_simulation_worker_state.over_stroke_axis.load(),
                                      g_simulation_worker_state.alarm_snapshot_taken.load()),
            kAlarmDexelBoundaryLimit);

  const Lists after = lists();
  EXPECT_EQ(after.values[0][limit_dexel], built);
  for (int family = 0; family < 3; family++)
    for (size_t d = 0; d < after.values[family].size(); d++) {
      if (family == 0 && static_cast<int64_t>(d) == limit_dexel) continue;
      EXPECT_EQ(after.values[family][d], reference.values[family][d]) << family << " " << d;
      EXPECT_EQ(after.ids[family][d], reference.ids[family][d]) << family << " " << d;
    }
}

}  // namespace
