// Helpers of the view tests: box works whose surface is known, the recording
// of the triangles that the work block lists issue, binary STL of a soup and
// admesh's report on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "view/render_scene.h"
#include "view/view_images.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view/work_display_lists.h"
#include "view/work_scene.h"
#include "work_files/surface_test_support.h"

// Marks every display block of `model` changed.
inline void mark_all_blocks_changed(WorkModel* model) {
  for (int32_t b = 0; b < model->display_blocks.block_total; b++) model->changed_blocks[static_cast<uint64_t>(b)] = 1;
}

// Rebuilds every block list of `model` with the recorder on and returns the
// triangles issued (nine doubles each, display units).
inline std::vector<double> record_block_triangles(WorkModel* model, WorkDisplayListIds* ids) {
  std::vector<double> triangles;
  g_work_triangle_recorder = &triangles;
  mark_all_blocks_changed(model);
  int code = rebuild_dirty_work_block_lists(model, ids, kWorkDrawFilled);
  g_work_triangle_recorder = nullptr;
  EXPECT_EQ(code, 1);
  return triangles;
}

// Writes the soup as binary little-endian STL with unit normals from the
// vertex order (admesh does not read a file whose header is all zero bytes).
// Returns true when written.
inline bool write_soup_stl(const std::string& path, const std::vector<double>& t) {
  std::string bytes = "ZELMOR view triangles";
  bytes.resize(80, ' ');
  uint32_t count = static_cast<uint32_t>(t.size() / 9);
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (size_t k = 0; k + 9 <= t.size(); k += 9) {
    const double* p = &t[k];
    const double u[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double w[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    float values[12];
    for (int i = 0; i < 3; i++) values[i] = static_cast<float>(length > 0 ? n[i] / length : 0.0);
    for (int i = 0; i < 9; i++) values[3 + i] = static_cast<float>(t[k + i]);
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
    bytes.append(2, '\0');
  }
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// admesh's report on `path` ("" when admesh could not run); `options` "-e"
// checks exact edges only and repairs nothing, so the volume is the file's.
inline std::string admesh_report(const std::string& path, const std::string& options = "") {
  std::string report = path + ".admesh.txt";
  std::string command = "timeout 60 admesh " + options + " '" + path + "' > '" + report + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after the colon of the report line that starts with `label`.
inline double admesh_value(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  at = report.find(':', at);
  if (at == std::string::npos) return -1;
  return std::strtod(report.c_str() + at + 1, nullptr);
}

// Facets with open edges as admesh read them, before any repair.
inline double admesh_open_facets(const std::string& report) {
  double open = 0;
  for (const char* label : {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                            "Facets with 3 disconnected edges"})
    open += admesh_value(report, label);
  return open;
}

// Draws one frame of `work` at the view state's size and reads it back
// (GL_RGB, bottom row first, rows padded to the capture stride).
inline bool render_and_read(WorkModel* work, WorkDisplayListIds* ids, std::vector<uint8_t>* pixels) {
  set_view_projection();
  render_scene(work, ids);
  glFinish();
  set_view_capture_size(g_view_state.width, g_view_state.height);
  return read_frame_buffer(GL_RGB, pixels) == 1;
}

// Keeps the view state for one test.
struct ViewStateGuard {
  ViewState saved = g_view_state;
  ~ViewStateGuard() { g_view_state = saved; }
};
