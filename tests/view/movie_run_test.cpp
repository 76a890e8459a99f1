// Whole runs that record a movie: the run start opens it, the monitor's
// frames (three step frames a block in a real cut, one a step) and the end
// write it,
// the end closes it; read back by Debian's ffprobe. The step processing is
// a fake that paces three frames a move; the monitor is ticked on the test's
// thread, which holds the GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/display_settings.h"
#include "host/movie_services.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "movie_test_support.h"
#include "simulation/run_monitor.h"
#include "simulation/run_monitor_handshake.h"
#include "simulation/simulation_worker_pacing.h"
#include "simulation/step_processing_fixture.h"
#include "view/movie_recorder.h"

namespace {

int g_run_frames = 0;
// The frame at which the fake step processing minimises the window; 0 never.
int g_minimise_at_frame = 0;
// The frame whose drawing presses ESC; 0 never. The press comes while the
// worker still waits for that frame, so it never asks for another one (an
// ESC after the tick would race the worker's next frame).
int g_abort_at_frame = 0;

void show_frame_and_record() {
  g_run_frames++;
  paint_test_picture();
  (void)write_movie_frame();
  if (g_abort_at_frame > 0 && g_run_frames == g_abort_at_frame) request_run_abort();
}

const RunShellServices kMovieShell = {nullptr, nullptr, nullptr, nullptr, show_frame_and_record,
                                      nullptr, nullptr, nullptr, nullptr, show_frame_and_record};

int three_frame_steps() {
  if (!g_nc_move.move_valid) return kMoveStepsNextBlock;
  for (int32_t k = 1; k <= 3; k++) {
    if (g_minimise_at_frame > 0 && g_run_frames >= g_minimise_at_frame) g_run_stop_flags.display_off = 1;
    if (pace_step_frame(k, 3) < 0) return kMoveStepsEndRun;
  }
  g_step_cut_state = kStepCutRemoved;
  set_program_position(g_nc_move_finished.end);
  return kMoveStepsNextBlock;
}

class MovieRunTest : public StepProcessingTest {
 protected:
  VideoSettings video = g_video_settings;
  ViewCaptureBuffer capture = g_view_capture_buffer;

  void SetUp() override {
    StepProcessingTest::SetUp();
    if (movie_gl_context() == nullptr) GTEST_SKIP() << "no offscreen OpenGL context";
    g_pitch_settings.move_pitch = 1.0;
    reset_simulation_run_state();
    g_simulation_run_state.steps_per_frame = 1;
    reset_run_watch_flags();
    g_run_stop_flags.display_off = 0;
    g_run_frames = 0;
    g_minimise_at_frame = 0;
    g_abort_at_frame = 0;
    g_video_settings = VideoSettings();
    g_video_settings.folder = folder.path();
    set_view_capture_size(400, 300);
    install_run_shell_services(&kMovieShell);
    install_move_steps_processor(&three_frame_steps);
    install_movie_recorder();
  }
  void TearDown() override {
    if (run_is_active()) {
      request_run_abort();
      drive();
    }
    close_movie_file();
    install_movie_services(nullptr);
    install_run_shell_services(nullptr);
    install_move_steps_processor(nullptr);
    g_video_settings = video;
    g_view_capture_buffer = capture;
    g_run_stop_flags.display_off = 1;
    StepProcessingTest::TearDown();
  }

  void set_flags(int tool, int block, int every) {
    int32_t* f = g_video_settings.frame_timing;
    f[kMovieTimingTool] = tool;
    f[kMovieTimingBlock] = block;
    f[kMovieTimingEveryRepaint] = every;
    g_video_settings.recording_timing = tool + block + every;
  }
  // Ticks the monitor until the run has ended.
  bool drive() {
    for (int ticks = 0; ticks < 100000; ticks++) {
      wait_for_run_monitor_signal(2000);
      const int result = run_monitor_tick();
      if (result != kRunMonitorRunning) return result == kRunMonitorEnded;
    }
    return false;
  }
  // Three feed blocks in a real cut; ESC at frame `abort_at` (0: never).
  bool run(int abort_at = 0) {
    g_abort_at_frame = abort_at;
    g_file_names.nc_program = write("main.nc", "%\nG01 X1 F100\nX2\nX3\nM30\n%\n");
    return start_cutting_run(kRunModeRealCut) == 1 && drive() && !run_is_active();
  }
  std::string movie_path() const { return folder.path() + "/ZELMOR.AVI"; }
};

TEST_F(MovieRunTest, EveryRepaintGivesAFrameForEachFrameOfTheRunAndItsEnd) {
  set_flags(0, 0, 1);
  ASSERT_TRUE(run());
  EXPECT_EQ(g_run_frames, 3 * 3 + 1) << "three step frames in each of three blocks, and the end";
  EXPECT_EQ(g_movie_recorder.movie, nullptr) << "closed at the end";
  EXPECT_EQ(g_run_watch_flags.movie_recording.load(), 0);
  auto stream = probe_video_stream(movie_path());
  EXPECT_EQ(stream["codec_name"], "msvideo1");
  EXPECT_EQ(stream["r_frame_rate"], "5/1");
  EXPECT_EQ(stream["nb_read_packets"], std::to_string(g_run_frames));
}

TEST_F(MovieRunTest, TheBlockFlagGivesOneFrameABlock) {
  set_flags(0, 1, 0);
  ASSERT_TRUE(run());
  EXPECT_EQ(g_run_frames, 10);
  // The first frame of each feed block, and the end's at the M30 block.
  EXPECT_EQ(probe_video_stream(movie_path())["nb_read_packets"], "4");
}

TEST_F(MovieRunTest, WithoutATimingFlagARunMakesNoFile) {
  set_flags(0, 0, 0);
  ASSERT_TRUE(run());
  EXPECT_EQ(g_run_frames, 10);
  EXPECT_FALSE(std::filesystem::exists(movie_path()));
}

TEST_F(MovieRunTest, AnAbortedRunEndsItsMovieWithTheFrameOfTheAbort) {
  set_flags(0, 0, 1);
  ASSERT_TRUE(run(5));
  EXPECT_EQ(g_run_monitor_state.last_run_aborted, 1);
  EXPECT_EQ(g_run_frames, 6) << "five frames, then the view restored after the abort";
  EXPECT_EQ(g_movie_recorder.movie, nullptr);
  EXPECT_EQ(probe_video_stream(movie_path())["nb_read_packets"], "6");
}

// The movie is finished at the end even when the window was minimised
// during the run (the run then has no display at its end).
TEST_F(MovieRunTest, AMovieIsFinishedWhenTheDisplayWentOffDuringTheRun) {
  set_flags(0, 0, 1);
  g_minimise_at_frame = 4;
  ASSERT_TRUE(run());
  EXPECT_EQ(g_run_frames, 4);
  EXPECT_EQ(g_movie_recorder.movie, nullptr);
  EXPECT_EQ(probe_video_stream(movie_path())["nb_read_packets"], "4");
}

}  // namespace
