// Difference painting on small scenes worked out by hand: which faces lie
// outside (PLUS) or inside (MINUS) the basic model beyond the margin, how
// the paint, pen, keep and target settings colour them, the emphasis
// spheres, the cached model, and the refusals that leave the work as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "solid_fixture.h"
#include "work_model/basic_model_grid_offsets.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/difference_paint.h"

namespace {

std::vector<std::string> g_captions;
int g_pumps = 0;
int g_pumps_while_idle = 0;
void record_caption(int32_t, int64_t, const char*, double, const char*, const char* caption_en) {
  g_captions.push_back(caption_en ? caption_en : "");
}
void check_pump() {
  g_pumps++;
  if (!model_operation_in_progress()) g_pumps_while_idle++;
}

class DifferencePaint : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = g_difference_settings;
    saved_offsets_ = g_basic_model_grid_offsets;
    saved_pump_ = g_long_work_pump_enabled;
    services_.begin_progress = record_caption;
    services_.pump_messages = check_pump;
    install_progress_services(&services_);
    g_captions.clear();
    g_pumps = g_pumps_while_idle = 0;
  }
  void TearDown() override {
    free_work_model(&g_difference_basic_model);
    g_difference_basic_model = WorkModel();
    g_difference_settings = saved_settings_;
    g_basic_model_grid_offsets = saved_offsets_;
    g_long_work_pump_enabled = saved_pump_;
    install_progress_services(nullptr);
  }

  // The work: the box [0, 4]³ at pitch 1; faces of the X and Y families
  // carry pen 3 and paint (0x31), those of the Z family pen 5 (0x50). The
  // basic model: the box `basic_hi` from the origin on the work's grid
  // widened by one cell (grid offsets 1, 1, 1).
  void set_up_scene(const double* basic_hi) {
    const double box[6] = {0, 0, 0, 4, 4, 4};
    ASSERT_EQ(create_box_work_identity(&work_.model, box, 1.0), 1);
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 4, 4};
    add_box(&work_.model, lo, hi, 0x31, 0);
    for (int32_t b = 0; b < 5; b++)
      for (int32_t a = 0; a < 5; a++) put_list(&work_.model, kFamilyZ, a, b, {0, 4}, 0x50, 0);
    const int32_t lines[3] = {7, 7, 7};
    const double origin[3] = {-1, -1, -1};
    ASSERT_EQ(make_grid_model(&basic_.model, lines, 1.0, origin), 1);
    add_box(&basic_.model, lo, basic_hi);
    g_basic_model_grid_offsets = BasicModelGridOffsets{{1, 1, 1}};
  }

  // Expects every boundary's attribute from (family, dexel a, b, boundary i).
  void expect_attributes(const std::function<uint8_t(int, int32_t, int32_t, int)>& expected,
                         const std::string& label) {
    for (int family = 0; family < 3; family++)
      for (int32_t b = 0; b < 5; b++)
        for (int32_t a = 0; a < 5; a++) {
          std::vector<uint8_t> attributes = attributes_of(work_.model, family, a, b);
          for (int i = 0; i < static_cast<int>(attributes.size()); i++)
            ASSERT_EQ(attributes[i], expected(family, a, b, i))
                << label << ": family " << family << " dexel " << a << "," << b << " boundary " << i;
        }
  }

  static uint8_t initial(int family) { return family == kFamilyZ ? 0x50 : 0x31; }

  ScopedModel work_, basic_;
  DifferenceSettings saved_settings_;
  BasicModelGridOffsets saved_offsets_;
  int32_t saved_pump_ = 0;
  ProgressServices services_{};
};

// PLUS against the basic box [0, 3] x [0, 4] x [0, 4] grown by 0.1: the
// faces on x = 4 lie outside (the X rays' ends at 4, the Z and Y rays on the
// line x = 4, whose model rays are empty).
bool outside_plus_scene(int family, int32_t a, int32_t b, int i) {
  if (family == kFamilyX) return i == 1;
  if (family == kFamilyZ) return a == 4;
  return b == 4;  // Y dexel (iz, ix)
}

// Within 1 of such a face: also the Z and Y faces on the line x = 3.
bool near_plus_scene(int family, int32_t a, int32_t b, int i) {
  if (outside_plus_scene(family, a, b, i)) return true;
  return (family == kFamilyZ && a == 3) || (family == kFamilyY && b == 3);
}

TEST_F(DifferencePaint, PlusColoursTheFacesOutsideWithEachColouring) {
  const double basic_hi[3] = {3, 4, 4};
  struct Case {
    const char* label;
    int32_t colour, keep, target;
    double emphasis;
    std::function<uint8_t(int family, bool marked, bool near)> expected;
  } cases[] = {
      {"paint", 0, 0, 0, 0,
       [](int f, bool marked, bool) { return static_cast<uint8_t>((initial(f) & 0xF0) | (marked ? 1 : 0)); }},
      {"pen 5", 5, 0, 0, 0,
       [](int f, bool marked, bool) {
         uint8_t cleared = f == kFamilyZ ? 0x00 : 0x31;
         return marked ? static_cast<uint8_t>((cleared & 1) | 0x50) : cleared;
       }},
      {"pen 5 keeping colours", 5, 1, 0, 0,
       [](int f, bool marked, bool) { return marked ? static_cast<uint8_t>((initial(f) & 1) | 0x50) : initial(f); }},
      {"paint of pen 3", 0, 0, 3, 0,
       [](int f, bool marked, bool) {
         if (f == kFamilyZ) return uint8_t{0x50};
         return static_cast<uint8_t>(marked ? 0x31 : 0x30);
       }},
      {"pen 7 over pen 3", 7, 0, 3, 0,
       [](int f, bool marked, bool) { return marked && f != kFamilyZ ? uint8_t{0x71} : initial(f); }},
      {"paint of pen 3 spread by 1", 0, 0, 3, 1.0,
       [](int f, bool, bool near) { return static_cast<uint8_t>((initial(f) & 0xF0) | (near ? 1 : 0)); }},
  };
  for (const Case& c : cases) {
    ScopedModel fresh_work, fresh_basic;
    std::swap(work_.model, fresh_work.model);
    std::swap(basic_.model, fresh_basic.model);
    set_up_scene(basic_hi);
    g_difference_settings = DifferenceSettings{kDifferenceAreaPlus, 0.1, c.colour, c.keep, c.emphasis, c.target};
    ASSERT_EQ(paint_difference(&work_.model, basic_.model), 1) << c.label;
    expect_attributes(
        [&](int f, int32_t a, int32_t b, int i) {
          return c.expected(f, outside_plus_scene(f, a, b, i), near_plus_scene(f, a, b, i));
        },
        c.label);
  }
}

TEST_F(DifferencePaint, MinusColoursOnlyFacesStrictlyInsideTheShrunkModel) {
  // The basic box reaches z = 5: the work's top is 1 too deep. Shrunk by
  // 0.1 the model's Z rays inside are [0.1, 4.9]; the rays on its side faces
  // break into pieces around the grid lines and hold no face of the work.
  const double basic_hi[3] = {4, 4, 5};
  set_up_scene(basic_hi);
  g_difference_settings = DifferenceSettings{kDifferenceAreaMinus, 0.1, 9, 0, 0, 0};
  ASSERT_EQ(paint_difference(&work_.model, basic_.model), 1);
  expect_attributes(
      [](int f, int32_t a, int32_t b, int i) {
        bool marked = f == kFamilyZ && i == 1 && a >= 1 && a <= 3 && b >= 1 && b <= 3;
        if (marked) return uint8_t{0x90};
        return f == kFamilyZ ? uint8_t{0x50} : uint8_t{0x31};
      },
      "minus");
  ASSERT_EQ(list_of(g_difference_basic_model, kFamilyZ, 3, 3), (std::vector<double>{0.1, 4.9}));
}

TEST_F(DifferencePaint, BoundsOfTheModelCountAsInsideForPlusAndOutsideForMinus) {
  // Margin 0: the model is the basic box itself, copied without offsetting.
  struct Case {
    int32_t area;
    double basic_hi[3];
    std::function<bool(int, int32_t, int32_t, int)> marked;
  } cases[] = {
      // PLUS: ends on x = 3 are inside; only x = 4 faces are outside.
      {kDifferenceAreaPlus, {3, 4, 4}, [](int f, int32_t a, int32_t b, int i) {
         return f == kFamilyX ? i == 1 : f == kFamilyZ ? a == 4 : b == 4; }},
      // MINUS: the top ends at 4 lie strictly inside [0, 5]; ends on 0 do not.
      {kDifferenceAreaMinus, {4, 4, 5}, [](int f, int32_t, int32_t, int i) { return f == kFamilyZ && i == 1; }},
  };
  for (const Case& c : cases) {
    ScopedModel fresh_work, fresh_basic;
    std::swap(work_.model, fresh_work.model);
    std::swap(basic_.model, fresh_basic.model);
    set_up_scene(c.basic_hi);
    free_work_model(&g_difference_basic_model);
    g_difference_basic_model = WorkModel();
    g_captions.clear();
    g_difference_settings = DifferenceSettings{c.area, 0.0, 0, 0, 0, 0};
    ASSERT_EQ(paint_difference(&work_.model, basic_.model), 1);
    expect_attributes(
        [&](int f, int32_t a, int32_t b, int i) {
          return static_cast<uint8_t>((initial(f) & 0xF0) | (c.marked(f, a, b, i) ? 1 : 0));
        },
        c.area > 0 ? "plus" : "minus");
    EXPECT_EQ(g_captions, std::vector<std::string>{"Painting Difference"});
  }
}

TEST_F(DifferencePaint, TheGrownModelIsCachedUntilAreaOrMarginChange) {
  const double basic_hi[3] = {3, 4, 4};
  set_up_scene(basic_hi);
  g_long_work_pump_enabled = 1;
  struct Step {
    int32_t area;
    double margin, emphasis;
    bool rebuilt;
  } steps[] = {
      {kDifferenceAreaPlus, 0.1, 0, true},  {kDifferenceAreaPlus, 0.1, 1.0, false},
      {kDifferenceAreaPlus, 0.2, 0, true},  {kDifferenceAreaMinus, 0.2, 0, true},
      {kDifferenceAreaMinus, 0.2, 0, false},
  };
  for (const Step& step : steps) {
    g_captions.clear();
    g_difference_settings = DifferenceSettings{step.area, step.margin, 0, 0, step.emphasis, 0};
    ASSERT_EQ(paint_difference(&work_.model, basic_.model), 1);
    bool rebuilt = !g_captions.empty() && g_captions.front() == "Creating Difference";
    EXPECT_EQ(rebuilt, step.rebuilt) << step.area << " " << step.margin << " " << step.emphasis;
    EXPECT_EQ(g_difference_model_keys.area, step.area);
    EXPECT_EQ(g_difference_model_keys.margin, step.margin);
  }
  EXPECT_GT(g_pumps, 0);
  EXPECT_EQ(g_pumps_while_idle, 0);
  EXPECT_EQ(model_operation_in_progress(), 0);
}

TEST_F(DifferencePaint, MismatchedGridsAndFailedAllocationsLeaveTheWorkUnchanged) {
  const double basic_hi[3] = {3, 4, 4};
  set_up_scene(basic_hi);
  g_difference_settings = DifferenceSettings{kDifferenceAreaPlus, 0.1, 0, 0, 0, 0};
  auto unchanged = [](int f, int32_t, int32_t, int) { return initial(f); };
  struct Offsets {
    int32_t line[3];
  } mismatched[] = {{{2, 1, 1}}, {{1, -1, 1}}, {{1, 1, 3}}};
  for (const Offsets& offsets : mismatched) {
    g_basic_model_grid_offsets = BasicModelGridOffsets{{offsets.line[0], offsets.line[1], offsets.line[2]}};
    EXPECT_EQ(paint_difference(&work_.model, basic_.model), kDifferenceGridMismatch);
  }
  g_basic_model_grid_offsets = BasicModelGridOffsets{{1, 1, 1}};
  // The work's line 0 falls between the model's lines.
  free_work_model(&basic_.model);
  const int32_t lines[3] = {7, 7, 7};
  const double shifted[3] = {-0.5, -1, -1};
  ASSERT_EQ(make_grid_model(&basic_.model, lines, 1.0, shifted), 1);
  EXPECT_EQ(paint_difference(&work_.model, basic_.model), kDifferenceGridMismatch);
  expect_attributes(unchanged, "mismatch");

  free_work_model(&basic_.model);
  const double origin[3] = {-1, -1, -1};
  ASSERT_EQ(make_grid_model(&basic_.model, lines, 1.0, origin), 1);
  const double lo[3] = {0, 0, 0};
  add_box(&basic_.model, lo, basic_hi);
  int code = 0;
  for (int64_t fail_at = 0; fail_at < 400 && code != 1; fail_at++) {
    {
      FailingAllocation failing(fail_at);
      code = paint_difference(&work_.model, basic_.model);
    }
    if (code == 1) break;
    EXPECT_LT(code, 0) << fail_at;
    expect_attributes(unchanged, "allocation " + std::to_string(fail_at));
    if (code != kDifferenceMarksUnavailable) {
      EXPECT_EQ(g_difference_basic_model.nx, 0) << fail_at;
    }
  }
  EXPECT_EQ(code, 1);
}

TEST(DifferenceColouring, PensOutsideOneToFifteenBecomePenOne) {
  struct Case {
    int32_t colour, target, pen, target_pen;
  } cases[] = {{0, 0, 0, 0}, {15, 3, 15, 3}, {16, 0, 1, 0}, {-2, 16, 1, 1}, {7, -1, 7, 1}};
  for (const Case& c : cases) {
    DifferenceSettings settings;
    settings.colour = c.colour;
    settings.target_pen = c.target;
    DifferenceColouring colouring = difference_colouring_of(settings);
    EXPECT_EQ(colouring.pen, c.pen) << c.colour;
    EXPECT_EQ(colouring.target_pen, c.target_pen) << c.target;
  }
}

}  // namespace
