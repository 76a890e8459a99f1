// The tool path display replayed through the interpreter: vertex counts of
// straight, rotary and arc moves in both lists worked out by hand, the end
// at an NC error, and the chord list's ends against the interpreter's own
// moves for the NC programs kept in tests/.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "nc/program_fixture.h"
#include "gl_fixture.h"
#include "view/render_scene.h"
#include "view/tool_path_display.h"
#include "view/view_state.h"
#include "work_model/automatic_pitch.h"

namespace {

// Programs are written to a file and replayed by draw_tool_path while g_tool_path_recorder points
// at a vector, so the path checks read strips of vertices instead of a picture. The replay takes
// its input from globals (file names, pitch, scale divisor, display switches), which is why a test
// sets these, and reads a machine definition if it needs rotary axes, before it calls path().
// Set-up and tear-down reset the view, pitch and display state so that step counts don't depend on
// the test before. The run-mode test goes through the installed list builders instead and needs a
// GL context.
class ToolPathTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    saved_view_ = g_view_state;
    g_view_state.scale_divisor = 1.0;
    g_pitch_settings = PitchSettings{};
    // The step counts below rest on this pitch: a length of 62.83 gives 63 steps.
    g_pitch_settings.move_pitch = 1.0;
    g_tool_path_display_state = ToolPathDisplayState{};
  }
  void TearDown() override {
    g_view_state = saved_view_;
    g_pitch_settings = PitchSettings{};
    g_tool_path_display_state = ToolPathDisplayState{};
    g_file_names.machine_definition.clear();
    ProgramTest::TearDown();
  }

  // The strips of `variant` for `program`.
  std::vector<ToolPathStrip> path(const std::string& program, int32_t variant) {
    g_file_names.nc_program = write("path.nc", program);
    std::vector<ToolPathStrip> strips;
    // The recorder holds the address of a local vector, so it must be null again before the
    // return, or a later draw would write through a dead pointer.
    g_tool_path_recorder = &strips;
    draw_tool_path(variant);
    g_tool_path_recorder = nullptr;
    return strips;
  }

  // Points are x, y, z triples, and n vertices make n - 1 steps: 6 values are 2 vertices and 1
  // step.
  static int32_t steps(const ToolPathStrip& s) { return static_cast<int32_t>(s.points.size() / 3) - 1; }

  ViewState saved_view_;
};

TEST_F(ToolPathTest, AStraightMoveIsOneSegmentInBothLists) {
  for (int32_t variant : {kToolPathInterpolated, kToolPathChord}) {
    std::vector<ToolPathStrip> strips = path("G01 X100. F100.\nM30\n", variant);
    ASSERT_EQ(strips.size(), 1u) << variant;
    EXPECT_EQ(steps(strips[0]), 1);
    EXPECT_EQ(strips[0].points[3], 100.0);
    EXPECT_EQ(strips[0].rapid, 0);
  }
}

TEST_F(ToolPathTest, NinetyDegreesOfAAtRadiusFiftyTakeSeventyNineSteps) {
  g_file_names.machine_definition = write("table.mtl", "ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\n");
  ASSERT_EQ(read_machine_definition(1), 1);
  // The rapid leaves the tip 50 mm from the A axis; L = 50 × pi / 2 = 78.54.
  const std::string program = "G00 X0 Y0 Z50.\nG01 A90. F100.\nM30\n";
  std::vector<ToolPathStrip> interpolated = path(program, kToolPathInterpolated);
  ASSERT_EQ(interpolated.size(), 2u);
  EXPECT_EQ(interpolated[0].rapid, 1);
  EXPECT_EQ(steps(interpolated[1]), 79);
  std::vector<ToolPathStrip> chord = path(program, kToolPathChord);
  ASSERT_EQ(chord.size(), 2u);
  // The chord list keeps only the two ends of the rotary move.
  EXPECT_EQ(steps(chord[1]), 1);
}

TEST_F(ToolPathTest, AFullCircleOfRadiusTenTakesSixtyThreeStepsOnTheRadius) {
  // The first move puts the tool at (10, 0) and I-10 puts the centre at the origin, so hypot gives
  // the radius directly. The end equals the start, which makes a full circle of length 62.83. Arcs
  // are stepped in the chord list too.
  const std::string program = "G01 X10. Y0 F100.\nG02 X10. Y0 I-10. J0\nM30\n";
  for (int32_t variant : {kToolPathInterpolated, kToolPathChord}) {
    std::vector<ToolPathStrip> strips = path(program, variant);
    ASSERT_EQ(strips.size(), 2u) << variant;
    const ToolPathStrip& circle = strips[1];
    EXPECT_EQ(steps(circle), 63) << variant;
    for (size_t k = 0; k + 2 < circle.points.size(); k += 3)
      EXPECT_NEAR(std::hypot(circle.points[k], circle.points[k + 1]), 10.0, 1e-9) << variant << " vertex " << k / 3;
  }
}

TEST_F(ToolPathTest, AnNcErrorAtLineFiftyEndsThePathThere) {
  // The arc starts at X49 with its centre at X54: radius 5 at the start, 5.01 at the end, ten
  // times this tolerance off.
  g_controller_settings.radius_tolerance = 0.001f;
  std::string program;
  for (int line = 1; line <= 49; line++) program += "G01 X" + std::to_string(line) + ". F100.\n";
  program += "G02 X59.01 Y0 I5.\nG01 X100.\nM30\n";  // line 50: the radii differ by 0.01
  std::vector<ToolPathStrip> strips = path(program, kToolPathChord);
  // One strip for each G01 before the error; neither the arc nor the move to X100 adds one.
  ASSERT_EQ(strips.size(), 49u);
  EXPECT_EQ(strips.back().points[3], 49.0);
  EXPECT_EQ(g_tool_path_display_state.stopped, 1);
}

TEST_F(ToolPathTest, RapidsAreLeftOutAfterAShiftSwitch) {
  EXPECT_EQ(switch_tool_path_display(kToolPathChord, 1), 1);
  EXPECT_EQ(g_display_switches.tool_path_without_rotary, 1);
  EXPECT_EQ(g_scene_dirty_flags.lists[32].load(), 1) << "switching on requests the rebuild";
  // The switch was made for the chord list, yet the interpolated list obeys it as well.
  std::vector<ToolPathStrip> strips = path("G00 X10.\nG01 Y10. F100.\nM30\n", kToolPathInterpolated);
  ASSERT_EQ(strips.size(), 1u) << "the rapid is left out in every list built later";
  EXPECT_EQ(switch_tool_path_display(kToolPathChord, 0), 1);
  EXPECT_EQ(g_display_switches.tool_path_without_rotary, 0);
  forget_tool_paths();
  EXPECT_EQ(g_scene_dirty_flags.lists[32].load(), 0);
}

TEST_F(ToolPathTest, NoReplayDuringARun) {
  REQUIRE_GL_CONTEXT();
  install_tool_path_list_builders();
  g_file_names.nc_program = write("path.nc", "G01 X100. F100.\nM30\n");
  mark_scene_display_list(31);
  g_simulation_run_state.run_mode = kRunModeRealCut;
  g_scene_list_builders[31]();
  // During a run the builder returns with the flag still set, so the same call succeeds once the
  // mode is idle.
  EXPECT_EQ(g_scene_dirty_flags.lists[31].load(), 1) << "the request waits for the run's end";
  g_simulation_run_state.run_mode = kRunModeIdle;
  g_scene_list_builders[31]();
  EXPECT_EQ(g_scene_dirty_flags.lists[31].load(), 0);
  EXPECT_NE(g_tool_path_display_state.nc_file_time, 0);
  // The builder table is global; clearing both entries keeps them from later tests.
  g_scene_list_builders[31] = g_scene_list_builders[32] = nullptr;
}

std::string read_text_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ToolPathTest, TheChordListEndsWhereTheInterpretersMovesEnd) {
  for (const char* name : {"lines_arcs.nc", "cycles.nc", "compensation.nc", "transforms.nc", "helix_g10.nc"}) {
    const std::string program = read_text_file(std::string("../fuzz/corpus/nc_program/") + name);
    ASSERT_FALSE(program.empty()) << name;
    std::vector<RecordedMove> moves = run(program);
    // The moves are already held in a local vector, so records and programs can be dropped and the
    // replay starts afresh.
    reset_records();
    forget_programs();
    std::vector<ToolPathStrip> strips = path(program, kToolPathChord);
    // Every drawn strip ends at the machine end of a move of the interpreter, in order.
    size_t next = 0;
    // The search index carries on from strip to strip, which enforces the order while moves
    // without a strip are passed over: matches at moves 0 and 2 leave it at 1, then 3.
    for (const ToolPathStrip& s : strips) {
      const double* end = &s.points[s.points.size() - 3];
      bool found = false;
      for (; next < moves.size() && !found; next++)
        found = std::fabs(moves[next].machine(0) - end[0]) < 1e-9 && std::fabs(moves[next].machine(1) - end[1]) < 1e-9 &&
                std::fabs(moves[next].machine(2) - end[2]) < 1e-9;
      EXPECT_TRUE(found) << name << ": strip ending at " << end[0] << " " << end[1] << " " << end[2];
    }
    // Without this, an empty path would pass, as the loop above would check nothing.
    EXPECT_GT(strips.size(), 2u) << name;
    reset_records();
  }
}

}  // namespace
