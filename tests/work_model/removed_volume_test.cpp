// The removed volume: per-dexel weights (edge halves, corner quarters), the
// choice of the family with the most changed dexels, exact figures for boxes
// whose faces lie half a pitch off the grid lines, and the cases that give 0.
#include <gtest/gtest.h>

#include <vector>

#include "host/settings_values.h"
#include "model_fixture.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/dexel_intervals.h"
#include "work_model/removed_volume.h"
#include "work_model/work_history.h"

namespace {

double grid_line(const WorkModel& model, int axis, int32_t i) {
  return axis == 0 ? model.grid_x[i] : axis == 1 ? model.grid_y[i] : model.grid_z[i];
}

int32_t line_count(const WorkModel& model, int axis) {
  return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz;
}

// Calls `edit` on every dexel whose two grid lines lie in [lo, hi] (bounds
// included) and stores the result.
template <class Edit>
void edit_box(WorkModel* model, const double* lo, const double* hi, Edit edit) {
  auto list = make_buffer({});
  for (int family = 0; family < 3; family++) {
    int axis_a = (family + 1) % 3, axis_b = (family + 2) % 3;
    for (int32_t b = 0; b < line_count(*model, axis_b); b++) {
      double cb = grid_line(*model, axis_b, b);
      if (cb < lo[axis_b] || cb > hi[axis_b]) continue;
      for (int32_t a = 0; a < line_count(*model, axis_a); a++) {
        double ca = grid_line(*model, axis_a, a);
        if (ca < lo[axis_a] || ca > hi[axis_a]) continue;
        load_dexel_into_buffer(*current_family(*model, family), dexel_index(*model, family, a, b), list.get());
        edit(list.get(), family);
        ASSERT_EQ(store_dexel_in_family(model, family, a, b, *list), 1);
      }
    }
  }
}

void remove_box(WorkModel* model, const double* lo, const double* hi) {
  edit_box(model, lo, hi, [&](BoundaryBuffer* list, int family) {
    subtract_interval_from_dexel(list, lo[family], hi[family]);
  });
}

// Owns the work record and the globals the figure reads.
class RemovedVolume : public ::testing::Test {
 protected:
  PitchSettings saved_pitch = g_pitch_settings;
  int32_t saved_exists = g_work_exists_flag.load();
  WorkModel& work = g_work_models[0];

  // A box work 10 x 10 x 10 at `pitch` with `levels` history levels.
  void make_work(double pitch, int32_t levels = 2) {
    const double box[6] = {0, 0, 0, 10, 10, 10};
    work.level_count = levels;
    ASSERT_EQ(create_box_work_identity(&work, box, pitch), 1);
    g_pitch_settings.cell_area = pitch * pitch;
    g_work_exists_flag = 1;
  }
  void TearDown() override {
    free_work_model(&work);
    work.nx = 0;
    g_pitch_settings = saved_pitch;
    g_work_exists_flag = saved_exists;
    g_removed_volume_result = 0;
  }
};

}  // namespace

TEST_F(RemovedVolume, BoxRemovalsGiveTheFigureOfTheFamilyWithTheMostChangedDexels) {
  struct Case {
    const char* name;
    double pitch;
    double lo[3], hi[3];
    double expected;
  } cases[] = {
      // Faces half a pitch off the grid lines: the exact volume.
      {"interior", 1, {2.5, 2.5, 2.5}, {5.5, 5.5, 5.5}, -27},
      {"interior at pitch 0.5", 0.5, {2.25, 2.25, 2.25}, {5.25, 5.25, 5.25}, -27},
      {"corner, outer faces on the box", 1, {-1, 3.5, 7.5}, {2.5, 5.5, 11}, -2.5 * 2 * 2.5},
      {"edge at pitch 0.5", 0.5, {3.25, -1, -1}, {4.75, 11, 1.25}, -1.5 * 10 * 1.25},
      // Faces on grid lines: every family counts 16 dexels losing 3 (exactly 27
      // are removed); on equal counts Z gives the figure.
      {"on grid lines", 1, {2, 2, 2}, {5, 5, 5}, -48},
      {"on grid lines at a corner", 1, {0, 0, 8}, {2, 2, 10}, -2.5 * 2.5 * 2},
      // Differing counts: X 16, Y and Z 12 each (Z would give -36).
      {"X has most", 1, {2.5, 2, 2}, {5.5, 5, 5}, -48},
      // Y 16, X and Z 12 (Z would give -36).
      {"Y has most", 1, {2, 2.5, 2}, {5, 5.5, 5}, -48},
      // X 8 dexels losing 2, Y 8 losing 2.5, Z 4: X before Y.
      {"X and Y tie", 1, {2.5, 2.25, 2}, {4.5, 4.75, 5}, -16},
      // Z 8 dexels losing 2.5, X 8 losing 2, Y 4: Z before X.
      {"Z and X tie", 1, {2.5, 2, 2.25}, {4.5, 5, 4.75}, -20},
      // Z 12 losing 3.5, Y 12 losing 3, X 9: Z before Y.
      {"Z and Y tie", 1, {2, 2.5, 2.25}, {5, 5.5, 5.75}, -42},
  };
  for (const Case& c : cases) {
    make_work(c.pitch);
    ASSERT_EQ(push_work_history(&work), 1);
    remove_box(&work, c.lo, c.hi);
    EXPECT_EQ(compute_removed_volume(), c.expected) << c.name;
    EXPECT_EQ(g_removed_volume_result, c.expected) << c.name;
    free_work_model(&work);
  }
}

TEST_F(RemovedVolume, AddedMaterialCountsPositive) {
  make_work(1);
  const double lo[3] = {2.5, 2.5, 2.5}, hi[3] = {5.5, 5.5, 5.5};
  remove_box(&work, lo, hi);
  ASSERT_EQ(push_work_history(&work), 1);
  edit_box(&work, lo, hi, [](BoundaryBuffer* list, int) {
    list->count = 2;
    list->values[0] = 0;
    list->values[1] = 10;
  });
  EXPECT_EQ(compute_removed_volume(), 27);
}

TEST_F(RemovedVolume, NothingToCompareGivesZero) {
  const double lo[3] = {2.5, 2.5, 2.5}, hi[3] = {5.5, 5.5, 5.5};
  make_work(1);
  ASSERT_EQ(push_work_history(&work), 1);
  EXPECT_EQ(compute_removed_volume(), 0);  // right after a push
  remove_box(&work, lo, hi);
  g_work_exists_flag = 0;
  g_removed_volume_result = 5;
  EXPECT_EQ(compute_removed_volume(), 0);  // no work defined
  EXPECT_EQ(g_removed_volume_result, 0);
  free_work_model(&work);

  make_work(1, 1);  // one level: the previous level is the current one
  remove_box(&work, lo, hi);
  EXPECT_EQ(compute_removed_volume(), 0);
  free_work_model(&work);
  work.nx = 0;
  g_work_exists_flag = 1;
  EXPECT_EQ(compute_removed_volume(), 0);  // flag set but the record holds nothing
}

TEST(DexelVolumeDifference, EdgeDexelsCountHalfAndCornerDexelsAQuarter) {
  // Z family of a 4 x 3 grid: inner index ix (0-3), outer iy (0-2).
  struct Case {
    int32_t ix, iy;
    std::vector<double> second;
    double weight;  // of the dexel, in cells
    int64_t differing;
  } cases[] = {
      {1, 1, {0, 8}, 1, 1},       {2, 1, {0, 4, 6, 10}, 1, 1},  // interior; two segments
      {0, 1, {0, 8}, 0.5, 1},     {3, 1, {2, 10}, 0.5, 1},      // first and last inner index
      {1, 0, {0, 8}, 0.5, 1},     {2, 2, {0, 8}, 0.5, 1},       // first and last outer index
      {0, 0, {0, 8}, 0.25, 1},    {3, 2, {0, 8}, 0.25, 1},      // corners
      {1, 1, {1, 11}, 0, 0},                                    // moved, same length: no change
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(make_test_model(&s.model, 4, 3, 2, 0.5, 2), 1);
    auto full = make_buffer({0, 10});
    for (int32_t iy = 0; iy < 3; iy++)
      for (int32_t ix = 0; ix < 4; ix++) ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyZ, ix, iy, *full), 1);
    ASSERT_EQ(push_work_history(&s.model), 1);
    ASSERT_EQ(store_dexel_in_family(&s.model, kFamilyZ, c.ix, c.iy, *make_buffer(c.second)), 1);
    FamilyVolumeChange change;
    ASSERT_EQ(dexel_volume_difference(s.model.levels[0].z_family, s.model.levels[1].z_family, 4, 3, 0.25, &change),
              1);
    EXPECT_EQ(change.differing_dexels, c.differing) << c.ix << " " << c.iy;
    EXPECT_EQ(change.volume, -2 * 0.25 * c.weight) << c.ix << " " << c.iy;
    // The other way round the change is added material.
    ASSERT_EQ(dexel_volume_difference(s.model.levels[1].z_family, s.model.levels[0].z_family, 4, 3, 0.25, &change),
              1);
    EXPECT_EQ(change.volume, 2 * 0.25 * c.weight);
  }
  ScopedModel s;
  ASSERT_EQ(make_test_model(&s.model, 4, 3, 2), 1);
  FamilyVolumeChange change{7, 7};
  EXPECT_EQ(dexel_volume_difference(*s.model.z_family, *s.model.x_family, 4, 3, 1, &change), -2);
  EXPECT_EQ(change.differing_dexels, 0);
  EXPECT_EQ(change.volume, 0);
}
