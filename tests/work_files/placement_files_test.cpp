// The placement helpers: the "STL MATRIX" file, "matrix.txt" and the turn of
// a new work onto the rotary tables.
#include "work_files/placement_files.h"

#include <gtest/gtest.h>

#include "work_files/work_file_loading.h"
#include "work_files/work_file_test_support.h"
#include "work_model/box_cylinder_works.h"

namespace {

// Writes small matrix files into a temporary folder, points the global work file settings at them
// and checks the placement that results, both from the reader alone and from loading an STL work.
// It then checks the matrix file written from a work, and the turning of a work by a rotary table
// state with its own turn callbacks. Placements hold the rotation by columns in entries 0 to 8 and
// the translation in 9 to 11. The settings outlive a test, so they are put back at its end.
TEST(PlacementFiles, TheStlMatrixFileGivesTwelveNumbersLineByLine) {
  TempFolder folder;
  std::string long_line = "0" + std::string(70, ' ') + "9";  // cut at 63: the 9 is not read
  struct MatrixCase {
    const char* what;
    std::string text;
    double expected[12];
  } cases[] = {
      {"full", "0\n-1\n0\n1\n0\n0\n0\n0\n1\n  +5.5\n-2e1\n3 mm\n", {0, -1, 0, 1, 0, 0, 0, 0, 1, 5.5, -20, 3}},
      {"short", "1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n", {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}},
      {"long line", "1\n" + long_line + "\n0\n0\n1\n0\n0\nx\n1\n4\n5\n6\n", {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}},
  };
  for (const MatrixCase& c : cases) {
    g_work_file_settings.stl_matrix_file = folder.write("matrix.mat", c.text);
    // The start values differ from the expected ones, so each number read shows. The short file
    // has nine lines, and 7, 8 and 9 must survive in the translation.
    Transform3x4 placement = {{9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 8, 9}};
    EXPECT_EQ(read_stl_matrix_file(&placement), 1) << c.what;
    for (int i = 0; i < 12; i++) EXPECT_EQ(placement.m[i], c.expected[i]) << c.what << " " << i;
  }
  Transform3x4 untouched = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  g_work_file_settings.stl_matrix_file = folder / "missing.mat";
  EXPECT_EQ(read_stl_matrix_file(&untouched), 0);
  // An empty name means that no matrix file is set: like a missing file it gives 0 and leaves the
  // placement alone.
  g_work_file_settings.stl_matrix_file.clear();
  EXPECT_EQ(read_stl_matrix_file(&untouched), 0);
  EXPECT_EQ(untouched.m[11], 12);
}

TEST(PlacementFiles, AnStlWorkTakesTheMatrixFileCleanedAndRefusesOneThatIsNoRotation) {
  TempFolder folder;
  TestMesh cube;
  add_box(&cube, {0, 0, 0}, {2, 2, 2});
  std::string path = folder.write("cube.stl", binary_stl_of(cube));
  // Nearly a quarter turn about Z: 0.0000000001 must become exactly 0 and 0.99999 exactly 1, as
  // the comparison below allows no tolerance.
  g_work_file_settings.stl_matrix_file = folder.write("turn.mat", "0.0000000001\n0.99999\n0\n-1\n0\n0\n0\n0\n1\n10\n0\n0\n");
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  const double expected[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(work.model.placement.m[i], expected[i]) << i;
  // Machine x is 10 - y, and y runs from 0 to 2 in the cube, so x spans 8 to 10.
  EXPECT_EQ(work.model.box_min[0], 8);  // the box is in the machine frame
  // The first column has length 2, so the matrix would stretch the work instead of only turning
  // it.
  g_work_file_settings.stl_matrix_file = folder.write("scale.mat", "2\n0\n0\n0\n1\n0\n0\n0\n1\n0\n0\n0\n");
  EXPECT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), kWorkFileRefused);
  EXPECT_EQ(work.model.placement.m[9], 10);  // the work loaded before is kept
  g_work_file_settings.stl_matrix_file.clear();
}

TEST(PlacementFiles, MatrixTxtIsWrittenOnlyWhenCheckMatrixIsOn) {
  ScopedModel work;
  const double box[6] = {0, 0, 0, 2, 2, 2};
  const Transform3x4 placement = {{0, 1, 0, -1, 0, 0, 0, 0, 1, 1.5, -2, 0.1234567}};
  ASSERT_EQ(create_box_work(&work.model, box, placement, 1.0), 1);
  TempFolder folder;
  std::string path = folder / kMatrixFileName;
  g_work_file_settings.check_matrix = 0;
  EXPECT_EQ(write_matrix_txt(work.model, path.c_str()), 0);
  EXPECT_TRUE(folder.entries().empty());
  g_work_file_settings.check_matrix = 1;
  EXPECT_EQ(write_matrix_txt(work.model, path.c_str()), 1);
  // One number a line, in the order in which the matrix reader takes them, with six decimals:
  // 0.1234567 is rounded to 0.123457.
  EXPECT_EQ(TempFolder::read(path),
            "0.000000\n1.000000\n0.000000\n-1.000000\n0.000000\n0.000000\n0.000000\n0.000000\n1.000000\n"
            "1.500000\n-2.000000\n0.123457\n");
  g_work_file_settings.check_matrix = 0;
}

// Takes the cosine and sine of the angle. Both new coordinates are computed before either is
// stored, so p and out may be the same array.
void turn_about_z(const double* p, double c, double s, double* out) {
  double x = c * p[0] - s * p[1], y = s * p[0] + c * p[1];
  out[0] = x;
  out[1] = y;
  out[2] = p[2];
}

void turn_about_x(const double* p, double c, double s, double* out) {
  double y = c * p[1] - s * p[2], z = s * p[1] + c * p[2];
  out[0] = p[0];
  out[1] = y;
  out[2] = z;
}

TEST(PlacementFiles, AWorkIsTurnedOntoTheRotaryTables) {
  struct TurnCase {
    int32_t type;
    double angle[2];
    int32_t direction;
    int result;
    double expected[12];
  } cases[] = {
      {kRotaryTypeTable, {90, 0}, 1, 1, {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, -10, 0}},
      {kRotaryTypeTable, {90, 0}, -1, 1, {0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 10, 0}},
      {kRotaryTypeMix, {45, 90}, 1, 1, {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 10, 0}},
      {kRotaryTypeHead, {90, 90}, 1, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
  };
  // In the first case the origin lies at (-10, 0) from the centre (10, 0); a quarter turn takes it
  // to (0, -10), which gives the translation (10, -10, 0). Direction -1 turns the other way and
  // gives (10, 10, 0). The mixed type leaves out the 45 degrees of the first axis and turns only
  // about X around (5, 5) in y and z, so the origin lands at y = 10, z = 0. The head type turns
  // nothing and returns 0.
  for (const TurnCase& c : cases) {
    ScopedModel work;
    const double box[6] = {0, 0, 0, 2, 2, 2};
    ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
    RotaryTableState table;
    table.rotary_type = c.type;
    table.angle[0] = c.angle[0];
    table.angle[1] = c.angle[1];
    table.direction[0] = c.direction;
    table.centre[0][0] = 10;
    table.centre[1][1] = 5;
    table.centre[1][2] = 5;
    table.turn[0] = &turn_about_z;
    table.turn[1] = &turn_about_x;
    EXPECT_EQ(place_work_on_rotary_table(&work.model, table), c.result) << c.type;
    // Compared exactly: the tiny remainder that a computed cosine of 90 degrees leaves would fail
    // here.
    for (int i = 0; i < 12; i++) EXPECT_EQ(work.model.placement.m[i], c.expected[i]) << c.type << " " << i;
    // The inverse is the transpose, the negated translation follows.
    EXPECT_EQ(work.model.inverse_rotation[1], c.expected[3]);
    EXPECT_EQ(work.model.negated_translation[1], -c.expected[10]);
  }
}

}  // namespace
