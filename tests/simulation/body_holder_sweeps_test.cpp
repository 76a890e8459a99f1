// Tests of the body and holder sweeps: the tolerant interval cut, the neck
// and holder alarms per arbor check mode and length kind, their face
// attributes, the frustum steps of ARBOR2, the protrusion, under-neck and
// taper length searches, and the alarm chosen when both alarms are raised.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/simulation_run_state.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/body_holder_sweeps.h"
#include "tool_placement_cut_fixture.h"
#include "work_model/dexel_intervals.h"

namespace {

using namespace cutting_kernel_fixture;

std::unique_ptr<BoundaryBuffer> buffer_of(const std::vector<double>& values) {
  auto list = std::make_unique<BoundaryBuffer>();
  list->count = static_cast<int32_t>(values.size());
  for (size_t k = 0; k < values.size(); k++) {
    list->values[k] = values[k];
    list->attributes[k] = 0;
    list->ids[k] = 0;
  }
  return list;
}

std::vector<double> values_of(const BoundaryBuffer& list) {
  return std::vector<double>(list.values, list.values + list.count);
}

TEST(SubtractBodyInterval, BoundariesWithinTheToleranceCountAsReached) {
  // The body's cut and the cutting part's cut share the work length
  // tolerance: neither leaves a sliver of 5e-10 beside the interval.
  struct Case {
    std::vector<double> list;
    std::vector<double> result;
  };
  const double e = 5e-10;
  const Case cases[] = {
      // Starts just below the interval and ends inside it: removed whole.
      {{1 - e, 2, 3, 10}, {5, 10}},
      // Ends just above the interval: removed whole.
      {{0, 0.5, 4, 5 + e}, {0, 0.5}},
      // Lies just beyond an end: nothing of it is inside the interval.
      {{5 + e, 6}, {5 + e, 6}},
      {{0, 1 - e}, {0, 1 - e}},
      // Strictly around the interval: split.
      {{0, 10}, {0, 1, 5, 10}},
  };
  for (const Case& c : cases) {
    DexelCut cut{1.0, 5.0, 10.0, -100.0, 1.0, {{0x11, 0x11}, {3, 3}}};
    auto body = buffer_of(c.list);
    auto plain = buffer_of(c.list);
    auto removed = std::make_unique<RemovedPieces>();
    subtract_body_interval_from_dexel(body.get(), cut, removed.get());
    EXPECT_EQ(values_of(*body), c.result);
    cut_interval_from_dexel_with_volume(plain.get(), cut, removed.get());
    EXPECT_EQ(values_of(*plain), c.result);
  }
  // The volume counts the removed lengths.
  auto list = buffer_of({1 - e, 2, 3, 10});
  auto removed = std::make_unique<RemovedPieces>();
  DexelCut cut{1.0, 5.0, 10.0, -100.0, 2.0, {{0, 0}, {0, 0}}};
  EXPECT_EQ(subtract_body_interval_from_dexel(list.get(), cut, removed.get()), 1);
  EXPECT_NEAR(removed->volume, 2.0 * ((1 + e) + 2), 1e-12);
  EXPECT_EQ(removed->count, 4);
}

class BodyHolderTest : public CuttingKernelTest {
 protected:
  uint8_t attribute_at(int family, int32_t a, int32_t b, int32_t boundary) {
    std::vector<uint8_t> attributes(kMaxDexelBoundaries);
    const DexelFamily& f = *current_family(*work_, family);
    int32_t n = get_dexel_attributes(f, dexel_index(*work_, family, a, b), attributes.data());
    return boundary < n ? attributes[boundary] : 0xFF;
  }
};

// A flat D10 with a neck taper from 20 to 25 above the tip growing to the
// shank radius 6, plunged 40 deep: the taper and shank meet the ring of
// material between radius 5 and 6 that the cutting part leaves.
TEST_F(BodyHolderTest, NeckAlarmsAndAttributesFollowModeAndLengthKind) {
  struct Case {
    const char* tool;
    int32_t arbor_mode;
    bool cuts;
    int32_t taper_flag;
    uint8_t face;  // attribute of the new face on the dexel at radius 5.5
  };
  const Case cases[] = {
      {"FLAT 10, 30 LENGTH2 100, 20, 5, 12", kArborCheckStop, true, 1, 0x31},  // holder colour group
      {"FLAT 10, 30 LENGTH2 100, 20, 5, 12", kArborCheckPause, true, 1, 0x31},
      {"FLAT 10, 30 LENGTH2 100, 20, 5, 12", kArborCheckCut, true, 0, 0x31},
      {"FLAT 10, 30 LENGTH2 100, 20, 5, 12", kCheckOff, false, 0, 0},
      {"FLAT 10, 30 LENGTH2A 100, 20, 5, 12", kArborCheckStop, true, 0, 0x30},  // cutting faces
      {"FLAT 10, 30 LENGTH2A 100, 20, 5, 12", kCheckOff, true, 0, 0x30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " mode " + std::to_string(c.arbor_mode));
    reset_alarm_flags();
    g_check_modes.arbor = c.arbor_mode;
    define_tool(c.tool, 0.5);
    make_box(-10, -10, 0, 10, 10, 50, 0.5);
    g_step_removed_volume = 0.0;
    place(0, 0, 10);
    // Z dexel at (5.5, 0): the taper's radius reaches 5.5 at 2.5 above its
    // base, 30 + 2.5 above the work's bottom.
    std::vector<double> ring = dexel_values(2, 31, 20);
    if (c.cuts) {
      EXPECT_EQ(ring, (std::vector<double>{0, 32.5}));
      EXPECT_EQ(attribute_at(2, 31, 20, 1), c.face);
    } else {
      EXPECT_EQ(ring, (std::vector<double>{0, 50}));
    }
    EXPECT_EQ(g_alarm_flags.taper.load(), c.taper_flag);
    // Inside the cutting radius only the cutting part cut, from the tip up.
    EXPECT_EQ(dexel_values(2, 28, 20), (std::vector<double>{0, 10}));
    EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
  }
}

TEST_F(BodyHolderTest, HolderCutsRaiseTheArborAlarmAndTheTaperAlarmWins) {
  g_check_modes.arbor = kArborCheckStop;
  // The holder (diameter 30, 10 high) sits 100 above the tip; the neck
  // taper of the LENGTH2 tool also meets the work.
  define_tool("FLAT 10, 30 LENGTH2 100, 20, 5, 12 ARBOR 30, 10", 0.5);
  ASSERT_EQ(g_current_tool.arbor.count, 1);
  make_box(-20, -20, 0, 20, 20, 50, 0.5);
  place(0, 0, -55);  // the holder from 45 to 55
  // The Z dexel at (12, 0) is beyond the shank: only the holder cuts it.
  EXPECT_EQ(dexel_values(2, 64, 40), (std::vector<double>{0, 45}));
  EXPECT_EQ(attribute_at(2, 64, 40, 1), 0x31);
  EXPECT_EQ(g_alarm_flags.arbor.load(), 1);
  EXPECT_EQ(g_alarm_flags.taper.load(), 1);
  EXPECT_GT(g_step_removed_volume, 0.0);
  // The run-end alarm takes the taper before the holder.
  clear_nc_run_status();
  g_step_cut_state.store(kStepCutAlarm);
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kAlarmTaper);
  g_alarm_flags.taper.store(0);
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kAlarmArbor);
  g_step_cut_state.store(kStepCutIdle);
}

TEST_F(BodyHolderTest, HolderIsSweptWhenTheCuttingPartMissesTheGrid) {
  g_check_modes.arbor = kArborCheckStop;
  define_tool("FLAT 10, 30 LENGTH 50 ARBOR 40, 30", 1.0);
  make_box(-25, -25, 0, 25, 25, 20, 1.0);
  g_step_removed_volume = 0.0;
  // The tip 6 beyond the work's side: the cutting part reaches no grid line,
  // the holder (radius 20, from 10 to 40 above the work's bottom) does.
  place(-31, 0, -40);
  EXPECT_EQ(dexel_values(2, 5, 25), (std::vector<double>{0, 10}));   // x = -20
  EXPECT_EQ(dexel_values(2, 15, 25), (std::vector<double>{0, 20}));  // x = -10: beyond the holder
  EXPECT_EQ(g_alarm_flags.arbor.load(), 1);
  // The step's volume is the holder's alone: about 10 high over the part of
  // the holder's disc inside the work.
  EXPECT_GT(g_step_removed_volume, 0.0);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
}

TEST_F(BodyHolderTest, NarrowingArbor2StepRemovesOnlyItsFrustum) {
  g_check_modes.arbor = kArborCheckCut;
  // Step 0 widens from the shank radius 5 to 20 over 10; step 1 narrows
  // from 20 to 10 over the next 10.
  define_tool("FLAT 10, 30 LENGTH 50 ARBOR2 40, 10, 20, 10", 1.0);
  ASSERT_EQ(g_current_tool.arbor.kind, kArborCones);
  ASSERT_EQ(g_current_tool.arbor.count, 2);
  make_box(-30, -30, 0, 30, 30, 40, 1.0);
  place(0, 0, -40);  // step 0 from 10 to 20, step 1 from 20 to 30
  EXPECT_EQ(g_alarm_flags.arbor.load(), 0);
  struct Case {
    int32_t x;
    std::vector<double> left;
  };
  const Case cases[] = {
      // Radius 15: step 0 from where its radius is 15 (10 + 10/1.5), step 1
      // up to where its radius falls to 15 (20 + 5).
      {45, {0, 10 + 10.0 / 1.5, 25, 40}},
      // Radius 12: step 1 up to 28.
      {42, {0, 10 + 7.0 / 1.5, 28, 40}},
      // Radius 25: beyond both steps.
      {55, {0, 40}},
  };
  for (const Case& c : cases) {
    std::vector<double> v = dexel_values(2, c.x, 30);
    ASSERT_EQ(v.size(), c.left.size()) << c.x;
    for (size_t k = 0; k < v.size(); k++) EXPECT_NEAR(v[k], c.left[k], 1e-9) << c.x;
  }
}

TEST_F(BodyHolderTest, ProtrusionSearchGrowsUntilTheHolderClearsAndCutsNothing) {
  g_check_modes.arbor = kArborCheckOutput;
  define_tool("FLAT 10, 30 LENGTH 50 ARBOR 40, 30", 1.0);
  make_box(-25, -25, 0, 25, 25, 20, 1.0);
  g_tool_output_measures.under_neck_length = 3.0;  // the search starts from Lu
  place(0, 0, 0);
  double lp = g_tool_output_measures.protrusion_length;
  EXPECT_GT(lp, 19.95);  // the holder's base must pass the top at 20
  EXPECT_LT(lp, 20.15);
  double steps = (lp - 3.0) / 0.1;
  EXPECT_NEAR(steps, std::round(steps), 1e-6);
  EXPECT_EQ(dexel_values(2, 40, 25), (std::vector<double>{0, 20}));  // radius 15: untouched
  EXPECT_EQ(g_alarm_flags.arbor.load(), 0);
  // A later placement starts from the length reached.
  place(0, 0, -10);
  EXPECT_GT(g_tool_output_measures.protrusion_length, 29.95);
}

TEST_F(BodyHolderTest, TaperLengthSearchGrowsTheTaperByTheTangentOfItsAngle) {
  g_check_modes.arbor = kArborCheckOutput;
  // A plate from 21 to 23 above the tip, open within radius 7.
  make_box(-12, -12, 21, 12, 12, 23, 0.5);
  define_tool("FLAT 14, 30 LENGTH 50", 0.5);
  place(0, 0, 0);
  // LENGTH3: first taper from 20 (a) over 5 (b) at 10 degrees, cone to the
  // shank radius 8 at 45 degrees. In the search the taper from a over Lt
  // ends at radius 5 + Lt tan 10 and the cone grows 1 per unit, so at the
  // plate's top (23) the body's radius is 8 - Lt (1 - tan 10): it stays within
  // the opening from Lt = 1 / (1 - tan 10) = 1.214 on, first reached at 1.3.
  // (Grown by the cotangent the taper would pass the shank at Lt = 0.53.)
  define_tool("FLAT 10, 30 LENGTH3 100, 20, 5, 10, 45, 16", 0.5);
  reset_tool_output_measures();
  place(0, 0, 0);
  EXPECT_NEAR(g_tool_output_measures.taper_length, 1.3, 1e-9);
  EXPECT_GT(g_tool_output_measures.under_neck_length, 0.0);
  // Nothing beyond the cutting part was cut.
  EXPECT_EQ(dexel_values(2, 38, 24), (std::vector<double>{21, 23}));  // radius 7
  EXPECT_EQ(g_alarm_flags.taper.load(), 0);
}

TEST_F(BodyHolderTest, TaperWiderThanTheShankGivesNoLength) {
  g_check_modes.arbor = kArborCheckOutput;
  // Buried in the work, the body always meets material; the taper grown by
  // Lt tan 30 passes the shank radius 8 at Lt = 3 / tan 30 = 5.2.
  define_tool("FLAT 10, 30 LENGTH3 100, 20, 5, 30, 45, 16", 1.0);
  make_box(-20, -20, 0, 20, 20, 200, 1.0);
  place(0, 0, 10);
  EXPECT_EQ(g_tool_output_measures.taper_length, -1.0);
  // Once impossible, the search is not run again.
  place(0, 0, 10);
  EXPECT_EQ(g_tool_output_measures.taper_length, -1.0);
}

}  // namespace
