// Movie recording read back by Debian's ffprobe and ffmpeg: the codec by the
// view's size, the frame rate by the timing flags, one key frame per frame
// written, the frames that the tool, axis and block flags let through, the
// floating panels around each frame, the file's name and folder, and a view
// resized while recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/display_settings.h"
#include "host/movie_services.h"
#include "host/run_stop_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "movie_test_support.h"
#include "nc/nc_run_status.h"
#include "view/movie_recorder.h"

namespace {

// Records short movies with open_movie_file(), write_movie_frame() and close_movie_file(), then
// has outside tools read the file to see what was stored. The fixture copies the shared settings,
// capture buffer and current pot on construction, SetUp() puts a known state in their place, and
// TearDown() writes the copies back. A test sets the timing flags and the capture size before it
// opens the movie, because both shape the file, and closes the movie before probing it.
class MovieRecorderTest : public ::testing::Test {
 protected:
  VideoSettings video = g_video_settings;
  FileNames names = g_file_names;
  ViewCaptureBuffer capture = g_view_capture_buffer;
  int32_t pot = g_tool_table.current_pot.load();
  double tip[3] = {}, axis[3] = {};
  TempFolder folder;

  void SetUp() override {
    if (movie_gl_context() == nullptr) GTEST_SKIP() << "no offscreen OpenGL context";
    get_tool_pose(tip, axis);
    g_video_settings = VideoSettings();
    g_video_settings.folder = folder.path();
    // An empty program name gives ZELMOR.AVI even with naming after the program on, so
    // movie_path() holds for the tests that set no name.
    g_file_names.nc_program.clear();
    g_step_cut_state = kStepCutRemoved;
    g_nc_run_status.nc_error = 0;
    g_nc_run_status.block_counter = 1;
    paint_test_picture();
  }
  void TearDown() override {
    close_movie_file();
    g_show_floating_panels = nullptr;
    g_video_settings = video;
    g_file_names = names;
    g_view_capture_buffer = capture;
    g_tool_table.current_pot = pot;
    set_tool_pose(tip, axis);
    g_nc_run_status.block_counter = 0;
    g_step_cut_state = kStepCutIdle;
  }

  void set_flags(int tool, int tool_axis, int block, int every) {
    int32_t* f = g_video_settings.frame_timing;
    f[kMovieTimingTool] = tool;
    f[kMovieTimingToolAxis] = tool_axis;
    f[kMovieTimingBlock] = block;
    f[kMovieTimingEveryRepaint] = every;
    // The sum is 0 only when all the flags are off, the case in which open_run_movie() makes no
    // file.
    g_video_settings.recording_timing = tool + tool_axis + block + every;
  }
  std::string movie_path() const { return folder / "ZELMOR.AVI"; }
};

struct FormatCase {
  const char* what;
  int32_t width, height;
  int tool, tool_axis, every;
  const char* codec;
  const char* rate;
};

// The 400 by 300 view has both sides divisible by 4 and comes out as msvideo1; 401 by 301 does not
// and is stored raw. The rate is 5/1 when each repaint is taken and 1/1 for the tool and tool axis
// flags.
TEST_F(MovieRecorderTest, TheViewSizeChoosesTheCodecAndTheFlagsTheRateAndEveryFrameIsAKeyFrame) {
  const FormatCase cases[] = {
      {"every repaint, sides of 4", 400, 300, 0, 0, 1, "msvideo1", "5/1"},
      {"every repaint, odd sides", 401, 301, 0, 0, 1, "rawvideo", "5/1"},
      {"tool changes only", 400, 300, 1, 0, 0, "msvideo1", "1/1"},
      {"tool axis changes only", 400, 300, 0, 1, 0, "msvideo1", "1/1"},
  };
  const double axes[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    set_flags(c.tool, c.tool_axis, 0, c.every);
    set_view_capture_size(c.width, c.height);
    ASSERT_EQ(open_movie_file(), 1);
    for (int frame = 0; frame < 3; frame++) {
      // The pot runs 10, 11, 12 and the axis turns with it, so one loop satisfies whichever flag
      // the case sets and three frames are due each time.
      g_tool_table.current_pot = 10 + frame;
      set_tool_pose(tip, axes[frame]);
      EXPECT_EQ(write_movie_frame(), 1);
    }
    close_movie_file();
    // Not const, since operator[] adds an empty string for a missing field; an unreadable file
    // then fails the comparisons instead of throwing.
    auto stream = probe_video_stream(movie_path());
    EXPECT_EQ(stream["codec_type"], "video");
    EXPECT_EQ(stream["codec_name"], c.codec);
    EXPECT_EQ(stream["width"], std::to_string(c.width));
    EXPECT_EQ(stream["height"], std::to_string(c.height));
    EXPECT_EQ(stream["r_frame_rate"], c.rate);
    EXPECT_EQ(stream["nb_read_packets"], "3");
    const std::vector<std::string> flags = probe_packet_flags(movie_path());
    EXPECT_EQ(flags.size(), 3u);
    for (const std::string& f : flags) EXPECT_EQ(f[0], 'K') << "a packet that is not a key frame: " << f;
  }
}

// The picture differs from left to right and from top to bottom, and its two colours swap red and
// blue, so a mirrored, upside-down or channel-swapped frame fails at one of the three points. Side
// 400 gives the compressed format, 401 the raw one.
TEST_F(MovieRecorderTest, FramesShowTheViewUprightInItsColours) {
  set_flags(0, 0, 0, 1);
  for (int32_t side : {400, 401}) {
    SCOPED_TRACE(side);
    set_view_capture_size(side, 300);
    ASSERT_EQ(open_movie_file(), 1);
    ASSERT_EQ(write_movie_frame(), 1);
    close_movie_file();
    const std::vector<uint8_t> rgb = decode_frame_rgb(movie_path(), 0);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(side) * 300 * 3);
    // MS Video 1 keeps five bits a channel; the raw frames are exact.
    const int tolerance = side == 400 ? 8 : 0;
    const auto pixel = [&](int x, int y) { return rgb.data() + (static_cast<size_t>(y) * side + x) * 3; };
    // Decoded rows run from the top: y 20 is OpenGL row 300 - 1 - 20 = 279, above the scissor edge
    // at 152, and y 280 is row 19, below it.
    EXPECT_TRUE(near_colour(pixel(20, 20), kUpperRgb, tolerance)) << "the upper left part";
    EXPECT_TRUE(near_colour(pixel(20, 280), kLowerRgb, tolerance)) << "the bottom rows";
    EXPECT_TRUE(near_colour(pixel(380, 20), kLowerRgb, tolerance)) << "the upper right part";
  }
}

// Seven requests give four frames: block 7, block 8, the alarm and the NC error.
TEST_F(MovieRecorderTest, TheBlockFlagTakesOneFrameABlockAndAnAlarmTakesTheNextRepaint) {
  set_flags(0, 0, 1, 0);
  set_view_capture_size(400, 300);
  ASSERT_EQ(open_movie_file(), 1);
  g_nc_run_status.block_counter = 7;
  EXPECT_EQ(write_movie_frame(), 1) << "the first repaint after the open";
  EXPECT_EQ(write_movie_frame(), 0) << "a frame request inside the same long block";
  g_tool_table.current_pot = 99;
  EXPECT_EQ(write_movie_frame(), 0) << "a tool change is not flagged";
  g_nc_run_status.block_counter = 8;
  EXPECT_EQ(write_movie_frame(), 1) << "the next block";
  g_step_cut_state = kStepCutAlarm;
  EXPECT_EQ(write_movie_frame(), 1) << "after an alarm stop";
  // Block 8 already has its frame, so with the alarm gone nothing asks for another.
  g_step_cut_state = kStepCutRemoved;
  EXPECT_EQ(write_movie_frame(), 0);
  g_nc_run_status.nc_error = kNcErrorNoStartCode;
  EXPECT_EQ(write_movie_frame(), 1) << "after an NC error";
  // TearDown() does not touch nc_error, so it is cleared here.
  g_nc_run_status.nc_error = 0;
  close_movie_file();
  EXPECT_EQ(probe_video_stream(movie_path())["nb_read_packets"], "4");
}

TEST_F(MovieRecorderTest, WithoutATimingFlagOrADisplayARunRecordsNothing) {
  install_movie_recorder();
  set_view_capture_size(400, 300);
  set_flags(0, 0, 0, 0);
  open_run_movie();
  EXPECT_FALSE(std::filesystem::exists(movie_path())) << "no flag";
  set_flags(0, 0, 0, 1);
  g_run_stop_flags.display_off = 1;
  open_run_movie();
  g_run_stop_flags.display_off = 0;
  EXPECT_FALSE(std::filesystem::exists(movie_path())) << "no display";
  EXPECT_EQ(write_movie_frame(), 0);
  open_run_movie();
  EXPECT_TRUE(std::filesystem::exists(movie_path()));
  close_run_movie();
  install_movie_services(nullptr);
}

std::string g_panel_calls;

TEST_F(MovieRecorderTest, TheFloatingPanelsAreHiddenForEachFrameUnlessLapDialogIsYes) {
  g_show_floating_panels = [](int show) { g_panel_calls += show ? "shown " : "hidden "; };
  set_flags(0, 0, 0, 1);
  set_view_capture_size(400, 300);
  ASSERT_EQ(open_movie_file(), 1);
  g_panel_calls.clear();
  EXPECT_EQ(write_movie_frame(), 1);
  EXPECT_EQ(g_panel_calls, "hidden shown ");
  // Changed while the movie is open: the setting is looked at for each frame, not just at the
  // open.
  g_video_settings.keep_dialog = 1;
  g_panel_calls.clear();
  EXPECT_EQ(write_movie_frame(), 1);
  EXPECT_EQ(g_panel_calls, "") << "LAP DIALOG YES keeps them";
}

struct NameCase {
  const char* nc_program;
  int32_t name_mode;
  const char* file;
};

TEST_F(MovieRecorderTest, TheMovieIsNamedAfterTheNcProgramInTheMovieOrNcFolder) {
  // The name is cut at its first dot, so a.b.nc gives a.AVI, and a name without a dot is used
  // whole.
  const NameCase cases[] = {{"/nc/part1.nc", 1, "part1.AVI"},
                            {"/nc/part1", 1, "part1.AVI"},
                            {"/nc/a.b.nc", 1, "a.AVI"},
                            {"/nc/part1.nc", 0, "ZELMOR.AVI"},
                            {"", 1, "ZELMOR.AVI"}};
  set_flags(0, 0, 0, 1);
  set_view_capture_size(400, 300);
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.nc_program);
    g_file_names.nc_program = c.nc_program;
    g_video_settings.name_after_nc = c.name_mode;
    ASSERT_EQ(open_movie_file(), 1);
    close_movie_file();
    EXPECT_TRUE(std::filesystem::exists(folder / c.file));
    // Two file names occur twice in the cases; a file left behind would let the later case pass
    // without a new movie.
    std::filesystem::remove(folder / c.file);
  }
  // An empty movie folder means the NC folder; an old movie there is replaced.
  g_video_settings.folder.clear();
  g_file_names.nc_folder = folder.path() + "/";
  // The program's own path is under /nc/, yet the movie must land in nc_folder.
  g_file_names.nc_program = "/nc/part1.nc";
  g_video_settings.name_after_nc = 1;
  const std::string old = folder / "part1.AVI";
  folder.write("part1.AVI", "not a movie");
  ASSERT_EQ(open_movie_file(), 1);
  ASSERT_EQ(write_movie_frame(), 1);
  close_movie_file();
  EXPECT_EQ(probe_video_stream(old)["nb_read_packets"], "1");
  g_video_settings.folder = folder / "absent/deeper";
  EXPECT_EQ(open_movie_file(), -1) << "a folder that does not exist";
  EXPECT_EQ(write_movie_frame(), 0);
}

TEST_F(MovieRecorderTest, AResizeWhileRecordingKeepsTheOpenedFrameSize) {
  set_flags(0, 0, 0, 1);
  set_view_capture_size(400, 300);
  ASSERT_EQ(open_movie_file(), 1);
  ASSERT_EQ(write_movie_frame(), 1);
  set_view_capture_size(480, 360);
  EXPECT_EQ(write_movie_frame(), 1) << "larger";
  set_view_capture_size(101, 50);
  EXPECT_EQ(write_movie_frame(), 1) << "smaller";
  close_movie_file();
  auto stream = probe_video_stream(movie_path());
  EXPECT_EQ(stream["width"], "400");
  EXPECT_EQ(stream["height"], "300");
  EXPECT_EQ(stream["nb_read_packets"], "3");
  const std::vector<uint8_t> rgb = decode_frame_rgb(movie_path(), 2);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(400) * 300 * 3);
  const uint8_t black[3] = {0, 0, 0};
  const auto pixel = [&](int x, int y) { return rgb.data() + (static_cast<size_t>(y) * 400 + x) * 3; };
  // The third frame was taken at 101 by 50, which fills columns 0 to 100 and, counted from the
  // top, rows 250 to 299 of the 300. Point (50, 280) lies inside; (50, 20) is above it and (300,
  // 280) to its right.
  EXPECT_TRUE(near_colour(pixel(50, 280), kLowerRgb, 8)) << "the smaller view's rows at the bottom left";
  EXPECT_TRUE(near_colour(pixel(50, 20), black, 8)) << "the rest black";
  EXPECT_TRUE(near_colour(pixel(300, 280), black, 8));
}

}  // namespace
