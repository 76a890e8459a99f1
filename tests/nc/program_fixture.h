// The fixture of the program-driven interpreter tests: NC programs written
// to a unique temporary folder and run through the consumer protocol of the
// interpreter (reset, memory load, main source, next_nc_motion until the end
// or an NC error, finish_block_position after every call, NC error 3 when
// the start code never came, close), with every move recorded. Owned by the
// test that uses it.
#pragma once

#include <string>
#include <vector>

#include "interpreter_fixture.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_canned_cycle.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_motion_sequencer.h"
#include "nc/nc_program_source.h"
#include "nc/nc_stop_test.h"
#include "nc/nc_text_replacement.h"
#include "platform/temp_folder.h"

// The hooks of a program run whose canned cycles make their moves.
inline const NcInterpreterHooks kCycleHooks = [] {
  NcInterpreterHooks hooks{};
  hooks.expand_drilling_cycle = expand_drilling_cycle;
  return hooks;
}();

// One move as the consumer saw it.
struct RecordedMove {
  int32_t type = 0;
  double start[kAxisCount] = {};     // finished start (program coordinates)
  double end[kAxisCount] = {};       // finished end
  double program_end[kAxisCount] = {};  // `NcMove` end
  double origin[kAxisCount] = {};
  double feed = 0.0;
  double centre[3] = {};             // finished arc centre
  double sweep = 0.0;
  double arc_length = 0.0;
  double start_radius = 0.0;
  double end_radius = 0.0;
  int32_t reference_state = 0;
  int32_t block_counter = 0;
  std::string line;
  // The machine position of the finished end (origin added).
  double machine(int axis) const { return end[axis] + origin[axis]; }
};

class ProgramTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    ASSERT_TRUE(folder.ok());
    forget_programs();
  }

  void TearDown() override {
    forget_programs();
    InterpreterTest::TearDown();
  }

  static void forget_programs() {
    close_nc_program_source();
    free_nc_text_replacements();
    free_nc_memory_programs();
    g_file_names.nc_program.clear();
  }

  std::string write(const std::string& name, const std::string& text) { return folder.write(name, text); }

  // Runs `program` (written as "main.nc") through the consumer protocol and
  // returns the moves: the valid ones and every arc. With `stop_test` the run asks for a stop before
  // every block it reads ahead, as the worker does, and counts the stops.
  std::vector<RecordedMove> run(const std::string& program, bool stop_test = false) {
    g_file_names.nc_program = write("main.nc", program);
    std::vector<RecordedMove> moves;
    if (g_controller_settings.memory_run) load_nc_program_text();
    reset_interpreter_state();
    if (open_nc_main_source() != 1) return moves;
    for (int calls = 0; calls < 10000; calls++) {
      if (stop_test) ask_for_stop();
      next_nc_motion();
      finish_block_position();
      if (g_nc_run_status.nc_error.load() > 0) break;
      int32_t type = g_nc_move.motion_type;
      bool arc = (type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc) && g_nc_move.sweep > 0.0;
      if (g_nc_move.move_valid || arc) moves.push_back(record());
      double position[kAxisCount];
      for (int axis = 0; axis < kAxisCount; axis++) position[axis] = g_nc_move.end[axis];
      set_program_position(position);
      if (g_nc_run_status.end_state.load() == kNcFinished) break;
    }
    if (!g_nc_run_status.start_seen.load() && g_nc_run_status.nc_error.load() == 0) {
      set_nc_error(kNcErrorNoStartCode);
    }
    close_nc_program_source();
    return moves;
  }

  // The worker's stop protocol before a call: with a stop mode set and no
  // queue being served, read the next line ahead, hold it and test it.
  void ask_for_stop() {
    if (g_simulation_run_state.block_held.load()) return;
    bool pending = g_run_stop_flags.stop_request.load() != 0;
    bool by_mode = g_controller_settings.stop_mode != 0 && no_queue_in_service() && g_nc_move_queues.cycle_count == 0 &&
                   g_nc_move_queues.tool_change_count == 0 && g_nc_modal_state.return_state == 0;
    if (!pending && !by_mode) return;
    if (g_nc_move_queues.tool_change_count > 0) {
      next_tool_change_move();
      return;
    }
    if (read_nc_line() != 1) return;
    g_simulation_run_state.block_held = 1;
    if (is_program_stop_block(g_nc_run_status.line)) stops.push_back(g_nc_run_status.line);
  }

  static RecordedMove record() {
    RecordedMove move;
    move.type = g_nc_move.motion_type;
    for (int axis = 0; axis < kAxisCount; axis++) {
      move.start[axis] = g_nc_move_finished.start[axis];
      move.end[axis] = g_nc_move_finished.end[axis];
      move.program_end[axis] = g_nc_move.end[axis];
      move.origin[axis] = g_program_origin.axes[axis];
    }
    move.feed = g_nc_move.feed;
    for (int k = 0; k < 3; k++) move.centre[k] = g_nc_move_finished.arc_centre[k];
    move.sweep = g_nc_move.sweep;
    move.arc_length = g_nc_move.arc_length;
    move.start_radius = g_nc_move.start_radius;
    move.end_radius = g_nc_move.end_radius;
    move.reference_state = 0;
    move.block_counter = g_nc_run_status.block_counter.load();
    move.line = g_nc_run_status.line;
    return move;
  }

  TempFolder folder;
  std::vector<std::string> stops;
};

// Expects the finished end of `move` to be (x, y, z).
#define EXPECT_END(move, x, y, z)        \
  do {                                   \
    EXPECT_DOUBLE_EQ((move).end[0], (x)); \
    EXPECT_DOUBLE_EQ((move).end[1], (y)); \
    EXPECT_DOUBLE_EQ((move).end[2], (z)); \
  } while (0)
