// Movie recording of the 3D view (see movie_recorder.h). This file owns
// `g_movie_recorder`.
#include "view/movie_recorder.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "host/display_settings.h"
#include "host/movie_services.h"
#include "host/run_watch_flags.h"
#include "host/simulation_run_state.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/nc_run_status.h"
#include "platform/avi_movie.h"
#include "view/movie_file_name.h"
#include "view/view_images.h"
#include "view/view_window_services.h"

// Turns repaints of the view into movie frames through one shared recorder. Opening fixes the
// frame size, the stride and the rate; each later write compares tool, tool axis and block with
// the remembered values before it reads any pixels. A non-null `movie` means that recording is on,
// and `g_run_watch_flags.movie_recording` is set and cleared along with it. Opening closes an
// earlier movie first, so two are never open here.
MovieRecorder g_movie_recorder;

namespace {

// Makes the watched values look changed to the next frame_due. With all four timing flags 0 still
// no frame is due.
void reset_sentinels() {
  MovieRecorder& r = g_movie_recorder;
  r.last_tool = kMovieNoLastValue;
  r.last_block = kMovieNoLastValue;
  for (double& c : r.last_tool_axis) c = kMovieNoLastValue;
}

// Remembers the values the timing flags watch; true when a flagged one
// changed or every repaint is flagged.
bool frame_due() {
  MovieRecorder& r = g_movie_recorder;
  const int32_t* flags = g_video_settings.frame_timing;
  bool due = false;
  const int32_t tool = g_tool_table.current_pot.load();
  // A change is stored even when its flag is 0, and no test returns early: a tool change and a new
  // block at the same repaint give one frame, not two.
  if (tool != r.last_tool) {
    r.last_tool = tool;
    due = due || flags[kMovieTimingTool] != 0;
  }
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  // The comparison is exact, so the smallest change of one component counts as a turn.
  if (axis[0] != r.last_tool_axis[0] || axis[1] != r.last_tool_axis[1] || axis[2] != r.last_tool_axis[2]) {
    std::copy(axis, axis + 3, r.last_tool_axis);
    due = due || flags[kMovieTimingToolAxis] != 0;
  }
  const int32_t block = g_nc_run_status.block_counter.load();
  if (block != r.last_block) {
    r.last_block = block;
    due = due || flags[kMovieTimingBlock] != 0;
  }
  return due || flags[kMovieTimingEveryRepaint] != 0;
}

// The view's picture into the frame buffer, at the size the movie was opened
// with whatever size the view has now.
bool read_movie_frame() {
  MovieRecorder& r = g_movie_recorder;
  const ViewCaptureBuffer now = g_view_capture_buffer;
  if (now.width == r.width && now.height == r.height) return read_frame_buffer(GL_BGR, &r.frame_buffer) == 1;
  if (read_frame_buffer(GL_BGR, &r.resized_read) != 1) return false;
  // Cleared each time, as the part a smaller view does not cover would otherwise keep the pixels
  // of the previous frame.
  std::fill(r.frame_buffer.begin(), r.frame_buffer.end(), 0);
  const int32_t rows = std::min(now.height, r.height);
  // Opened at 640 × 480 with the view now 800 × 400: 400 rows of 640 * 3 = 1920 bytes are copied
  // and the other 80 rows stay black. Each buffer is stepped by its own stride.
  const size_t row_bytes = static_cast<size_t>(std::min(now.width, r.width)) * 3;
  for (int32_t row = 0; row < rows; row++)
    std::memcpy(r.frame_buffer.data() + static_cast<int64_t>(row) * r.stride,
                r.resized_read.data() + static_cast<int64_t>(row) * now.stride, row_bytes);
  return true;
}

// The result is dropped: after a failed open `movie` stays null and write_movie_frame returns 0.
void open_run_movie_file() { (void)open_movie_file(); }

const MovieServices kMovieRecorderServices = {open_run_movie_file, close_movie_file};

}  // namespace

int32_t movie_frame_rate() {
  const int32_t* flags = g_video_settings.frame_timing;
  return flags[kMovieTimingBlock] != 0 || flags[kMovieTimingEveryRepaint] != 0 ? kMovieFastFrameRate
                                                                             : kMovieSlowFrameRate;
}

int open_movie_file() {
  close_movie_file();
  MovieRecorder& r = g_movie_recorder;
  const ViewCaptureBuffer sizes = g_view_capture_buffer;
  if (sizes.image_size <= 0) return 0;
  r.frame_counter = 0;
  r.path = make_movie_file_path();
  std::error_code error;
  // With an error code a missing file raises no exception, and a failed removal does not stop the
  // open.
  std::filesystem::remove(r.path, error);
  try {
    // Allocated before the file is opened, so that running out of memory leaves no open movie
    // behind.
    r.frame_buffer.assign(static_cast<size_t>(sizes.image_size), 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  r.movie = open_avi_movie(r.path.c_str(), sizes.width, sizes.height, movie_frame_rate(), nullptr);
  if (r.movie == nullptr) {
    r.frame_buffer = std::vector<uint8_t>();
    return -1;
  }
  r.width = sizes.width;
  r.height = sizes.height;
  r.stride = sizes.stride;
  reset_sentinels();
  g_run_watch_flags.movie_recording = 1;
  return 1;
}

int write_movie_frame() {
  MovieRecorder& r = g_movie_recorder;
  if (r.movie == nullptr) return 0;
  // Comes before the due test and repeats while the alarm or error lasts, so every such repaint is
  // due if a timing flag is set.
  if (g_step_cut_state.load() == kStepCutAlarm || g_nc_run_status.nc_error.load() != 0) reset_sentinels();
  // With the timing value at 0 frame_due is not called, so changes in that time are not remembered
  // and still count once it rises.
  if (g_video_settings.recording_timing <= 0 || !frame_due()) return 0;
  const bool hide_panels = g_video_settings.keep_dialog == 0;
  if (hide_panels) show_floating_panels(0);
  const bool current = make_view_context_current() == 1;
  const bool read = current && read_movie_frame();
  // The context is released and the panels are shown again before the result is tested, so a
  // failed read leaves neither undone.
  if (current) release_view_context();
  if (hide_panels) show_floating_panels(1);
  if (!read) return -1;
  if (write_avi_movie_frame(r.movie, r.frame_buffer.data(), r.stride) != 1) return -1;
  r.frame_counter++;
  return 1;
}

void close_movie_file() {
  MovieRecorder& r = g_movie_recorder;
  if (r.movie == nullptr) return;
  (void)close_avi_movie(r.movie);
  r.movie = nullptr;
  r.frame_buffer = std::vector<uint8_t>();
  r.resized_read = std::vector<uint8_t>();
  g_run_watch_flags.movie_recording = 0;
}

void install_movie_recorder() { install_movie_services(&kMovieRecorderServices); }
