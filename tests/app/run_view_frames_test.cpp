// The shell's frames of a run: the monitor's frame and the stop display
// repaint the view at once and, while a movie is recorded, read the view
// back for a movie frame, except while the main window is minimised. The
// view's window is a fake that counts (its context cannot be made current,
// so no frame is written and no GL is needed).
#include <gtest/gtest.h>

#include "app/run_control.h"
#include "app/run_view_frames.h"
#include "app/shell_view.h"
#include "host/display_settings.h"
#include "platform/temp_folder.h"
#include "view/movie_recorder.h"
#include "view/view_images.h"
#include "view/view_window_services.h"

namespace {

int g_repaints_now = 0;
int g_frame_reads = 0;

ViewWindowServices counting_view() {
  ViewWindowServices services{};
  services.repaint_now = [] { g_repaints_now++; };
  services.make_context_current = [] {
    g_frame_reads++;
    return 0;
  };
  return services;
}

const ViewWindowServices kCountingView = counting_view();

TEST(RunViewFrames, EachFrameRepaintsTheViewAndReadsAMovieFrameUnlessMinimised) {
  TempFolder folder;
  const VideoSettings video = g_video_settings;
  const ViewCaptureBuffer capture = g_view_capture_buffer;
  const int32_t minimised = main_window_minimised();
  g_video_settings = VideoSettings();
  g_video_settings.folder = folder.path();
  g_video_settings.frame_timing[kMovieTimingEveryRepaint] = 1;
  g_video_settings.recording_timing = 1;
  set_view_capture_size(64, 48);
  install_view_window_services(&kCountingView);
  g_repaints_now = g_frame_reads = 0;
  ASSERT_EQ(open_movie_file(), 1);

  set_main_window_minimised(0);
  show_run_view_frame();
  show_stop_display();
  EXPECT_EQ(g_repaints_now, 2);
  EXPECT_EQ(g_frame_reads, 2);
  set_main_window_minimised(1);
  show_run_view_frame();
  EXPECT_EQ(g_repaints_now, 3);
  EXPECT_EQ(g_frame_reads, 2) << "no frame while minimised";

  close_movie_file();
  release_stop_display();
  install_view_window_services(nullptr);
  set_main_window_minimised(minimised);
  g_video_settings = video;
  g_view_capture_buffer = capture;
}

}  // namespace
