// STL files drawn straight into GL, caught in feedback mode with identity
// matrices: the ASCII spellings with blanks, the big-endian twin of a binary
// file, tiny coordinates drawn as 0, and the offset and scale divisor.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "platform/temp_folder.h"
#include "view/stl_drawing.h"
#include "view/view_state.h"
#include "view_test_support.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/work_file_test_support.h"

namespace {

// The feedback of draw_stl_file (GL_3D: window x, y, depth per vertex).
std::vector<float> feedback_of(const std::string& path, const double* offset) {
  std::vector<float> buffer(4096);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, 200, 200);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw_stl_file(detect_stl_kind(path.c_str()), path.c_str(), offset);
  GLint used = glRenderMode(GL_RENDER);
  buffer.resize(used > 0 ? static_cast<size_t>(used) : 0);
  return buffer;
}

std::string big_endian_twin(const std::string& little) {
  std::string big = little;
  for (size_t at = 80; at + 4 <= big.size();) {
    std::swap(big[at], big[at + 3]);
    std::swap(big[at + 1], big[at + 2]);
    at += 4;
    // After the count, each facet is 12 words and a 2-byte attribute.
    if (at > 84 && (at - 84) % 50 == 48) at += 2;
  }
  return big;
}

TEST(StlDrawing, SpellingsByteOrdersAndTinyValuesDrawTheSameFacets) {
  REQUIRE_GL_CONTEXT();
  ViewStateGuard guard;
  g_view_state.scale_divisor = 2.0;
  TempFolder folder;
  TestMesh mesh;
  mesh.add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  mesh.add({0.5, 0.5, 0}, {1, 0.5, 0}, {0.5, 1, 1e-15f});
  std::string little = folder.write("little.stl", binary_stl_of(mesh));
  std::string big = folder.write("big.stl", big_endian_twin(binary_stl_of(mesh)));
  TestMesh exact;
  exact.add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  exact.add({0.5, 0.5, 0}, {1, 0.5, 0}, {0.5, 1, 0});
  std::string zero = folder.write("zero.stl", binary_stl_of(exact));
  const char* facets =
      "  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n      vertex 0 1 0\n"
      "    %s\n  %s\n"
      "  facet normal 0 0 1\n    outer loop\n      vertex 0.5 0.5 0\n      vertex 1 0.5 0\n      vertex 0.5 1 0\n"
      "    %s\n  %s\n";
  char joined[1024], spaced[1024];
  std::snprintf(joined, sizeof joined, facets, "endloop", "endfacet", "endloop", "endfacet");
  std::snprintf(spaced, sizeof spaced, facets, "end loop", "end facet", "end loop", "end facet");
  std::string ascii_joined = folder.write("joined.stl", std::string("solid a\n") + joined + "endsolid a\n");
  std::string ascii_spaced = folder.write("spaced.stl", std::string("solid a\n") + spaced + "end solid a\n");
  const double offset[3] = {0.2, -0.2, 0};
  std::vector<float> expected = feedback_of(zero, offset);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(feedback_of(little, offset), expected);
  EXPECT_EQ(feedback_of(big, offset), expected);
  EXPECT_EQ(feedback_of(ascii_joined, offset), expected);
  EXPECT_EQ(feedback_of(ascii_spaced, offset), expected);
  // Two triangles; the vertex (0, 0, 0) lands at (0 + 0.2, 0 - 0.2) / 2 in
  // device coordinates, which is window (110, 90).
  ASSERT_EQ(expected.size(), 2u * (2 + 3 * 3));
  EXPECT_EQ(expected[0], static_cast<float>(GL_POLYGON_TOKEN));
  EXPECT_EQ(expected[1], 3.0f);
  bool found = false;
  for (size_t k = 2; k < 11; k += 3)
    found = found || (std::abs(expected[k] - 110.0f) < 1e-3f && std::abs(expected[k + 1] - 90.0f) < 1e-3f);
  EXPECT_TRUE(found);
  EXPECT_TRUE(feedback_of(folder / "missing.stl", offset).empty());
}

}  // namespace
