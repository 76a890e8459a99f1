// Helpers of the movie tests: a GL context of a chosen size whose picture is
// two known colours, the sizes the recorder reads, and what Debian's ffprobe
// and ffmpeg read back from an AVI file.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/offscreen_gl_context.h"
#include "platform/temp_folder.h"
#include "view/view_images.h"

// The lower colour of every test picture, and the upper one above row 150
// (OpenGL rows, bottom first) over the left 200 columns.
constexpr uint8_t kLowerRgb[3] = {200, 48, 40};
constexpr uint8_t kUpperRgb[3] = {40, 48, 200};

// An offscreen context large enough for the movie sizes of the tests,
// separate from the view tests' own; made once.
inline OffscreenGlContext* movie_gl_context() {
  static OffscreenGlContext* context = create_offscreen_gl_context(512, 400, nullptr);
  if (context) make_offscreen_gl_context_current(context);
  return context;
}

// Paints the test picture into the current context.
inline void paint_test_picture() {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kLowerRgb[0] / 255.0f, kLowerRgb[1] / 255.0f, kLowerRgb[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 152, 200, 400);
  glClearColor(kUpperRgb[0] / 255.0f, kUpperRgb[1] / 255.0f, kUpperRgb[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();
}

// Output of `command` (standard output only).
inline std::string command_output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// The video stream's fields as ffprobe reports them (codec_name, width,
// height, r_frame_rate, nb_read_packets), empty when it reads no video.
inline std::map<std::string, std::string> probe_video_stream(const std::string& path) {
  const std::string text = command_output(
      "ffprobe -v error -select_streams v:0 -count_packets -show_entries "
      "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_packets -of default=noprint_wrappers=1 '" +
      path + "'");
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

// The flags of every video packet (a key frame's begin with "K").
inline std::vector<std::string> probe_packet_flags(const std::string& path) {
  std::istringstream lines(command_output("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" +
                                          path + "'"));
  std::vector<std::string> flags;
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty()) flags.push_back(line);
  return flags;
}

// Frame `index` decoded by ffmpeg as RGB24, top row first.
inline std::vector<uint8_t> decode_frame_rgb(const std::string& path, int index) {
  const std::string text = command_output("ffmpeg -v error -i '" + path + "' -vf 'select=eq(n\\," +
                                          std::to_string(index) + ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline bool near_colour(const uint8_t* pixel, const uint8_t* expected, int tolerance) {
  for (int i = 0; i < 3; i++)
    if (pixel[i] > expected[i] + tolerance || pixel[i] + tolerance < expected[i]) return false;
  return true;
}
