// The XYZ value cut and the cell offset: the axis-aligned cut in both keep
// modes with its limit rules, the frames of MACHINE and WORK input, the
// plane cut of a turned work against the axis-aligned cut of the turned box,
// the dialog queries, and the cell offset kept within its grid.
#include <gtest/gtest.h>

#include <vector>

#include "host/settings_values.h"
#include "solid_fixture.h"
#include "work_model/box_cut.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_offset.h"

namespace {

// The cut depends on the global input coordinate, which the tests switch, so the fixture saves it
// before each test and restores it afterwards.
class BoxCut : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_dme_data_settings.input_coordinate; }
  void TearDown() override { g_dme_data_settings.input_coordinate = saved_; }
  int32_t saved_ = 0;
};

// Builds a request with all faces active and an identity frame at the origin. The empty braces set
// everything else to zero, the turned flags included. keep_outside 0 keeps the material within the
// box and 1 keeps the material around it.
BoxCutRequest request_for(const double* lo, const double* hi, int32_t keep_outside) {
  BoxCutRequest request{};
  for (int axis = 0; axis < 3; axis++) {
    request.box_min[axis] = lo[axis];
    request.box_max[axis] = hi[axis];
  }
  for (int32_t& flag : request.face_flags) flag = 1;
  request.keep_outside = keep_outside;
  request.frame.rotation[0] = request.frame.rotation[4] = request.frame.rotation[8] = 1;
  return request;
}

// A quarter turn about Z: model X runs along machine Y.
Transform3x4 quarter_turn_about_z(double tx, double ty, double tz) {
  Transform3x4 t{};
  t.m[1] = 1;
  t.m[3] = -1;
  t.m[8] = 1;
  t.m[9] = tx;
  t.m[10] = ty;
  t.m[11] = tz;
  return t;
}

// Both limits count as inside, which is the rule of the keep-inside cut: a dexel lying exactly on
// a limit stays.
bool within(double c, double lo, double hi) { return c >= lo && c <= hi; }

TEST_F(BoxCut, KeepInsideClipsToTheBoxWithLimitsOnGridLinesInside) {
  ScopedModel s;
  const double work[6] = {-5, -5, -5, 15, 15, 15};
  ASSERT_EQ(create_box_work_identity(&s.model, work, 1.0), 1);
  g_dme_data_settings.input_coordinate = kInputCoordinateMachine;
  const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 5};
  ASSERT_EQ(cut_work_by_box(&s.model, request_for(lo, hi, 0)), 1);
  for (int family = 0; family < 3; family++) {
    // A dexel runs along its family's axis; these are the two other axes, along which a and b
    // count the grid lines.
    int axis_a = axis_a_of(family), axis_b = axis_b_of(family);
    for (int32_t b = 0; b < 21; b++)
      for (int32_t a = 0; a < 21; a++) {
        // The grid starts at -5 with pitch 1, so index a stands for a - 5. Indices 5 and 15 lie on
        // the X limits 0 and 10 and still count as inside.
        bool inside = within(a - 5.0, lo[axis_a], hi[axis_a]) && within(b - 5.0, lo[axis_b], hi[axis_b]);
        // A list holds the start and end of each run of material: clipped to the box for a dexel
        // inside, empty for one outside.
        std::vector<double> expected = inside ? std::vector<double>{lo[family], hi[family]} : std::vector<double>{};
        ASSERT_EQ(list_of(s.model, family, a, b), expected) << family << ": " << a << "," << b;
      }
  }
}

TEST_F(BoxCut, AnEnclosingBoxChangesNothing) {
  ScopedModel s;
  const double work[6] = {0, 0, 0, 6, 5, 4};
  ASSERT_EQ(create_box_work_identity(&s.model, work, 1.0), 1);
  const double lo[3] = {0, 0, 0}, hi[3] = {6, 5, 4};
  add_box(&s.model, lo, hi, 0x30, 8);
  std::vector<std::vector<double>> before = all_lists(s.model);
  // Some limits lie beyond the work and others exactly on its faces, such as Y = 0 and X = 6;
  // neither kind may cut anything.
  const double box_lo[3] = {-1, 0, -0.5}, box_hi[3] = {6, 5.5, 4};
  ASSERT_EQ(cut_work_by_box(&s.model, request_for(box_lo, box_hi, 0)), 1);
  EXPECT_EQ(all_lists(s.model), before);
  // Equal boundary lists would not reveal a boundary that was cut again at the same place, so the
  // attributes are checked too.
  EXPECT_EQ(attributes_of(s.model, kFamilyZ, 3, 2), (std::vector<uint8_t>{0x30, 0x30}));
}

TEST_F(BoxCut, KeepOutsideCutsOnlyDexelsStrictlyInsideAndEmptiesCoveredAxes) {
  const double work[6] = {-5, -5, -5, 15, 15, 15};
  struct Case {
    double lo[3], hi[3];
  } cases[] = {
      {{0, 0, 0}, {10, 10, 5}},
      {{0, 0, -5}, {10, 10, 15.00000001}},  // covers the grid along Z
  };
  for (const Case& c : cases) {
    ScopedModel s;
    ASSERT_EQ(create_box_work_identity(&s.model, work, 1.0), 1);
    ASSERT_EQ(cut_work_by_box(&s.model, request_for(c.lo, c.hi, 1)), 1);
    bool z_covered = c.lo[2] == -5;
    for (int family = 0; family < 3; family++) {
      int axis_a = axis_a_of(family), axis_b = axis_b_of(family);
      for (int32_t b = 0; b < 21; b++)
        for (int32_t a = 0; a < 21; a++) {
          // On a covered axis each line counts as inside, even those at the grid's ends. Otherwise
          // a dexel on a limit is not cut: with X from 0 to 10, the line x = 0 stays whole and x =
          // 1 is cut.
          auto strictly = [&](int axis, double v) {
            return (axis == 2 && z_covered) || (v > c.lo[axis] && v < c.hi[axis]);
          };
          std::vector<double> expected = {-5, 15};
          if (strictly(axis_a, a - 5.0) && strictly(axis_b, b - 5.0)) {
            // Where the box covers the grid along Z, a Z dexel loses all its material and its list
            // becomes empty, with no zero-length runs left at -5 and 15. Elsewhere the box leaves
            // a gap between two runs, hence four boundaries.
            if (family == kFamilyZ && z_covered)
              expected = {};
            else
              expected = {-5, c.lo[family], c.hi[family], 15};
          }
          ASSERT_EQ(list_of(s.model, family, a, b), expected) << family << ": " << a << "," << b;
        }
    }
  }
}

TEST_F(BoxCut, WorkInputMovesTheBoxByTheWorkOffsetOriginAndTranslationIsTakenOff) {
  // Work offset origin (1, 2, 3); the work's placement moved by (2, 0, 0).
  const double work[6] = {0, 0, 0, 8, 8, 8};
  Transform3x4 moved{};
  moved.m[0] = moved.m[4] = moved.m[8] = 1;
  moved.m[9] = 2;
  ScopedModel by_work, by_machine;
  ASSERT_EQ(create_box_work(&by_work.model, work, moved, 1.0), 1);
  ASSERT_EQ(create_box_work_identity(&by_machine.model, work, 1.0), 1);
  const double lo[3] = {0.5, 0.5, 0.5}, hi[3] = {3.5, 4.5, 2.5};
  // The same numbers mean different places for the two inputs: X from 0.5 to 3.5 becomes 0.5 + 1 -
  // 2 = -0.5 to 2.5 in the moved work.
  BoxCutRequest request = request_for(lo, hi, 0);
  request.frame.origin[0] = 1;
  request.frame.origin[1] = 2;
  request.frame.origin[2] = 3;
  g_dme_data_settings.input_coordinate = kInputCoordinateWork;
  ASSERT_EQ(cut_work_by_box(&by_work.model, request), 1);
  // In the model frame: + origin - translation = (-0.5..2.5, 2.5..6.5, 3.5..5.5).
  const double model_lo[3] = {-0.5, 2.5, 3.5}, model_hi[3] = {2.5, 6.5, 5.5};
  // The input coordinate is a global and not part of the request, so it must be switched before
  // the reference cut, whose limits are already in the model frame.
  g_dme_data_settings.input_coordinate = kInputCoordinateMachine;
  ASSERT_EQ(cut_work_by_box(&by_machine.model, request_for(model_lo, model_hi, 0)), 1);
  EXPECT_EQ(all_lists(by_work.model), all_lists(by_machine.model));
  // Compares with plain numbers as well, so that the two cuts cannot merely agree on a wrong
  // result. The line x = 1, y = 3 lies within the box.
  EXPECT_EQ(list_of(by_work.model, kFamilyZ, 1, 3), (std::vector<double>{3.5, 5.5}));
}

// A model box [0, 10] x [0, 6] x [0, 4] turned a quarter about Z and moved to
// (20, 5, 0); the machine box below is the model box (1.5..4.5, 1.5..5.5,
// 1.5..3.5).
const double kModelBox[6] = {0, 0, 0, 10, 6, 4};
// The turn maps model (1.5, 1.5, 1.5) to (20 - 1.5, 5 + 1.5, 1.5) = (18.5, 6.5, 1.5) and model
// (4.5, 5.5, 3.5) to (14.5, 9.5, 3.5). The X limits therefore change places.
const double kMachineLo[3] = {14.5, 6.5, 1.5}, kMachineHi[3] = {18.5, 9.5, 3.5};
// All limits lie halfway between the grid lines, so no dexel falls on one and the rules for limits
// cannot make the two cuts differ.
const double kModelLo[3] = {1.5, 1.5, 1.5}, kModelHi[3] = {4.5, 5.5, 3.5};

TEST_F(BoxCut, PlaneCutOfATurnedWorkEqualsTheAxisAlignedCutOfTheTurnedBox) {
  g_dme_data_settings.input_coordinate = kInputCoordinateMachine;
  struct Case {
    int32_t keep_outside;
    bool z_faces_only;
  } cases[] = {{0, false}, {1, false}, {0, true}, {1, true}};
  for (const Case& c : cases) {
    ScopedModel turned, straight;
    ASSERT_EQ(create_box_work(&turned.model, kModelBox, quarter_turn_about_z(20, 5, 0), 1.0), 1);
    ASSERT_EQ(create_box_work_identity(&straight.model, kModelBox, 1.0), 1);
    int32_t is_turned, is_moved;
    // The query returns 2 for a work that is turned and moved; the identity work in the query test
    // further down returns 1.
    EXPECT_EQ(query_work_rotation_state(turned.model, &is_turned, &is_moved), 2);
    EXPECT_EQ(is_turned, 1);
    EXPECT_EQ(is_moved, 1);
    BoxCutRequest request = request_for(kMachineLo, kMachineHi, c.keep_outside);
    request.work_turned = is_turned;
    double lo[3] = {kModelLo[0], kModelLo[1], kModelLo[2]}, hi[3] = {kModelHi[0], kModelHi[1], kModelHi[2]};
    if (c.z_faces_only) {
      // Switches off the four side faces, leaving the cut bounded only along Z.
      for (int face = kFaceXMax; face <= kFaceYMin; face++) request.face_flags[face] = 0;
      // The axis-aligned reference keeps all its faces active, so it imitates the missing ones
      // with limits far outside the work.
      lo[0] = lo[1] = -100;
      hi[0] = hi[1] = 100;
    }
    ASSERT_EQ(cut_work_by_box(&turned.model, request), 1);
    ASSERT_EQ(cut_work_by_box(&straight.model, request_for(lo, hi, c.keep_outside)), 1);
    EXPECT_EQ(all_lists(turned.model), all_lists(straight.model)) << c.keep_outside << c.z_faces_only;
  }
}

TEST_F(BoxCut, TurnedWorkPlanesUseTheWorkOffsetFrameOnlyForWorkInput) {
  // Work offset frame: a quarter turn about Z with origin (3, 4, 5). With
  // MACHINE it is ignored; with WORK the box (2.5..5.5, -15.5..-11.5,
  // -3.5..-1.5) lands on the machine box above.
  CutWorkOffsetFrame frame{{0, 1, 0, -1, 0, 0, 0, 0, 1}, {3, 4, 5}};
  // The frame sends work (x, y, z) to machine (3 - y, 4 + x, 5 + z): (2.5, -15.5, -3.5) becomes
  // (18.5, 6.5, 1.5) and (5.5, -11.5, -1.5) becomes (14.5, 9.5, 3.5).
  const double work_lo[3] = {2.5, -15.5, -3.5}, work_hi[3] = {5.5, -11.5, -1.5};
  struct Case {
    int32_t input;
    const double* lo;
    const double* hi;
  } cases[] = {{kInputCoordinateMachine, kMachineLo, kMachineHi}, {kInputCoordinateWork, work_lo, work_hi}};
  ScopedModel reference;
  ASSERT_EQ(create_box_work_identity(&reference.model, kModelBox, 1.0), 1);
  ASSERT_EQ(cut_work_by_box(&reference.model, request_for(kModelLo, kModelHi, 0)), 1);
  for (const Case& c : cases) {
    ScopedModel turned;
    ASSERT_EQ(create_box_work(&turned.model, kModelBox, quarter_turn_about_z(20, 5, 0), 1.0), 1);
    g_dme_data_settings.input_coordinate = c.input;
    BoxCutRequest request = request_for(c.lo, c.hi, 0);
    request.work_turned = 1;
    // The frame goes into both requests, so the MACHINE case proves that it has no effect there.
    request.frame = frame;
    ASSERT_EQ(cut_work_by_box(&turned.model, request), 1);
    EXPECT_EQ(all_lists(turned.model), all_lists(reference.model)) << c.input;
  }
}

TEST_F(BoxCut, TurnedTableWithAlignedPlanesCutsAxisAligned) {
  // The work offset turns like the work (W = R), origin (1, 2, 3): the
  // planes come out axis-aligned and the model box is the box + R⁻¹(O - t) =
  // box + (-3, 19, 3). Keep outside with a limit on grid line x = 1 shows the
  // axis-aligned rule (a dexel on the limit is not cut).
  g_dme_data_settings.input_coordinate = kInputCoordinateWork;
  ScopedModel turned, straight;
  ASSERT_EQ(create_box_work(&turned.model, kModelBox, quarter_turn_about_z(20, 5, 0), 1.0), 1);
  ASSERT_EQ(create_box_work_identity(&straight.model, kModelBox, 1.0), 1);
  const double lo[3] = {4, -17.5, -1.5}, hi[3] = {7.5, -13.5, 0.5};
  BoxCutRequest request = request_for(lo, hi, 1);
  request.work_turned = 1;
  // Together with work_turned this describes a work and a work offset that turned with the table,
  // unlike the test above, where only the work is marked as turned.
  request.table_turned = 1;
  request.frame = CutWorkOffsetFrame{{0, 1, 0, -1, 0, 0, 0, 0, 1}, {1, 2, 3}};
  ASSERT_EQ(cut_work_by_box(&turned.model, request), 1);
  // The work box shifted by (-3, 19, 3): X from 4 to 7.5 becomes 1 to 4.5, and Y from -17.5 to
  // -13.5 becomes 1.5 to 5.5.
  const double model_lo[3] = {1, 1.5, 1.5}, model_hi[3] = {4.5, 5.5, 3.5};
  g_dme_data_settings.input_coordinate = kInputCoordinateMachine;
  ASSERT_EQ(cut_work_by_box(&straight.model, request_for(model_lo, model_hi, 1)), 1);
  EXPECT_EQ(all_lists(turned.model), all_lists(straight.model));
  // The dexel on x = 1 keeps its full run although y = 3 is within the box; the one on x = 2 would
  // be split into 0 to 1.5 and 3.5 to 4.
  EXPECT_EQ(list_of(turned.model, kFamilyZ, 1, 3), (std::vector<double>{0, 4}));
}

TEST(BoxCutQueries, TableAxisStateByRotaryType) {
  const int32_t head = 1, table = 2, mix = 3;  // the machine definition's codes
  struct Case {
    int32_t type;
    double rotary[2];
    // For the table type either angle counts as turned, for the mixed type only the second one,
    // and for the head type neither.
    int32_t turned;
  } cases[] = {
      {table, {0, 0}, 0}, {table, {30, 0}, 1}, {table, {0, -90}, 1},
      {mix, {30, 0}, 0},  {mix, {0, 15}, 1},   {head, {30, 40}, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the query sets both outputs, even when the answer is 0.
    int32_t turned = -1, second = -1;
    query_table_axis_state(c.type, c.rotary, &turned, &second);
    EXPECT_EQ(turned, c.turned) << c.type << " " << c.rotary[0] << " " << c.rotary[1];
    EXPECT_EQ(second, 0);
  }
  ScopedModel s;
  const double box[6] = {0, 0, 0, 2, 2, 2};
  ASSERT_EQ(create_box_work_identity(&s.model, box, 1.0), 1);
  int32_t turned = -1, moved = -1;
  EXPECT_EQ(query_work_rotation_state(s.model, &turned, &moved), 1);
  EXPECT_EQ(turned, 0);
  EXPECT_EQ(moved, 0);
}

TEST(CellOffset, GrowsWithinTheGridPlusATenthAndShrinksExactly) {
  struct Case {
    // Growing by 0.5 would reach -0.5 and 4.5, but the result stops 0.1 outside the grid, at -0.1
    // and 4.1. Shrinking meets no such bound and gives 0.5 and 3.5.
    double distance;
    std::vector<double> inner;  // the Z dexel (2, 2)
    // Shrinking moves the face from x = 0 to 0.5, past this dexel's line, so the dexel loses all
    // its material.
    std::vector<double> face;   // the Z dexel (0, 2) on the box face
  } cases[] = {
      {0.5, {-0.1, 4.1}, {-0.1, 4.1}},
      {-0.5, {0.5, 3.5}, {}},
  };
  for (const Case& c : cases) {
    ScopedModel source, target;
    const double box[6] = {0, 0, 0, 4, 4, 4};
    ASSERT_EQ(create_box_work_identity(&source.model, box, 1.0), 1);
    ASSERT_EQ(create_box_work_identity(&target.model, box, 1.0), 1);
    ASSERT_EQ(offset_work_model_cells(source.model, 1, c.distance, &target.model), 1);
    EXPECT_EQ(list_of(target.model, kFamilyZ, 2, 2), c.inner) << c.distance;
    EXPECT_EQ(list_of(target.model, kFamilyZ, 0, 2), c.face) << c.distance;
    // The cube is the same along each axis, so an X dexel through the middle must match the Z
    // dexel.
    EXPECT_EQ(list_of(target.model, kFamilyX, 2, 2), c.inner) << c.distance;
  }
}

TEST(CellOffset, RunsBeyondTheGridAreDroppedNotInverted) {
  // A Z dexel with a run wholly below the grid and one inside it: growing by
  // 1 must not turn the first into an inverted run.
  ScopedModel source, target;
  ASSERT_EQ(make_test_model(&source.model, 5, 5, 5), 1);
  ASSERT_EQ(make_test_model(&target.model, 5, 5, 5), 1);
  // Grown by 1, the first run becomes -6 to -2 and lies wholly below the bound; raising only its
  // start to -0.1 would put the start above the end. The second becomes -1 to 3 and is clipped to
  // -0.1 to 3.
  put_list(&source.model, kFamilyZ, 2, 2, {-5, -3, 0, 2});
  ASSERT_EQ(copy_work_into_margin_grid(source.model, 0, &target.model), 1);
  ASSERT_EQ(offset_work_model_cells(source.model, 1, 1.0, &target.model), 1);
  EXPECT_EQ(list_of(target.model, kFamilyZ, 2, 2), (std::vector<double>{-0.1, 3}));
  for (int family = 0; family < 3; family++)
    for (int32_t b = 0; b < 5; b++)
      for (int32_t a = 0; a < 5; a++) {
        std::vector<double> list = list_of(target.model, family, a, b);
        // Each dexel of the three families must stay within 0.1 of the grid 0 to 4, with its
        // boundaries in rising order, so an inverted run in any neighbour is found too.
        for (size_t i = 0; i < list.size(); i++) {
          EXPECT_GE(list[i], -0.1);
          EXPECT_LE(list[i], 4.1);
          if (i > 0) {
            EXPECT_LE(list[i - 1], list[i]) << family << ": " << a << "," << b;
          }
        }
      }
  ScopedModel other;
  // One more line along a single axis is enough for the offset to refuse the pair: source and
  // target must have the same grid.
  ASSERT_EQ(make_test_model(&other.model, 6, 5, 5), 1);
  EXPECT_EQ(offset_work_model_cells(source.model, 1, 1.0, &other.model), kOffsetRequestInvalid);
}

}  // namespace
