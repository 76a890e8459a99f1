/*
 * Raises alarm flags by hand and checks how the evaluation code reads them, in three ways: which
 * code a finished run reports, whether a step stops or only pauses the run, and what the position
 * snapshot stores. A test writes flags, check modes, modal state and the current move into shared
 * globals, then calls the evaluation functions, which read those globals. Because raised flags
 * stay up until reset, the table-driven loops reset the flags and rewrite their inputs before each
 * row. Check modes are set first, then update_stop_on_interference_flag runs, and classify_alarms
 * comes after both.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "host/alarm_position_snapshot.h"
#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_evaluation.h"
#include "simulation/alarm_flags.h"
#include "simulation_test_support.h"

namespace {

// Flag names of the tables below.
enum Flag { kTaper, kArbor, kOverLength, kBottom, kAttachment, kMaterial };

// Only raises flags and never lowers one, so calls add up: a test that needs a clean start calls
// reset_alarm_flags first. An empty list leaves that group untouched.
void set_flags(std::initializer_list<Flag> flags, std::initializer_list<int32_t> pairs) {
  for (Flag f : flags) {
    switch (f) {
      case kTaper: g_alarm_flags.taper.store(1); break;
      case kArbor: g_alarm_flags.arbor.store(1); break;
      case kOverLength: g_alarm_flags.over_length.store(1); break;
      case kBottom: g_alarm_flags.bottom.store(1); break;
      case kAttachment: g_alarm_flags.attachment.store(1); break;
      case kMaterial: g_alarm_flags.material_removed.store(1); break;
    }
  }
  // ASSERT_EQ needs a function returning void, and a failure leaves only this helper, so the
  // calling test still runs on. A code without a pair returns 0 and fails here, which keeps a
  // mistyped table entry from passing as "no flag raised".
  for (int32_t code : pairs) ASSERT_EQ(set_structure_pair_flag(code), 1) << code;
}

// Adds up the stored values, so the result is a count of kinds only while each entry is 0 or 1.
// The stop kind is not part of the sum and has to be checked separately.
int logged_kind_count() {
  int count = 0;
  for (auto& kind : g_logged_alarm_kinds.kinds) count += kind.load();
  for (auto& pair : g_logged_alarm_kinds.structure_pairs) count += pair.load();
  return count;
}

}  // namespace

using AlarmFlagsTest = AlarmStateTest;

TEST_F(AlarmFlagsTest, InterferenceLooksOnlyAtPairsAndResetClearsAll) {
  set_flags({kTaper, kArbor, kOverLength, kBottom, kAttachment, kMaterial}, {});
  EXPECT_EQ(any_interference_flag(), 0);
  // The refused codes cover a gap and both ends: 15 lies among the pair codes but has no pair, 46
  // is one past the 45 expected for kHeadVsBasic in the table below, and -1 is below zero. Each
  // must return 0 and leave the interference result at 0.
  EXPECT_EQ(set_structure_pair_flag(15), 0);  // a code without a pair
  EXPECT_EQ(set_structure_pair_flag(46), 0);
  EXPECT_EQ(set_structure_pair_flag(-1), 0);
  EXPECT_EQ(any_interference_flag(), 0);
  set_flags({}, {kHeadVsBasic});
  EXPECT_EQ(any_interference_flag(), 1);
  reset_alarm_flags();
  EXPECT_EQ(any_interference_flag(), 0);
  // The flags hold 0 or 1 here, so a sum of 0 proves that each one was cleared.
  EXPECT_EQ(g_alarm_flags.taper.load() + g_alarm_flags.arbor.load() + g_alarm_flags.over_length.load() +
                g_alarm_flags.bottom.load() + g_alarm_flags.attachment.load() + g_alarm_flags.material_removed.load(),
            0);
}

using RunEndAlarmTest = AlarmStateTest;

// The first alarm by the fixed precedence, with the step result the alarm.
TEST_F(RunEndAlarmTest, FirstAlarmByFixedPrecedence) {
  struct Case {
    const char* name;
    std::initializer_list<Flag> flags;
    std::initializer_list<int32_t> pairs;
    // 0 turns the spindle check off. With bottom and material raised and the spindle off, mode 1
    // gives 9 while mode 0 falls through to the bottom alarm, 4.
    int32_t spindle_mode;
    int32_t spindle;  // 1 M03, 0 off
    double speed;
    int32_t motion;
    // -1 means that no axis passed its stroke. Axis 2 gives 91 even with an NC error set, but a
    // raised bottom flag still comes before an over stroke on axis 0.
    int32_t over_stroke_axis;
    int32_t nc_error;
    // Matters once no flag, over stroke or NC error decides: the same linear move gives 7 with the
    // snapshot taken and 6 without it.
    int32_t snapshot;
    int32_t expected;
  } cases[] = {
      {"taper before the pairs", {kTaper, kArbor}, {kToolVsVice}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 5},
      {"pairs in catalogue order", {}, {kToolVsTable, kToolVsVice}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 11},
      {"last pair before attachment", {kAttachment}, {kHeadVsBasic}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 45},
      {"head1 pair before head pair", {}, {kHeadVsWork, kHead1VsTable1}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 33},
      {"attachment before arbor", {kAttachment, kArbor}, {}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 8},
      {"arbor before over length", {kArbor, kOverLength}, {}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 2},
      {"over length before spindle", {kOverLength, kMaterial}, {}, 1, 0, 1000, kMotionLinear, -1, 0, 0, 3},
      {"spindle off before bottom", {kBottom, kMaterial}, {}, 1, 0, 1000, kMotionLinear, -1, 0, 0, 9},
      {"speed outside the range", {kBottom, kMaterial}, {}, 1, 1, 3000, kMotionLinear, -1, 0, 0, 10},
      {"spindle check off: bottom", {kBottom, kMaterial}, {}, 0, 0, 1000, kMotionLinear, -1, 0, 0, 4},
      {"spindle without material: bottom", {kBottom}, {}, 1, 0, 1000, kMotionLinear, -1, 0, 0, 4},
      {"over stroke before NC error", {}, {}, 0, 1, 1000, kMotionLinear, 2, 2, 0, 91},
      {"flags before over stroke", {kBottom}, {}, 0, 1, 1000, kMotionLinear, 0, 0, 0, 4},
      {"NC error", {}, {}, 0, 1, 1000, kMotionLinear, -1, 2, 0, 102},
      {"rapid move", {}, {}, 0, 1, 1000, kMotionRapid, -1, 0, 0, 1},
      {"feed limit snapshot", {}, {}, 0, 1, 1000, kMotionLinear, -1, 0, 1, 7},
      {"feed at rapid speed", {}, {}, 0, 1, 1000, kMotionLinear, -1, 0, 0, 6},
  };
  // The loop does not write g_step_cut_state, so the rows depend on the value it has when the test
  // starts; with another value the flags could be ignored, as the next two tests show.
  for (const Case& c : cases) {
    reset_alarm_flags();
    set_flags(c.flags, c.pairs);
    g_check_modes.spindle = c.spindle_mode;
    // The range 500 to 2000 is the same for each row, so the row's speed alone decides: 1000 is
    // inside, and 3000 is above and gives 10.
    g_check_modes.spindle_speed_range_set = 1;
    g_check_modes.spindle_minimum_speed = 500;
    g_check_modes.spindle_maximum_speed = 2000;
    g_nc_modal_state.spindle = c.spindle;
    g_nc_modal_state.spindle_speed_value = c.speed;
    g_nc_move.motion_type = c.motion;
    // Written for each row, also when 0, so that the error of one row cannot decide the next.
    g_nc_run_status.nc_error.store(c.nc_error);
    EXPECT_EQ(choose_run_end_alarm_code(c.over_stroke_axis, c.snapshot), c.expected) << c.name;
  }
}

// A step that merely removed material ends with 0, although a taper flag, a pair and a taken
// snapshot are all present. The step state is therefore decided before the flags are looked at.
TEST_F(RunEndAlarmTest, NothingStoppedTheRunGivesNoCode) {
  g_step_cut_state.store(kStepCutRemoved);
  set_flags({kTaper}, {kToolVsVice});
  EXPECT_EQ(choose_run_end_alarm_code(-1, 1), 0);
}

// The flags of a step that only paused are stale when a later block stops the
// run at an NC error: the NC error is reported.
TEST_F(RunEndAlarmTest, NcErrorAfterAPausedStepIsNotHiddenByStaleFlags) {
  g_step_cut_state.store(kStepCutIdle);  // the pause report set it to 0
  set_flags({kMaterial}, {kToolVsTable});
  g_nc_run_status.nc_error.store(kNcErrorNoStartCode);
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), 103);
  // Flags and NC error are unchanged from the check above; only the step state differs, and it
  // moves the answer from 103 to the pair's code.
  g_step_cut_state.store(kStepCutAlarm);  // the step itself stopped: its flag wins
  EXPECT_EQ(choose_run_end_alarm_code(-1, 0), kToolVsTable);
}

using ClassifyTest = AlarmStateTest;

TEST_F(ClassifyTest, StopValueWinsOverPauseValueInOneStep) {
  g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckStop;
  g_check_modes.structure_pairs[kToolVsTable] = kStructurePairCheckPause;
  // Called after the check modes change and before classify_alarms. Keep this order when adding a
  // test that classifies.
  update_stop_on_interference_flag();
  set_flags({}, {kToolVsVice, kToolVsTable});
  EXPECT_EQ(any_stopping_alarm(), 1);
  EXPECT_EQ(classify_alarms(), 1);
}

TEST_F(ClassifyTest, OnlyPauseHitLogsItsKindAndPauses) {
  g_check_modes.structure_pairs[kToolVsVice] = kStructurePairCheckStop;
  g_check_modes.structure_pairs[kToolVsTable] = kStructurePairCheckPause;
  update_stop_on_interference_flag();
  set_flags({}, {kToolVsTable});
  // The other pair is set to stop but was not hit. A setting alone does not stop the run; its own
  // flag must be raised too.
  EXPECT_EQ(any_stopping_alarm(), 0);
  EXPECT_EQ(classify_alarms(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.structure_pairs[kToolVsTable].load(), 1);
  EXPECT_EQ(logged_kind_count(), 1);
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindPending);
  // A reported pause keeps its stop kind when a later step logs again.
  g_logged_alarm_kinds.stop_kind.store(kStopKindReported);
  EXPECT_EQ(classify_alarms(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindReported);
}

TEST_F(ClassifyTest, WithoutAnyPauseValueEveryHitEndsTheRun) {
  g_check_modes.structure_pairs[kToolVsTable] = kStructurePairCheckStop;
  update_stop_on_interference_flag();
  set_flags({kMaterial}, {kToolVsTable, kHeadVsWork});  // HEADvsWORK is off
  EXPECT_EQ(classify_alarms(), 1);
  EXPECT_EQ(logged_kind_count(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindNone);
  // A pause value elsewhere does not make a hit on an off check pause.
  reset_alarm_flags();
  g_check_modes.rapid = kRapidCheckPause;
  update_stop_on_interference_flag();
  set_flags({}, {kHeadVsWork});
  EXPECT_EQ(any_stopping_alarm(), 0);
  // A result of 1 does not mean that any_stopping_alarm found something. It is returned here
  // because no hit was logged at a pause value, so the run ends rather than pauses.
  EXPECT_EQ(classify_alarms(), 1);
  EXPECT_EQ(logged_kind_count(), 0);
}

// Tool checks per kind: the stop decision, and the kind logged at the pause
// value.
TEST_F(ClassifyTest, ToolChecksStopOrLogTheirKind) {
  struct Case {
    const char* name;
    CheckModes modes;
    std::initializer_list<Flag> flags;
    int32_t motion;
    double feed;
    int32_t spindle;
    double speed;
    int stopping;
    int classified;
    // In the rows below, classified is 0 exactly where a kind is logged and 1 where this is -1,
    // even when nothing was hit at all.
    int logged_kind;  // -1 none
  };
  // The numbers differ per check. Stop is 1 for rapid and spindle, 2 for height and chip width,
  // and 3 for arbor; pause is one higher in each case. The values below stop, such as arbor 2 or
  // height 1, neither stop nor log.
  auto modes = [](int32_t rapid, int32_t arbor, int32_t height, int32_t chip, int32_t spindle) {
    CheckModes m;
    m.rapid = rapid;
    m.arbor = arbor;
    m.height = height;
    m.chip_width = chip;
    m.spindle = spindle;
    m.spindle_speed_range_set = 1;
    m.spindle_minimum_speed = 500;
    m.spindle_maximum_speed = 2000;
    return m;
  };
  // The limit itself counts as too fast: a feed of 5000 with material removed raises the alarm,
  // 4999 does not.
  const double kRapid = 5000.0;  // "RAPID FEEDRATE" of the table
  // When several arbor flags are up, a single kind is logged, in the order taper, attachment,
  // arbor. The spindle rows step just outside 500 to 2000 with 499 and 2001, while M04 (-1) at 100
  // logs nothing, so the range is not applied to that direction. Without material, neither the
  // rapid nor the spindle check reacts.
  Case cases[] = {
      {"rapid stop, rapid move", modes(1, 0, 0, 0, 0), {kMaterial}, kMotionRapid, 0, 1, 1000, 1, 1, -1},
      {"rapid stop, no material", modes(1, 0, 0, 0, 0), {}, kMotionRapid, 0, 1, 1000, 0, 1, -1},
      {"rapid stop, feed at rapid", modes(1, 0, 0, 0, 0), {kMaterial}, kMotionLinear, kRapid, 1, 1000, 1, 1, -1},
      {"rapid stop, feed below", modes(1, 0, 0, 0, 0), {kMaterial}, kMotionLinear, kRapid - 1, 1, 1000, 0, 1, -1},
      {"rapid pause, rapid move", modes(2, 0, 0, 0, 0), {kMaterial}, kMotionRapid, 0, 1, 1000, 0, 0, kLoggedRapid},
      {"rapid pause, too fast", modes(2, 0, 0, 0, 0), {kMaterial}, kMotionLinear, kRapid, 1, 1000, 0, 0, kLoggedTooFast},
      {"arbor stop", modes(0, 3, 0, 0, 0), {kMaterial, kAttachment}, kMotionLinear, 100, 1, 1000, 1, 1, -1},
      {"arbor cut: no alarm", modes(0, 2, 0, 0, 0), {kMaterial, kArbor}, kMotionLinear, 100, 1, 1000, 0, 1, -1},
      {"arbor pause: taper first", modes(0, 4, 0, 0, 0), {kMaterial, kArbor, kTaper, kAttachment}, kMotionLinear, 100, 1, 1000, 0, 0, kLoggedTaper},
      {"arbor pause: attachment before arbor", modes(0, 4, 0, 0, 0), {kMaterial, kArbor, kAttachment}, kMotionLinear, 100, 1, 1000, 0, 0, kLoggedAttachment},
      {"arbor pause: arbor", modes(0, 4, 0, 0, 0), {kMaterial, kArbor}, kMotionLinear, 100, 1, 1000, 0, 0, kLoggedArbor},
      {"height stop", modes(0, 0, 2, 0, 0), {kMaterial, kOverLength}, kMotionLinear, 100, 1, 1000, 1, 1, -1},
      {"height output: measures only", modes(0, 0, 1, 0, 0), {kMaterial, kOverLength}, kMotionLinear, 100, 1, 1000, 0, 1, -1},
      {"height pause", modes(0, 0, 3, 0, 0), {kMaterial, kOverLength}, kMotionLinear, 100, 1, 1000, 0, 0, kLoggedOverLength},
      {"chip-w stop", modes(0, 0, 0, 2, 0), {kMaterial, kBottom}, kMotionLinear, 100, 1, 1000, 1, 1, -1},
      {"chip-w pause", modes(0, 0, 0, 3, 0), {kMaterial, kBottom}, kMotionLinear, 100, 1, 1000, 0, 0, kLoggedOverChip},
      {"spindle stop, off", modes(0, 0, 0, 0, 1), {kMaterial}, kMotionLinear, 100, 0, 1000, 1, 1, -1},
      {"spindle stop, inside", modes(0, 0, 0, 0, 1), {kMaterial}, kMotionLinear, 100, 1, 1000, 0, 1, -1},
      {"spindle pause, off", modes(0, 0, 0, 0, 2), {kMaterial}, kMotionLinear, 100, 0, 1000, 0, 0, kLoggedSpindle},
      {"spindle pause, low", modes(0, 0, 0, 0, 2), {kMaterial}, kMotionLinear, 100, 1, 499, 0, 0, kLoggedLowSpindle},
      {"spindle pause, over", modes(0, 0, 0, 0, 2), {kMaterial}, kMotionLinear, 100, 1, 2001, 0, 0, kLoggedOverSpindle},
      {"spindle pause, M04 low", modes(0, 0, 0, 0, 2), {kMaterial}, kMotionLinear, 100, -1, 100, 0, 1, -1},
      {"spindle pause, no material", modes(0, 0, 0, 0, 2), {}, kMotionLinear, 100, 0, 1000, 0, 1, -1},
  };
  g_define_settings.rapid_feedrate = kRapid;
  for (const Case& c : cases) {
    reset_alarm_flags();
    // Logged kinds outlive the flags, so without this a pause row would leave its entry behind and
    // the next row's count would be wrong.
    clear_logged_alarm_kinds();
    clear_alarm_stop_kind();
    g_check_modes = c.modes;
    update_stop_on_interference_flag();
    set_flags(c.flags, {});
    g_nc_move.motion_type = c.motion;
    g_nc_move.feed = c.feed;
    g_nc_modal_state.spindle = c.spindle;
    g_nc_modal_state.spindle_speed_value = c.speed;
    EXPECT_EQ(any_stopping_alarm(), c.stopping) << c.name;
    EXPECT_EQ(classify_alarms(), c.classified) << c.name;
    // Checks for exactly one kind, so a row that logs the expected kind together with a second one
    // fails as well.
    EXPECT_EQ(logged_kind_count(), c.logged_kind < 0 ? 0 : 1) << c.name;
    if (c.logged_kind >= 0) {
      EXPECT_EQ(g_logged_alarm_kinds.kinds[c.logged_kind].load(), 1) << c.name;
      EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindPending) << c.name;
    }
  }
}

TEST_F(ClassifyTest, ToolChecksNeedAnEnabledWork) {
  g_check_modes.rapid = kRapidCheckStop;
  g_check_modes.structure_pairs[kHeadVsVice] = kStructurePairCheckStop;
  g_nc_move.motion_type = kMotionRapid;
  set_flags({kMaterial}, {});
  EXPECT_EQ(any_stopping_alarm(), 1);
  g_work_enable_state.store(kWorkDisabled);
  EXPECT_EQ(any_stopping_alarm(), 0);
  // The work is enabled again before its existence flag is cleared, so the next 0 can come only
  // from the missing work.
  g_work_enable_state.store(kWorkEnabled);
  g_work_exists_flag.store(0);
  EXPECT_EQ(any_stopping_alarm(), 0);
  // The material flag is still up and the tool checks remain silent, so the 1 that follows comes
  // from the pair alone.
  set_flags({}, {kHeadVsVice});  // the pairs are checked without a work
  EXPECT_EQ(any_stopping_alarm(), 1);
}

// Each source gets its own values, so a snapshot that mixed up program position, machine position
// and origin, or two axes, would fail. The comparisons are exact because the values are plain
// copies.
TEST_F(ClassifyTest, SnapshotCopiesPotPositionsOriginAndPose) {
  const double program[5] = {1, 2, 3, 4, 5};
  const double machine[5] = {10, 20, 30, 40, 50};
  const double tip[3] = {7, 8, 9};
  const double axis[3] = {0, 0, 1};
  set_program_position(program);
  set_machine_position(machine);
  set_tool_pose(tip, axis);
  for (int i = 0; i < 5; i++) g_program_origin.axes[i] = 100 + i;
  g_tool_table.current_pot.store(12);
  save_alarm_position_snapshot();
  EXPECT_EQ(g_alarm_position_snapshot.pot.load(), 12);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(g_alarm_position_snapshot.program_position[i].load(), program[i]);
    EXPECT_EQ(g_alarm_position_snapshot.machine_position[i].load(), machine[i]);
    EXPECT_EQ(g_alarm_position_snapshot.program_origin[i].load(), 100 + i);
  }
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(g_alarm_position_snapshot.tool_tip[i].load(), tip[i]);
    EXPECT_EQ(g_alarm_position_snapshot.tool_axis[i].load(), axis[i]);
  }
  // Put back by hand, so that pot 12 does not stay in the globals after this test.
  g_tool_table.current_pot.store(1);
  g_alarm_position_snapshot.pot.store(-1);
}
