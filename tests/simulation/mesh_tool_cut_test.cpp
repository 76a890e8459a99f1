// Tests of the mesh tool cut: the classification of a grid line against a
// triangle, the tidy of crossing lists, cube tools whose cuts are the exact
// union of the placed cubes, a pyramid whose apex lies on a grid line, a
// mesh ball against the revolved ball, a placement that misses the work, and
// buffers made for another grid.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "host/mesh_tool_buffers.h"
#include "machine/imported_tool_mesh.h"
#include "machine/positions.h"
#include "simulation/cutting_pool.h"
#include "simulation/mesh_tool_cut.h"
#include "simulation/mesh_tool_cut_dexels.h"
#include "tool_placement_cut_fixture.h"

namespace {

using namespace cutting_kernel_fixture;

constexpr double kPi = 3.14159265358979323846;
constexpr double kExact = 1e-9;

struct Triangle {
  double v[9];
};

std::string stl_text(const std::vector<Triangle>& triangles) {
  std::string text = "solid mesh\n";
  for (const Triangle& t : triangles) {
    text += " facet normal 0 0 0\n  outer loop\n";
    for (int k = 0; k < 3; k++)
      text += "   vertex " + dxf_number(t.v[3 * k]) + " " + dxf_number(t.v[3 * k + 1]) + " " +
              dxf_number(t.v[3 * k + 2]) + "\n";
    text += "  endloop\n endfacet\n";
  }
  return text + "endsolid mesh\n";
}

void add_quad(std::vector<Triangle>* out, const double* a, const double* b, const double* c, const double* d) {
  out->push_back({{a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]}});
  out->push_back({{a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]}});
}

// A cube of side 2h hanging from the origin: x, y in [-h, h], z in [-2h, 0].
std::vector<Triangle> cube_mesh(double h) {
  double p[8][3];
  for (int c = 0; c < 8; c++) {
    p[c][0] = (c & 1) ? h : -h;
    p[c][1] = (c & 2) ? h : -h;
    p[c][2] = (c & 4) ? 0.0 : -2.0 * h;
  }
  std::vector<Triangle> t;
  add_quad(&t, p[0], p[2], p[3], p[1]);  // bottom
  add_quad(&t, p[4], p[5], p[7], p[6]);  // top
  add_quad(&t, p[0], p[1], p[5], p[4]);  // y = -h
  add_quad(&t, p[2], p[6], p[7], p[3]);  // y = +h
  add_quad(&t, p[0], p[4], p[6], p[2]);  // x = -h
  add_quad(&t, p[1], p[3], p[7], p[5]);  // x = +h
  return t;
}

// An upside-down square pyramid: apex at (0, 0, -depth), top square of
// half-side h at z = 0.
std::vector<Triangle> pyramid_mesh(double h, double depth) {
  const double apex[3] = {0, 0, -depth};
  const double q[4][3] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  std::vector<Triangle> t;
  for (int k = 0; k < 4; k++) {
    const double* a = q[k];
    const double* b = q[(k + 1) % 4];
    t.push_back({{apex[0], apex[1], apex[2], a[0], a[1], a[2], b[0], b[1], b[2]}});
  }
  add_quad(&t, q[0], q[1], q[2], q[3]);
  return t;
}

// A closed capsule hanging from the origin: a hemisphere of radius r at the
// bottom (lowest point z = -height), a cylinder up to z = 0 and a flat top;
// `segments` around, `rings` from the bottom to the equator, the meridians
// turned by `turn` radians.
std::vector<Triangle> capsule_mesh(double r, double height, int segments, int rings, double turn) {
  const double centre_z = -height + r;
  auto ring_point = [&](int ring, int s, double* out) {
    const double phi = kPi / 2.0 * ring / rings;  // 0 at the bottom pole
    const double theta = turn + 2.0 * kPi * s / segments;
    out[0] = r * std::sin(phi) * std::cos(theta);
    out[1] = r * std::sin(phi) * std::sin(theta);
    out[2] = centre_z - r * std::cos(phi);
  };
  std::vector<Triangle> t;
  const double pole[3] = {0, 0, -height};
  for (int s = 0; s < segments; s++) {
    double a[3], b[3];
    ring_point(1, s, a);
    ring_point(1, s + 1, b);
    t.push_back({{pole[0], pole[1], pole[2], b[0], b[1], b[2], a[0], a[1], a[2]}});
    for (int ring = 1; ring < rings; ring++) {
      double c[3], d[3], e[3], f[3];
      ring_point(ring, s, c);
      ring_point(ring, s + 1, d);
      ring_point(ring + 1, s + 1, e);
      ring_point(ring + 1, s, f);
      add_quad(&t, c, d, e, f);
    }
    double low_a[3], low_b[3];
    ring_point(rings, s, low_a);
    ring_point(rings, s + 1, low_b);
    const double top_a[3] = {low_a[0], low_a[1], 0.0}, top_b[3] = {low_b[0], low_b[1], 0.0};
    add_quad(&t, low_a, low_b, top_b, top_a);
    const double centre[3] = {0, 0, 0};
    t.push_back({{centre[0], centre[1], centre[2], top_a[0], top_a[1], top_a[2], top_b[0], top_b[1], top_b[2]}});
  }
  return t;
}

class MeshToolCutTest : public CuttingKernelTest {
 protected:
  void SetUp() override {
    CuttingKernelTest::SetUp();
    install_mesh_tool_cutter();
  }
  void TearDown() override {
    free_mesh_tool_dexel_buffers(nullptr);
    {
      std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
      g_mesh_tool_cutter = nullptr;
    }
    install_mesh_tool_buffer_services(nullptr);
    free_imported_tool_mesh();
    CuttingKernelTest::TearDown();
  }

  // Makes pot `pot` an STL tool of `mesh` (already hanging from z = 0) and
  // selects it.
  void define_mesh_tool(const std::vector<Triangle>& mesh, int32_t pot = 1, double pitch = 1.0) {
    std::string path = folder_.write("tool" + std::to_string(pot) + ".stl", stl_text(mesh));
    ToolShape& s = g_tool_table.shapes[static_cast<size_t>(pot)];
    s = ToolShape{};
    s.defined = 1;
    s.code = kShapeStlMesh;
    s.named = 1;
    s.name = path;
    ASSERT_EQ(select_tool_geometry(pot, pitch), 1);
    ASSERT_FALSE(g_imported_tool_mesh.mesh.facets.empty());
  }

  // Places the mesh tool with its spindle point at `spindle` (no rotary
  // angle) and the tip `drop` below it.
  void place_mesh(const double* spindle, double drop) {
    const double machine[5] = {spindle[0], spindle[1], spindle[2], 0.0, 0.0};
    set_machine_position(machine);
    place(spindle[0], spindle[1], spindle[2] - drop);
  }
};

// The interval of the line through `p` along `family` inside the box
// [lo, hi] (three doubles each); empty when the line misses it.
std::vector<Span> box_span(const double* lo, const double* hi, int family, const double* p) {
  for (int k = 0; k < 3; k++) {
    if (k == family) continue;
    if (!(p[k] > lo[k] && p[k] < hi[k])) return {};
  }
  return {{lo[family], hi[family]}};
}

TEST(MeshToolClassification, VerticesEdgesInsideAndOutside) {
  const double t[9] = {0, 0, 5, 4, 0, 6, 0, 4, 7};
  const double same_12[9] = {0, 0, 0, 0, 0, 1, 4, 4, 0};
  struct Case {
    const double* triangle;
    double x, y;
    int want;
  } cases[] = {
      {t, 0, 0, 1},      {t, 4, 0, 2},        {t, 0, 4, 3},       // on a vertex
      {same_12, 0, 0, 0},                                          // vertex 1 = vertex 2
      {t, 2, 0, 4},      {t, 2, 2, 5},        {t, 0, 2, 6},       // on an edge
      {t, 1, 1, 7},      {t, 0.5, 3.0, 7},                        // inside
      {t, 3, 3, 0},      {t, -1, 1, 0},       {t, 5, 0, 0},       // outside, one beyond a vertex on its edge line
  };
  for (const Case& c : cases) {
    const double p[3] = {c.x, c.y, 99.0};
    EXPECT_EQ(classify_point_in_triangle(c.triangle, p, 0, 1), c.want) << c.x << ", " << c.y;
  }
  // The same triangle seen from the plane of axes (1, 2): (y, z).
  const double p[3] = {99.0, 0.0, 5.0};
  EXPECT_EQ(classify_point_in_triangle(t, p, 1, 2), 1);
}

TEST(MeshToolTidy, RepeatedValuesAndOddLists) {
  double values[] = {1, 1, 2, 2, 2, 3};
  EXPECT_EQ(drop_coincident_dexel_endpoints(6, values), 3);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 3);
  double single[] = {4, 4, 4};
  EXPECT_EQ(drop_coincident_dexel_endpoints(3, single), 0);
  double unsorted[] = {3, -1, 2, 0};
  sort_dexel_hits(4, unsorted);
  EXPECT_EQ(std::vector<double>(unsorted, unsorted + 4), (std::vector<double>{-1, 0, 2, 3}));
}

TEST_F(MeshToolCutTest, CubesCutTheExactUnionOfThePlacedCubes) {
  // Cube of side 4 plunged 2.77 deep; no grid line meets an edge or vertex
  // of any triangle at these spindle points.
  define_mesh_tool(cube_mesh(2.0));
  make_box(0, 0, 0, 20, 20, 10, 1.0);
  const double spindles[3][3] = {{10.37, 9.61, 11.23}, {11.87, 9.61, 11.23}, {13.37, 10.11, 11.23}};
  std::vector<std::pair<std::vector<double>, std::vector<double>>> cubes;
  double total = 0.0;
  for (const auto& s : spindles) {
    g_step_removed_volume = 0.0;
    place_mesh(s, 4.0);
    total += g_step_removed_volume;
    cubes.push_back({{s[0] - 2, s[1] - 2, s[2] - 4}, {s[0] + 2, s[1] + 2, s[2]}});
  }
  EXPECT_EQ(compare_all_dexels(
                [&](int f, const double* p) {
                  std::vector<Span> spans;
                  for (const auto& c : cubes)
                    for (const Span& s : box_span(c.first.data(), c.second.data(), f, p)) spans.push_back(s);
                  return spans;
                },
                kExact),
            0);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
  EXPECT_GT(total, 0.0);
  // The temporary model is empty again after every placement.
  for (const MeshToolDexelFamily& family : g_mesh_tool_dexel_buffers.families) {
    EXPECT_TRUE(family.touched.empty());
    EXPECT_TRUE(family.heap_lists.empty());
  }
}

TEST_F(MeshToolCutTest, AGridLineThroughTheApexGetsItsExactDepth) {
  // The apex stands on the Z grid line (5, 5) at z = 6.5; the four side
  // triangles all give the apex there and the top's diagonal gives two equal
  // values above the work: the tidy keeps one interval from the apex up.
  define_mesh_tool(pyramid_mesh(3.0, 6.0));
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  const double spindle[3] = {5.0, 5.0, 12.5};
  place_mesh(spindle, 6.0);
  EXPECT_EQ(dexel_values(2, 5, 5), (std::vector<double>{0, 6.5}));
  // One line over, the depth follows the side face: z = 6.5 + 2 * 1.
  std::vector<double> beside = dexel_values(2, 6, 5);
  ASSERT_EQ(beside.size(), 2u);
  EXPECT_EQ(beside[0], 0.0);
  EXPECT_NEAR(beside[1], 8.5, kExact);
}

TEST_F(MeshToolCutTest, AMeshBallMatchesTheRevolvedBallWithinOnePitch) {
  for (double pitch : {1.0, 0.5}) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    const double tip[3] = {5.31, 4.77, 6.3};
    define_tool("BALL 10, 30 LENGTH 50", pitch);
    make_box(-3, -3, 0, 13, 13, 10, pitch);
    place(tip[0], tip[1], tip[2]);
    std::vector<std::vector<double>> revolved[3];
    for (int f = 0; f < 3; f++)
      for (int32_t b = 0; b < lines(axis_b(f)); b++)
        for (int32_t a = 0; a < lines(axis_a(f)); a++) revolved[f].push_back(dexel_values(f, a, b));

    define_mesh_tool(capsule_mesh(5.0, 30.0, 96, 24, 0.0137), 2, pitch);
    make_box(-3, -3, 0, 13, 13, 10, pitch);
    const double spindle[3] = {tip[0], tip[1], tip[2] + 30.0};
    place_mesh(spindle, 30.0);
    // Per dexel, the material of the two cuts differs by less than a pitch.
    int worse = 0;
    for (int f = 0; f < 3; f++) {
      size_t n = 0;
      for (int32_t b = 0; b < lines(axis_b(f)); b++)
        for (int32_t a = 0; a < lines(axis_a(f)); a++, n++) {
          std::vector<double> mesh = dexel_values(f, a, b);
          const std::vector<double>& want = revolved[f][n];
          auto length = [](const std::vector<double>& v) {
            double sum = 0;
            for (size_t k = 0; k + 1 < v.size(); k += 2) sum += v[k + 1] - v[k];
            return sum;
          };
          double common = 0;
          for (size_t i = 0; i + 1 < mesh.size(); i += 2)
            for (size_t j = 0; j + 1 < want.size(); j += 2)
              common += std::max(0.0, std::min(mesh[i + 1], want[j + 1]) - std::max(mesh[i], want[j]));
          const double difference = length(mesh) + length(want) - 2.0 * common;
          if (!(difference < pitch) && ++worse <= 5)
            ADD_FAILURE() << "family " << f << " dexel (" << a << ", " << b << ") differs by " << difference;
        }
    }
    EXPECT_EQ(worse, 0);
    EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
  }
}

// A box hanging from the origin: x in [-hx, hx], y in [-hy, hy], z in
// [-depth, 0].
std::vector<Triangle> block_mesh(double hx, double hy, double depth) {
  double p[8][3];
  for (int c = 0; c < 8; c++) {
    p[c][0] = (c & 1) ? hx : -hx;
    p[c][1] = (c & 2) ? hy : -hy;
    p[c][2] = (c & 4) ? 0.0 : -depth;
  }
  std::vector<Triangle> t;
  add_quad(&t, p[0], p[2], p[3], p[1]);
  add_quad(&t, p[4], p[5], p[7], p[6]);
  add_quad(&t, p[0], p[1], p[5], p[4]);
  add_quad(&t, p[2], p[6], p[7], p[3]);
  add_quad(&t, p[0], p[4], p[6], p[2]);
  add_quad(&t, p[1], p[3], p[7], p[5]);
  return t;
}

TEST_F(MeshToolCutTest, TheHeadsSecondRotaryAxisTurnsTheMesh) {
  // A HEAD machine whose rotary 2 turns about Z, at 90 degrees with rotary 1
  // at 0: the block of 2 x 6 is turned into 6 x 2 about the spindle point.
  g_machine_definition.rotary_type = kRotaryHead;
  g_machine_definition.rotary1_axis = 0;
  g_machine_definition.rotary1_turned_axes[0] = 1;
  g_machine_definition.rotary1_turned_axes[1] = 2;
  g_machine_definition.rotary2_axis = 2;
  g_machine_definition.rotary2_turned_axes[0] = 0;
  g_machine_definition.rotary2_turned_axes[1] = 1;
  define_mesh_tool(block_mesh(1.0, 3.0, 4.0));
  make_box(0, 0, 0, 20, 20, 10, 1.0);
  const double machine[5] = {10.37, 9.61, 11.23, 0.0, 90.0};
  set_machine_position(machine);
  refresh_rotary_angle_cache();
  place(machine[0], machine[1], machine[2] - 4.0);
  const double lo[3] = {7.37, 8.61, 7.23}, hi[3] = {13.37, 10.61, 11.23};
  EXPECT_EQ(compare_all_dexels([&](int f, const double* p) { return box_span(lo, hi, f, p); }, 1e-9), 0);
  const double zero[5] = {0, 0, 0, 0, 0};
  set_machine_position(zero);
  refresh_rotary_angle_cache();
}

TEST_F(MeshToolCutTest, APlacedWorkIsCutInItsOwnFrame) {
  // The work moved by (100, 0, 0) in the machine: its box [0, 20] lies at
  // machine X 100 to 120, so the placed mesh is compared with it in the
  // work's frame.
  define_mesh_tool(cube_mesh(2.0));
  const double box[6] = {0, 0, 0, 20, 20, 10};
  Transform3x4 placement{};
  placement.m[0] = 1;
  placement.m[4] = 1;
  placement.m[8] = 1;
  placement.m[9] = 100;
  ASSERT_EQ(create_box_work(work_.get(), box, placement, 1.0), 1);
  ASSERT_EQ(prepare_dexel_direction_contexts(work_.get()), 1);
  for (int k = 0; k < 3; k++) {
    box_min_[k] = box[k];
    box_max_[k] = box[3 + k];
  }
  const double spindle[3] = {110.37, 9.61, 11.23};
  place_mesh(spindle, 4.0);
  const double lo[3] = {8.37, 7.61, 7.23}, hi[3] = {12.37, 11.61, 11.23};
  EXPECT_EQ(compare_all_dexels([&](int f, const double* p) { return box_span(lo, hi, f, p); }, 1e-9), 0);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 1);
}

TEST_F(MeshToolCutTest, APlacementBelowTheWorkRemovesNothing) {
  define_mesh_tool(cube_mesh(2.0));
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  // The cube hangs below the work (z -5 to -1) while the kernel's ranges,
  // reaching up the axis, still cover the grid.
  const double spindle[3] = {5.3, 5.3, -1.0};
  g_step_removed_volume = 0.0;
  place_mesh(spindle, 4.0);
  EXPECT_EQ(compare_all_dexels([](int, const double*) { return std::vector<Span>{}; }, 0.0), 0);
  EXPECT_EQ(g_alarm_flags.material_removed.load(), 0);
  EXPECT_EQ(g_step_removed_volume, 0.0);
  for (const MeshToolDexelFamily& family : g_mesh_tool_dexel_buffers.families) EXPECT_TRUE(family.touched.empty());
}

TEST_F(MeshToolCutTest, BuffersOfAnotherGridAreRemadeBeforeACut) {
  define_mesh_tool(cube_mesh(2.0));
  make_box(0, 0, 0, 4, 4, 4, 1.0);
  ASSERT_EQ(allocate_mesh_tool_dexel_buffers(work_.get()), 1);
  // A larger work at a finer pitch: the old buffers are far too small.
  make_box(0, 0, 0, 20, 20, 10, 0.5);
  const double spindle[3] = {10.37, 9.61, 11.23};
  place_mesh(spindle, 4.0);
  const double lo[3] = {8.37, 7.61, 7.23}, hi[3] = {12.37, 11.61, 11.23};
  EXPECT_EQ(compare_all_dexels([&](int f, const double* p) { return box_span(lo, hi, f, p); }, kExact), 0);
  EXPECT_EQ(g_mesh_tool_dexel_buffers.nx, work_->nx);
}

TEST_F(MeshToolCutTest, ThreeCrossingsCutOneIntervalAndOverflowedDexelsNone) {
  make_box(0, 0, 0, 10, 10, 10, 1.0);
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  ASSERT_EQ(make_mesh_tool_buffers(*work_), 1);
  MeshToolDexelFamily& z = g_mesh_tool_dexel_buffers.families[kFamilyZ];
  const int64_t three = dexel_index(*work_, kFamilyZ, 3, 3), crowded = dexel_index(*work_, kFamilyZ, 6, 6);
  for (double v : {7.0, 2.0, 5.0}) append_mesh_tool_dexel_hit(&z, three, v);
  // Past the slots the list moves to the heap; past 10000 values the dexel
  // is given up.
  for (int k = 0; k <= kMeshToolDexelHitLimit; k++) append_mesh_tool_dexel_hit(&z, crowded, 1.0 + k * 1e-4);
  EXPECT_EQ(z.counts[static_cast<size_t>(crowded)], kMeshToolDexelOverflowed);
  EXPECT_EQ(append_mesh_tool_dexel_hit(&z, crowded, 3.0), 0);
  sort_mesh_tool_dexels(*current_family(*work_, kFamilyZ), &z);
  subtract_mesh_tool_dexels_direction(&g_dexel_direction_contexts[kContextZ], &z);
  EXPECT_EQ(dexel_values(kFamilyZ, 3, 3), (std::vector<double>{0, 2, 7, 10}));
  EXPECT_EQ(dexel_values(kFamilyZ, 6, 6), (std::vector<double>{0, 10}));
  EXPECT_DOUBLE_EQ(g_dexel_direction_contexts[kContextZ].removed_volume, 5.0);
  empty_mesh_tool_buffers();
  EXPECT_EQ(z.counts[static_cast<size_t>(crowded)], 0);
  EXPECT_TRUE(z.touched.empty());
}

TEST_F(MeshToolCutTest, TheBufferServiceAllocatesForTheCurrentWork) {
  WorkModel& work = g_work_models[0];
  const double box[6] = {0, 0, 0, 5, 5, 5};
  ASSERT_EQ(create_box_work_identity(&work, box, 1.0), 1);
  allocate_mesh_tool_dexel_buffers();  // the host request the tool table reader makes
  EXPECT_TRUE(mesh_tool_buffers_match(work));
  free_mesh_tool_dexel_buffers(&work);
  EXPECT_FALSE(mesh_tool_buffers_match(work));
  free_work_model(&work);
  work = WorkModel{};
}

}  // namespace

// The subtraction's rows handed to eight cutting threads leave the work,
// its attributes and ids and the placement's volume as one thread does.
TEST_F(MeshToolCutTest, EightCuttingThreadsCutWhatOneThreadCuts) {
  struct Outcome {
    std::vector<std::vector<double>> dexels[3];
    std::vector<int32_t> ids[3];
    double volume = 0.0;
  };
  auto cut = [&](int32_t threads) {
    g_cutting_thread_request = threads;
    if (threads > 1) {
      EXPECT_EQ(start_cutting_pool(), threads);
    }
    define_mesh_tool(capsule_mesh(5.0, 30.0, 48, 12, 0.0137), 2, 0.5);
    make_box(-3, -3, 0, 13, 13, 10, 0.5);
    Outcome outcome;
    const double spindles[2][3] = {{5.31, 4.77, 36.3}, {7.1, 6.2, 35.1}};
    for (const double* spindle : spindles) {
      g_new_surface_attributes.ids[0] = g_new_surface_attributes.ids[1] = static_cast<int32_t>(spindle[0]);
      place_mesh(spindle, 30.0);
      outcome.volume += g_step_removed_volume;
    }
    stop_cutting_pool();
    g_cutting_thread_request = 0;
    std::vector<int32_t> ids(kMaxDexelBoundaries);
    for (int f = 0; f < 3; f++)
      for (int32_t b = 0; b < lines(axis_b(f)); b++)
        for (int32_t a = 0; a < lines(axis_a(f)); a++) {
          outcome.dexels[f].push_back(dexel_values(f, a, b));
          const int32_t n = load_dexel_values_ids(*current_family(*work_, f), dexel_index(*work_, f, a, b),
                                                  nullptr, ids.data());
          outcome.ids[f].insert(outcome.ids[f].end(), ids.begin(), ids.begin() + n);
        }
    return outcome;
  };
  const Outcome one = cut(1);
  const Outcome eight = cut(8);
  EXPECT_GT(one.volume, 0.0);
  EXPECT_EQ(std::bit_cast<uint64_t>(one.volume), std::bit_cast<uint64_t>(eight.volume));
  for (int f = 0; f < 3; f++) {
    EXPECT_EQ(one.dexels[f], eight.dexels[f]) << f;
    EXPECT_EQ(one.ids[f], eight.ids[f]) << f;
  }
}
