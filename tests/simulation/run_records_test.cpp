/*
 * Checks the bookkeeping of a simulation run: the marks put on newly cut surfaces, the run state's
 * flags and frame spacing, the output files and the logged alarm kinds. The surface test compares
 * returned values only, while the others put non-idle values into process-wide globals, call one
 * reset or run start, and look at what it changed and what it left alone. There is no fixture, so
 * each test has to put back the globals that a later one reads. The file test works in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "host/logged_alarm_kinds.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "nc/config/nc_records.h"
#include "platform/atomic_file.h"
#include "platform/temp_folder.h"
#include "simulation/run_records.h"

// Bit 0 of the pen attribute is set for a rapid move only (0x30 gives 0x31), and a nonzero corner
// value negates the block id (40 gives -40). The two rules are independent: 0x20, rapid, block 7,
// corner gives 0x21 and -7. The smallest int32_t has no positive counterpart, so its id must come
// back unchanged instead of overflowing.
TEST(NewSurfaceAttributes, PaintBitOnlyForRapidMovesAndIdNegatedForCornerMoves) {
  struct Case {
    uint8_t pen_attribute;
    int32_t motion_type;
    int32_t block_id;
    int32_t corner;
    uint8_t attribute;
    int32_t id;
  } cases[] = {
      {0x30, kMotionRapid, 12, 0, 0x31, 12},        // pen 3, rapid
      {0x30, kMotionLinear, 12, 0, 0x30, 12},       // pen 3, feed
      {0x30, kMotionClockwiseArc, 12, 0, 0x30, 12},
      {0x30, kMotionPointList, 12, 0, 0x30, 12},    // NURBS points never paint
      {0x00, kMotionRapid, 5, 0, 0x01, 5},
      {0xF0, kMotionLinear, 40, 1, 0xF0, -40},      // from the cycle and corner queue
      {0x20, kMotionRapid, 7, 1, 0x21, -7},
      {0x10, kMotionLinear, std::numeric_limits<int32_t>::min(), 1, 0x10, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    NewSurfaceAttributes made = make_new_surface_attributes(c.pen_attribute, c.motion_type, c.block_id, c.corner);
    EXPECT_EQ(made.attributes[0], c.attribute) << c.motion_type;
    EXPECT_EQ(made.attributes[1], c.attribute) << c.motion_type;
    EXPECT_EQ(made.ids[0], c.id);
    EXPECT_EQ(made.ids[1], c.id);
  }
}

TEST(SimulationRunStateReset, EveryFlagIdleAndFrameSpacingFromSettingsAtLeastOne) {
  SimulationRunState& state = g_simulation_run_state;
  // Everything starts at 1, so a zero found afterwards can only come from the reset.
  for (auto* field : {&state.run_mode, &state.block_held, &state.frame_request, &state.waiting_at_stop,
                      &state.blink_phase, &state.abort_request, &state.repaint_once, &state.step_display,
                      &state.layout_drawing, &state.last_framed_line, &state.ended_by_error, &state.run_ending})
    field->store(1);
  g_step_cut_state.store(kStepCutAlarm);
  // Zero is below the least spacing and must be raised to 1, while 7 has to pass through
  // unchanged.
  g_define_settings.skip_view = 0;
  g_define_settings.skip_block = 7;
  reset_simulation_run_state();
  for (auto* field : {&state.run_mode, &state.block_held, &state.frame_request, &state.waiting_at_stop,
                      &state.blink_phase, &state.abort_request, &state.repaint_once, &state.step_display,
                      &state.layout_drawing, &state.last_framed_line, &state.ended_by_error, &state.run_ending})
    EXPECT_EQ(field->load(), 0);
  EXPECT_EQ(state.steps_per_frame.load(), 1);
  EXPECT_EQ(state.blocks_per_frame.load(), 7);
  EXPECT_EQ(g_step_cut_state.load(), kStepCutIdle);
  // Later resets read these settings again, so the defaults must be back before the next test.
  g_define_settings = DefineSettings{};
}

TEST(SimulationRunStateReset, RunStartMarksMaterialRemovedToolChangeMarksIdle) {
  SimulationRunState& state = g_simulation_run_state;
  state.frame_request.store(1);
  state.waiting_at_stop.store(1);
  state.ended_by_error.store(1);
  state.last_framed_line.store(99);
  state.layout_drawing.store(1);  // the view's flag, not the worker's
  // The start of a run clears the worker's own flags but is no full reset: the view may be drawing
  // at that moment, so its flag has to survive.
  begin_run_records();
  EXPECT_EQ(g_step_cut_state.load(), kStepCutRemoved);
  EXPECT_EQ(state.frame_request.load(), 0);
  EXPECT_EQ(state.waiting_at_stop.load(), 0);
  EXPECT_EQ(state.ended_by_error.load(), 0);
  EXPECT_EQ(state.last_framed_line.load(), 0);
  EXPECT_EQ(state.layout_drawing.load(), 1);
  reset_step_cut_state_after_tool_change();
  EXPECT_EQ(g_step_cut_state.load(), kStepCutIdle);
  reset_simulation_run_state();
}

TEST(SimulationRunStateReset, FrameSpacingNeverBelowOneNorPastTheRange) {
  SimulationRunState& state = g_simulation_run_state;
  state.steps_per_frame.store(5);
  state.blocks_per_frame.store(2);
  // One change applies to both spacings: 5 - 3 = 2 steps, while 2 - 3 = -1 blocks is held at 1.
  adjust_frame_spacing(-3);
  EXPECT_EQ(state.steps_per_frame.load(), 2);
  EXPECT_EQ(state.blocks_per_frame.load(), 1);
  adjust_frame_spacing(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(state.steps_per_frame.load(), 1);
  // Adding 5 here would pass the int32_t range, so the sum must stop at the largest value. The
  // blocks were held at 1 by the call before and become 1 + 5 = 6.
  state.steps_per_frame.store(std::numeric_limits<int32_t>::max() - 1);
  adjust_frame_spacing(5);
  EXPECT_EQ(state.steps_per_frame.load(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(state.blocks_per_frame.load(), 6);
  reset_simulation_run_state();
}

// The outputs reach their targets only when they are let go or closed.
TEST(SimulationOutputFiles, InterpreterResetLetsTheLogsGoCloseRestoresEverything) {
  SimulationOutputFiles& files = g_simulation_output_files;
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const char* names[] = {"alarm.txt", "interference.txt", "limitp.txt", "length.txt"};
  AtomicFileWriter* saves[] = {&files.alarm_log, &files.interference_log, &files.limit_file, &files.tool_length_report};
  for (int k = 0; k < 4; k++) {
    // With "old" in the target and "new" in the writer, reading the target tells whether that
    // writer has been completed.
    folder.write(names[k], "old");
    ASSERT_EQ(begin_atomic_write(*saves[k], folder / names[k]), 1);
    ASSERT_GE(std::fputs("new", saves[k]->file), 0);
  }
  files.alarm_log_written = 1;
  files.interference2_mode = 1;
  files.last_logged_line = 8;
  files.limit_file_kind = kLimitFileLimitsp;
  files.limit_line_count = 3;
  files.warning_file_name = "prog.warn";
  files.warning_count = 2;

  forget_run_log_streams();
  EXPECT_EQ(files.alarm_log.file, nullptr);
  EXPECT_EQ(files.interference_log.file, nullptr);
  EXPECT_EQ(TempFolder::read(folder / "alarm.txt"), "new");
  EXPECT_EQ(TempFolder::read(folder / "interference.txt"), "new");
  EXPECT_NE(files.limit_file.file, nullptr);  // the other files stay open
  EXPECT_EQ(TempFolder::read(folder / "limitp.txt"), "old");

  EXPECT_EQ(close_simulation_output_files(), 1);
  EXPECT_EQ(files.limit_file.file, nullptr);
  EXPECT_EQ(files.tool_length_report.file, nullptr);
  EXPECT_EQ(TempFolder::read(folder / "limitp.txt"), "new");
  EXPECT_EQ(TempFolder::read(folder / "length.txt"), "new");
  // Comparing the whole folder listing also proves that no temporary file of the atomic writers is
  // left.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"alarm.txt", "interference.txt", "length.txt", "limitp.txt"}));
  EXPECT_EQ(files.alarm_log_written, 0);
  EXPECT_EQ(files.interference2_mode, 0);
  EXPECT_EQ(files.last_logged_line, 0);
  EXPECT_EQ(files.limit_file_kind, kLimitFileNone);
  EXPECT_EQ(files.limit_line_count, 0);
  EXPECT_TRUE(files.warning_file_name.empty());
  EXPECT_EQ(files.warning_count, 0);
}

TEST(LoggedAlarmKinds, KindsAndStopKindClearSeparately) {
  g_logged_alarm_kinds.kinds[kLoggedTaper].store(1);
  g_logged_alarm_kinds.structure_pairs[14].store(1);
  g_logged_alarm_kinds.stop_kind.store(kStopKindPending);
  // Clearing the kinds must not lose a pending stop; that has its own call.
  clear_logged_alarm_kinds();
  EXPECT_EQ(g_logged_alarm_kinds.kinds[kLoggedTaper].load(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.structure_pairs[14].load(), 0);
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindPending);
  clear_alarm_stop_kind();
  EXPECT_EQ(g_logged_alarm_kinds.stop_kind.load(), kStopKindNone);
}
