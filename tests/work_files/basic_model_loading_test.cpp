// The basic model: cast on the work's widened grid in the work's frame.
#include "work_files/basic_model_loading.h"

#include <gtest/gtest.h>

#include "work_files/work_file_test_support.h"
#include "work_model/basic_model_grid_offsets.h"
#include "work_model/box_cylinder_works.h"

namespace {

TEST(BasicModelLoading, TheModelLiesOnTheWorksGridWidenedByFiveCellsInTheWorksFrame) {
  ScopedModel work, basic;
  const double box[6] = {0, 0, 0, 10, 10, 10};
  // The first three numbers are the image of the X axis, the next three that of Y, and the last
  // three the shift: model (10, 10, 0) lands on machine (0, 30, 30).
  const Transform3x4 placement = {{0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}};
  ASSERT_EQ(create_box_work(&work.model, box, placement, 1.0), 1);
  // The work's own box, written in machine coordinates.
  TestMesh machine_cube, model_cube;
  add_box(&machine_cube, {0, 20, 30}, {10, 30, 40});
  add_box(&model_cube, {0, 0, 0}, {10, 10, 10});
  TempFolder folder;
  // The upper-case extension also has to count as an STL name.
  std::string path = folder.write("basic.STL", binary_stl_of(machine_cube));
  // Cleared first, so the offsets of 5 checked below can only come from this load.
  g_basic_model_grid_offsets = BasicModelGridOffsets();
  ASSERT_EQ(load_stl_basic_model(&basic.model, path.c_str(), work.model, 0, WorkCoordinateFrame()), 1);
  const WorkModel& m = basic.model;
  // 10 mm at pitch 1 takes 11 lines, and five more on both sides make 21.
  EXPECT_EQ(m.nx, 21);
  EXPECT_EQ(m.ny, 21);
  EXPECT_EQ(m.nz, 21);
  EXPECT_EQ(m.level_count, 1);
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(m.origin[axis], -5);
    EXPECT_EQ(g_basic_model_grid_offsets.line[axis], 5);
  }
  for (int i = 0; i < 12; i++) EXPECT_EQ(m.placement.m[i], placement.m[i]);
  EXPECT_EQ(m.not_identity, 1);
  // The file held machine coordinates, so a match with the cube at 0 to 10 shows that the load
  // undid the placement.
  EXPECT_EQ(compare_with_mesh(m, model_cube, 1e-9), 0);
  // The box follows the material, not the widened grid, which runs from -5 to 15.
  EXPECT_EQ(m.box_min[2], 0);
  EXPECT_EQ(m.box_max[2], 10);
}

TEST(BasicModelLoading, WorkCoordinatesOfTheFileAreTakenThroughTheWorkCoordinateSystem) {
  ScopedModel work, basic;
  const double box[6] = {96, -2, -2, 110, 6, 6};
  ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
  TestMesh cube;
  add_box(&cube, {0, 0, 0}, {4, 4, 4});
  TempFolder folder;
  std::string path = folder.write("cube.stl", binary_stl_of(cube));
  WorkCoordinateFrame frame;
  frame.shifted = 1;
  frame.origin[0] = 100;
  // The setting and the override disagree on purpose: the cube reaches x = 100 only if the
  // override wins.
  g_work_file_settings.import_coordinate = kCoordinateMachine;
  g_import_coordinate_override.basic_model = kCoordinateWork;
  ASSERT_EQ(load_stl_basic_model(&basic.model, path.c_str(), work.model, 0, frame), 1);
  // The override serves one load and is then reset, while the lasting setting stays as it was.
  EXPECT_EQ(g_import_coordinate_override.basic_model, kNoImportOverride);
  EXPECT_EQ(g_work_file_settings.import_coordinate, kCoordinateMachine);
  const WorkModel& m = basic.model;
  // Work line x = 102 is basic line 6 + 5; work line y = 2 is basic line 4 + 5.
  EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 11, 9)), (std::vector<double>{0, 4}));
  EXPECT_EQ(dexel_values(m, kFamilyZ, dexel_index(m, kFamilyZ, 5, 9)), (std::vector<double>{}));
  EXPECT_EQ(m.box_min[0], 100);
}

TEST(BasicModelLoading, OtherNamesDoNothingAndFailuresLeaveNoBasicModel) {
  ScopedModel work, basic, no_work;
  const double box[6] = {0, 0, 0, 4, 4, 4};
  ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
  TempFolder folder;
  TestMesh cube;
  add_box(&cube, {1, 1, 1}, {3, 3, 3});
  std::string good = folder.write("good.stl", binary_stl_of(cube));
  std::string broken = folder.write("broken.stl", "no facets at all");
  // The model is filled beforehand, so that a load which does nothing can be told from one that
  // clears it.
  ASSERT_EQ(create_box_work_identity(&basic.model, box, 1.0), 1);
  EXPECT_EQ(load_stl_basic_model(&basic.model, (folder / "model.dme").c_str(), work.model, 0, WorkCoordinateFrame()), 0);
  EXPECT_EQ(basic.model.nx, 5);
  // Each case spoils one input only: an unreadable file with a good work, then a good file with a
  // work that has no grid.
  struct Failure {
    const char* path;
    const WorkModel* reference;
    const char* text;
  } cases[] = {{broken.c_str(), &work.model, kDataDestroyedText}, {good.c_str(), &no_work.model, kMemoryOverText}};
  for (const Failure& c : cases) {
    // Refilled for each case; otherwise the second would find nx already 0 from the first.
    ASSERT_EQ(create_box_work_identity(&basic.model, box, 1.0), 1);
    MessageRecorder messages;
    EXPECT_LT(load_stl_basic_model(&basic.model, c.path, *c.reference, 0, WorkCoordinateFrame()), 0);
    EXPECT_EQ(messages.last_text(), c.text);
    EXPECT_EQ(basic.model.nx, 0);
  }
}

}  // namespace
