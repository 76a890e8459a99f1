// Box and cylinder works: grid lines, exact boundary values and chords, the
// refused shapes and allocation failures (nothing left allocated), and the
// move of a work.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model_fixture.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_history.h"

namespace {

struct LoadedDexel {
  std::vector<double> values;
  std::vector<uint8_t> attributes;
  std::vector<int32_t> ids;
};

LoadedDexel load(const WorkModel& model, int family, int32_t a, int32_t b) {
  auto list = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*current_family(model, family), dexel_index(model, family, a, b), list.get());
  LoadedDexel dexel;
  dexel.values = values_of(*list);
  dexel.attributes.assign(list->attributes, list->attributes + list->count);
  dexel.ids.assign(list->ids, list->ids + list->count);
  return dexel;
}

std::vector<double> values_at(const WorkModel& model, int family, int32_t a, int32_t b) {
  return load(model, family, a, b).values;
}

// Lines of the first (a) and second (b) index of a family: X (Y, Z), Y (Z, X), Z (X, Y).
int32_t lines_of(const WorkModel& model, int axis) { return axis == 0 ? model.nx : axis == 1 ? model.ny : model.nz; }

}  // namespace

TEST(BoxWork, GridLinesAndEveryDexelMatchTheBox) {
  struct Case {
    double box[6];
    double pitch;
    int32_t lines[3];
    bool last_beyond[3];  // the last grid line lies beyond the box on that axis
  } cases[] = {
      {{0, 0, 0, 10, 10, 10}, 1, {11, 11, 11}, {false, false, false}},
      {{0, 0, 0, 10, 10, 10}, 3, {5, 5, 5}, {true, true, true}},
      {{-5, 2, 1, 5, 11, 8}, 2, {6, 6, 5}, {false, true, true}},
      // Whole pitches whose quotient is a rounding error off: 0.2 / 0.1 comes out
      // below 2 and 1.1 / 0.1 above 11; neither loses nor gains a grid line.
      {{0.1, 0, 0, 0.3, 1.1, 0.5}, 0.1, {3, 12, 6}, {false, false, false}},
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(create_box_work_identity(&s.model, c.box, c.pitch), 1);
    const WorkModel& m = s.model;
    EXPECT_EQ(m.nx, c.lines[0]);
    EXPECT_EQ(m.ny, c.lines[1]);
    EXPECT_EQ(m.nz, c.lines[2]);
    EXPECT_EQ(m.pitch, c.pitch);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(m.origin[i], c.box[i]);
      EXPECT_EQ(m.box_min[i], c.box[i]);
      EXPECT_EQ(m.box_max[i], c.box[3 + i]);
    }
    for (uint8_t side : m.side_flags->side) EXPECT_EQ(side, 0);
    for (int family = 0; family < 3; family++) {
      int axis_a = (family + 1) % 3, axis_b = (family + 2) % 3;
      int32_t na = lines_of(m, axis_a), nb = lines_of(m, axis_b);
      for (int32_t b = 0; b < nb; b++) {
        for (int32_t a = 0; a < na; a++) {
          bool empty = (c.last_beyond[axis_a] && a == na - 1) || (c.last_beyond[axis_b] && b == nb - 1);
          LoadedDexel dexel = load(m, family, a, b);
          if (empty) {
            EXPECT_TRUE(dexel.values.empty()) << family << " " << a << " " << b;
          } else {
            EXPECT_EQ(dexel.values, (std::vector<double>{c.box[family], c.box[3 + family]}))
                << family << " " << a << " " << b;
            EXPECT_EQ(dexel.attributes, (std::vector<uint8_t>{0, 0}));
            EXPECT_EQ(dexel.ids, (std::vector<int32_t>{0, 0}));
          }
        }
      }
    }
  }
}

TEST(BoxWork, PlacementAndItsDerivedFieldsAreStored) {
  ScopedModel s;
  const double box[6] = {0, 0, 0, 4, 4, 4};
  Transform3x4 quarter_turn{{0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7}};  // about Z, then moved
  ASSERT_EQ(create_box_work(&s.model, box, quarter_turn, 1), 1);
  for (int i = 0; i < 12; i++) EXPECT_EQ(s.model.placement.m[i], quarter_turn.m[i]);
  const double transpose[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) EXPECT_EQ(s.model.inverse_rotation[i], transpose[i]) << i;
  EXPECT_EQ(s.model.negated_translation[0], -5);
  EXPECT_EQ(s.model.negated_translation[1], -6);
  EXPECT_EQ(s.model.negated_translation[2], -7);
  EXPECT_EQ(s.model.not_identity, 1);

  ScopedModel plain;
  ASSERT_EQ(create_box_work_identity(&plain.model, box, 1), 1);
  EXPECT_EQ(plain.model.not_identity, 0);
  EXPECT_EQ(plain.model.inverse_rotation[0], 1);
  EXPECT_EQ(plain.model.inverse_rotation[3], 0);
}

TEST(CylinderWork, SolidCylinderAlongZHoldsTheDiscAndExactChords) {
  ScopedModel s;
  CylinderWorkDefinition cylinder{{3, -4, 7}, 2, 50, 10, 0};
  ASSERT_EQ(create_cylinder_work(&s.model, cylinder, 1), 1);
  const WorkModel& m = s.model;
  EXPECT_EQ(m.nx, 21);
  EXPECT_EQ(m.ny, 21);
  EXPECT_EQ(m.nz, 51);
  EXPECT_EQ(m.origin[0], -7);
  EXPECT_EQ(m.origin[1], -14);
  EXPECT_EQ(m.origin[2], 7);
  EXPECT_EQ(m.box_min[0], -7);
  EXPECT_EQ(m.box_max[1], 6);
  EXPECT_EQ(m.box_min[2], 7);
  EXPECT_EQ(m.box_max[2], 57);
  EXPECT_EQ(m.not_identity, 0);
  // On the axis, and through it across.
  EXPECT_EQ(values_at(m, kFamilyZ, 10, 10), (std::vector<double>{7, 57}));
  EXPECT_EQ(values_at(m, kFamilyX, 10, 0), (std::vector<double>{-7, 13}));
  EXPECT_EQ(values_at(m, kFamilyY, 50, 10), (std::vector<double>{-14, 6}));
  // Chords of Pythagorean offsets: 6-8-10; |e| = R gives a segment of length 0.
  EXPECT_EQ(values_at(m, kFamilyX, 10 + 6, 3), (std::vector<double>{3 - 8, 3 + 8}));
  EXPECT_EQ(values_at(m, kFamilyY, 20, 10 - 8), (std::vector<double>{-4 - 6, -4 + 6}));
  EXPECT_EQ(values_at(m, kFamilyX, 20, 0), (std::vector<double>{3, 3}));
  EXPECT_EQ(values_at(m, kFamilyX, 0, 0), (std::vector<double>{3, 3}));
  // The Z dexels with material are the lattice points of the disc: 317 for R = 10.
  int parallel = 0;
  for (int32_t iy = 0; iy < m.ny; iy++)
    for (int32_t ix = 0; ix < m.nx; ix++)
      if (!values_at(m, kFamilyZ, ix, iy).empty()) parallel++;
  EXPECT_EQ(parallel, 317);
}

TEST(CylinderWork, TubeHasFourBoundariesInsideTheBoreAndAnEmptyAxis) {
  ScopedModel s;
  CylinderWorkDefinition tube{{0, 0, 0}, 2, 20, 10, 5};
  ASSERT_EQ(create_cylinder_work(&s.model, tube, 1), 1);
  const WorkModel& m = s.model;
  EXPECT_TRUE(values_at(m, kFamilyZ, 10, 10).empty());
  EXPECT_EQ(values_at(m, kFamilyZ, 15, 10), (std::vector<double>{0, 20}));  // distance exactly r
  EXPECT_EQ(values_at(m, kFamilyZ, 13, 14), (std::vector<double>{0, 20}));  // 3-4-5
  EXPECT_TRUE(values_at(m, kFamilyZ, 12, 13).empty());                      // distance sqrt 13 < r
  EXPECT_EQ(values_at(m, kFamilyX, 10, 4), (std::vector<double>{-10, -5, 5, 10}));
  EXPECT_EQ(values_at(m, kFamilyX, 13, 4), (std::vector<double>{-std::sqrt(91.0), -4, 4, std::sqrt(91.0)}));
  EXPECT_EQ(values_at(m, kFamilyX, 15, 4), (std::vector<double>{-std::sqrt(75.0), std::sqrt(75.0)}));  // |e| = r
  EXPECT_EQ(values_at(m, kFamilyY, 7, 10 - 8), (std::vector<double>{-6, 6}));
  // 317 lattice points within R minus the 69 strictly within r.
  int parallel = 0;
  for (int32_t iy = 0; iy < m.ny; iy++)
    for (int32_t ix = 0; ix < m.nx; ix++)
      if (!values_at(m, kFamilyZ, ix, iy).empty()) parallel++;
  EXPECT_EQ(parallel, 248);
}

TEST(CylinderWork, EveryAxisLaysItsGridAlongItAndEmptiesALastLineBeyondTheEnd) {
  // Length 4.5 at pitch 1: 6 lines along the axis, the last at base + 5 beyond the end.
  struct Case {
    int32_t axis;
    int32_t lines[3];
    int across_family;  // a family across the axis; its index a runs along the
                        // third axis and b along the cylinder's axis
  } cases[] = {
      {0, {6, 7, 7}, kFamilyY},  // Y dexels: a the Z line, b the X line
      {1, {7, 6, 7}, kFamilyZ},  // Z dexels: a the X line, b the Y line
      {2, {7, 7, 6}, kFamilyX},  // X dexels: a the Y line, b the Z line
  };
  for (const Case& c : cases) {
    ScopedModel s;
    CylinderWorkDefinition cylinder{{1, 2, 3}, c.axis, 4.5, 3, 0};
    ASSERT_EQ(create_cylinder_work(&s.model, cylinder, 1), 1) << c.axis;
    const WorkModel& m = s.model;
    EXPECT_EQ(m.nx, c.lines[0]) << c.axis;
    EXPECT_EQ(m.ny, c.lines[1]) << c.axis;
    EXPECT_EQ(m.nz, c.lines[2]) << c.axis;
    EXPECT_EQ(m.box_min[c.axis], cylinder.base[c.axis]);
    EXPECT_EQ(m.box_max[c.axis], cylinder.base[c.axis] + 4.5);
    // On the axis: the full length.
    EXPECT_EQ(values_at(m, c.axis, 3, 3), (std::vector<double>{cylinder.base[c.axis], cylinder.base[c.axis] + 4.5}));
    // Across, through the axis (the third axis' line 3): full diameter on line
    // 4 of the axis, empty on line 5.
    int f = c.across_family;
    double centre = cylinder.base[f];
    EXPECT_EQ(values_at(m, f, 3, 4), (std::vector<double>{centre - 3, centre + 3})) << c.axis;
    EXPECT_TRUE(values_at(m, f, 3, 5).empty()) << c.axis;
  }
}

TEST(WorkCreation, RefusedShapesLeaveAnEmptyRecordAndNothingAllocated) {
  const double nan = std::nan("");
  struct BoxCase {
    double box[6];
    double pitch;
  } boxes[] = {
      {{0, 0, 0, 0, 10, 10}, 1},     // extent 0
      {{0, 0, 0, 10, -1, 10}, 1},    // maximum below minimum
      {{0, 0, 0, 10, 10, 10}, 0},    // pitch 0
      {{0, 0, 0, 10, 10, 10}, -1},   // negative pitch
      {{0, 0, 0, 10, 10, 10}, nan},  // pitch not a number
      {{nan, 0, 0, 10, 10, 10}, 1},  // corner not a number
      {{0, 0, 0, 10, 10, INFINITY}, 1},
  };
  struct CylinderCase {
    CylinderWorkDefinition cylinder;
    double pitch;
    int code;
  } cylinders[] = {
      {{{0, 0, 0}, 2, 10, 5, -1}, 1, kWorkRadiiInvalid},   // r < 0
      {{{0, 0, 0}, 2, 10, 5, 5}, 1, kWorkRadiiInvalid},    // r = R
      {{{0, 0, 0}, 2, 10, 5, 6}, 1, kWorkRadiiInvalid},    // r > R
      {{{0, 0, 0}, 2, 10, 0, 0}, 1, kWorkRadiiInvalid},    // R 0
      {{{0, 0, 0}, 2, 10, 5, nan}, 1, kWorkRadiiInvalid},
      {{{0, 0, 0}, 2, 0, 5, 0}, 1, kWorkGridInvalid},      // length 0
      {{{0, 0, 0}, 2, -3, 5, 0}, 1, kWorkGridInvalid},     // negative length
      {{{0, 0, 0}, 3, 10, 5, 0}, 1, kWorkGridInvalid},     // no such axis
      {{{0, 0, 0}, 2, 10, 5, 0}, 0, kWorkGridInvalid},     // pitch 0
      {{{0, nan, 0}, 2, 10, 5, 0}, 1, kWorkGridInvalid},
  };
  const double earlier[6] = {0, 0, 0, 5, 5, 5};
  int64_t before = g_work_arrays_live.load();
  for (const BoxCase& c : boxes) {
    ScopedModel s;
    ASSERT_EQ(create_box_work_identity(&s.model, earlier, 1), 1);  // the record held a work
    EXPECT_EQ(create_box_work_identity(&s.model, c.box, c.pitch), kWorkGridInvalid);
    EXPECT_EQ(s.model.nx, 0);
    EXPECT_EQ(g_work_arrays_live.load(), before);
  }
  for (const CylinderCase& c : cylinders) {
    ScopedModel s;
    ASSERT_EQ(create_box_work_identity(&s.model, earlier, 1), 1);
    EXPECT_EQ(create_cylinder_work(&s.model, c.cylinder, c.pitch), c.code);
    EXPECT_EQ(s.model.nx, 0);
    EXPECT_EQ(g_work_arrays_live.load(), before);
  }
}

TEST(WorkCreation, EveryAllocationFailureIsReportedAndReleasesEverything) {
  const double box[6] = {0, 0, 0, 12, 9, 6};
  CylinderWorkDefinition cylinder{{0, 0, 0}, 1, 8, 4, 2};
  for (int shape = 0; shape < 2; shape++) {
    int64_t before = g_work_arrays_live.load();
    int failures = 0;
    for (int64_t fail_at = 0;; fail_at++) {
      ScopedModel s;
      s.model.level_count = 2;
      int code;
      {
        FailingAllocation failing(fail_at);
        code = shape == 0 ? create_box_work_identity(&s.model, box, 1) : create_cylinder_work(&s.model, cylinder, 1);
      }
      if (code == 1) break;
      failures++;
      EXPECT_LT(code, 0) << shape << " " << fail_at;
      EXPECT_EQ(s.model.nx, 0);
      EXPECT_EQ(g_work_arrays_live.load(), before) << shape << " " << fail_at;
    }
    EXPECT_GT(failures, 20) << shape;  // every array of two levels, the grid lines and block tables
  }
}

TEST(MoveWork, TranslatesPlacementBoxesOfEveryLevelAndDerivedFields) {
  ScopedModel s;
  s.model.level_count = 2;
  const double box[6] = {0, 0, 0, 10, 10, 10};
  ASSERT_EQ(create_box_work_identity(&s.model, box, 1), 1);
  ASSERT_EQ(push_work_history(&s.model), 1);
  const double vector[3] = {1, 2, 3};
  EXPECT_EQ(move_work_model(&s.model, vector), 1);
  EXPECT_EQ(s.model.placement.m[9], 1);
  EXPECT_EQ(s.model.placement.m[10], 2);
  EXPECT_EQ(s.model.placement.m[11], 3);
  EXPECT_EQ(s.model.negated_translation[0], -1);
  EXPECT_EQ(s.model.negated_translation[1], -2);
  EXPECT_EQ(s.model.negated_translation[2], -3);
  EXPECT_EQ(s.model.not_identity, 1);
  for (const WorkHistoryLevel& level : s.model.levels) {
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(level.box_min[i], vector[i]);
      EXPECT_EQ(level.box_max[i], 10 + vector[i]);
    }
  }
  // The dexels stay in model coordinates.
  EXPECT_EQ(values_at(s.model, kFamilyZ, 0, 0), (std::vector<double>{0, 10}));

  ScopedModel empty;
  EXPECT_EQ(move_work_model(&empty.model, vector), 0);
  EXPECT_EQ(empty.model.placement.m[9], 0);
}
