// Movie recording of the 3D view: the movie opened at the start of a run,
// a frame after the repaints that the timing flags choose (a tool change, a
// change of the tool axis, a new NC block, every repaint), and the movie
// closed at the end of the run. This file owns `g_movie_recorder`; the run
// start and end reach it through host/movie_services.h, the shell writes
// the frames on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AviMovie;

// The four timing flags of VideoSettings::frame_timing.
inline constexpr int kMovieTimingTool = 0;
inline constexpr int kMovieTimingToolAxis = 1;
inline constexpr int kMovieTimingBlock = 2;
inline constexpr int kMovieTimingEveryRepaint = 3;

// Frames per second: with the block or the every-repaint flag, else one.
inline constexpr int32_t kMovieFastFrameRate = 5;
inline constexpr int32_t kMovieSlowFrameRate = 1;

// The change sentinels after an open and after an alarm: the next frame is
// always due.
inline constexpr int32_t kMovieNoLastValue = -9999;

struct MovieRecorder {
  AviMovie* movie = nullptr;          // null when no movie is being recorded
  std::vector<uint8_t> frame_buffer;  // one frame of the size the movie was opened with
  std::vector<uint8_t> resized_read;  // the read-back after the view changed size
  int32_t width = 0, height = 0;      // the capture sizes at the open; every frame keeps them
  int32_t stride = 0;
  int32_t frame_counter = 0;          // frames written
  int32_t last_tool = kMovieNoLastValue;
  int32_t last_block = kMovieNoLastValue;
  double last_tool_axis[3] = {kMovieNoLastValue, kMovieNoLastValue, kMovieNoLastValue};
  std::string path;                   // the movie file
};

extern MovieRecorder g_movie_recorder;

// The movie's frame rate for the timing flags of g_video_settings.
int32_t movie_frame_rate();

// Opens a new movie of the view's current capture size (a movie still open
// is closed first): the file of make_movie_file_path, an old file of that
// name deleted; MS Video 1 frames, or uncompressed ones when that encoder is
// missing or a side is not a multiple of 4. The sentinels are set so that
// the first frame is due. Returns 1; 0 when the view has no pixels; -1 when
// the file cannot be made (no movie is then recorded in this run).
int open_movie_file();

// After a repaint: with a movie open, when the last step raised an alarm or
// an NC error is set the sentinels are reset; then, with the timing value
// above 0, a frame is due when a flagged value changed (tool number, tool
// axis, the block's line number; each change is remembered) or the
// every-repaint flag is set. A due frame hides the floating panels (unless
// "LAP DIALOG" is YES), reads the view back (GL_BGR) with the view's
// context current, shows the panels again and writes a key frame of the
// open size: a view that changed size since the open gives its lower left
// part, the rest black. Returns 1 when a frame was written; 0 when no movie
// is open or no frame was due; -1 when the read-back or the write failed
// (the movie stays open).
int write_movie_frame();

// Closes the movie when one is open (the file finished and its frame count
// written) and frees its buffers. Never fails.
void close_movie_file();

// Installs the recorder as the movie services of a run. Never fails.
void install_movie_recorder();
