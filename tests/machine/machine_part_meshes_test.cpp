// Tests of the part model loader: meshes in the machine frame with their
// offsets and in falling order, which models the checks and the machine type
// load, the top-up, the regions and free boxes, the reference point of the
// basic models, the vices and the vice command, broken files, and freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host/check_modes.h"
#include "host/machine_reader_services.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_meshes.h"
#include "machine/machine_part_models.h"
#include "machine_test_support.h"
#include "part_mesh_test_support.h"
#include "work_files/stl/stl_records.h"

namespace {

using namespace part_mesh_test;

// Gives the tests a writable reference to the global models, so they can read what a load left
// there and also plant marks in it.
MachinePartModels& parts() { return g_machine_part_models; }

// Fixture that works on process-wide state: the check modes and the part models are globals, so a
// test sets its checks first and then reads a machine text, because the read decides by those
// checks what to load.
class PartMeshTest : public MachineTest {
 protected:
  // The base fixture is set up first, then the check modes are put back to their defaults and the
  // fake reader services installed, so that failed loads end up in recorded_messages().
  void SetUp() override {
    MachineTest::SetUp();
    reset_check_modes_to_defaults();
    install_part_model_reader_services(&kFakeReaderServices);
  }
  // The check modes outlive the fixture, so they are reset here as well. Otherwise a test in
  // another fixture could start with pair checks left on.
  void TearDown() override {
    reset_check_modes_to_defaults();
    MachineTest::TearDown();
  }

  // Writes the facets as an ASCII STL file in the test folder and returns its path, ready to be
  // put after a MODEL key in a machine text.
  std::string model(const std::string& name, const std::vector<StlFacet>& facets) {
    return folder_.write(name, ascii_stl(facets));
  }
  // A closed axis-aligned box from lo to hi. It has six faces of two triangles, so a slab that
  // loads whole counts 12 triangles.
  std::string slab(const std::string& name, std::array<double, 3> lo, std::array<double, 3> hi) {
    return model(name, box_faces(lo.data(), hi.data()));
  }
  // Replaces the set of active checks and does not add to it: codes from an earlier call are reset
  // first. An empty list therefore leaves just the defaults.
  static void checks_on(std::initializer_list<int32_t> codes, int32_t mode = kStructurePairCheckStop) {
    reset_check_modes_to_defaults();
    for (int32_t code : codes) g_check_modes.structure_pairs[code] = mode;
  }
  // The exact text expected in recorded_messages() when the model file at this path is refused:
  // caption, separator, then the path as the machine text gave it.
  std::string message_for(const std::string& path) {
    return std::string("message ") + kModelFileUnreadableCaption + " | " + path;
  }
};

// The vertices of `facets`, each triangle as 9 doubles, `offset` added,
// sorted, for comparison as a set.
std::vector<std::array<double, 9>> vertex_set(const std::vector<StlFacet>& facets, const double* offset) {
  std::vector<std::array<double, 9>> set;
  for (const StlFacet& f : facets) {
    std::array<double, 9> t;
    // The nine values are three vertices of x, y, z, so i % 3 picks the axis of the offset. Index
    // 7, for instance, is the y of the third vertex and gets offset[1].
    for (int i = 0; i < 9; i++) t[i] = f.vertices[i] + offset[i % 3];
    set.push_back(t);
  }
  // The loader reorders the table's triangles by height, so both sides are sorted before they are
  // compared. Duplicate triangles stay in the list and still count.
  std::sort(set.begin(), set.end());
  return set;
}

// Each bounds record matches its triangle, and the order falls by maximum z.
void expect_bounds_in_falling_order(const PartMesh& mesh) {
  // The size checks come first because the loop indexes both arrays by triangle_count. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(mesh.triangles.size(), static_cast<size_t>(mesh.triangle_count));
  ASSERT_EQ(mesh.bounds.size(), mesh.triangles.size());
  for (int t = 0; t < mesh.triangle_count; t++) {
    const double* v = mesh.triangles[t].vertices;
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(mesh.bounds[t].min[i], std::min({v[i], v[3 + i], v[6 + i]})) << t;
      EXPECT_EQ(mesh.bounds[t].max[i], std::max({v[i], v[3 + i], v[6 + i]})) << t;
    }
    // Equal maxima are allowed, as with the two triangles of a level face. The first triangle has
    // no predecessor to compare with.
    if (t > 0) {
      EXPECT_GE(mesh.bounds[t - 1].max[2], mesh.bounds[t].max[2]) << t;
    }
  }
}

// Capacity is checked as well as size: a vector that was merely cleared would keep its storage and
// fail here, so this tells a released mesh from an emptied one.
bool empty_mesh(const PartMesh& mesh) {
  return mesh.triangle_count == 0 && mesh.triangles.empty() && mesh.bounds.empty() &&
         mesh.triangles.capacity() == 0 && mesh.bounds.capacity() == 0;
}

// Which models hold triangles, as one line.
std::string loaded_models() {
  // The tokens come out in a fixed order, T, T1, T2, V, H2, H1, H, B, and expected strings must
  // follow it. A machine with a table, the first vice and a head gives "T V0 H".
  const MachinePartModels& p = parts();
  std::string line;
  auto add = [&line](const std::string& token) { line += (line.empty() ? "" : " ") + token; };
  if (p.table_mesh.triangle_count) add("T");
  // The first rotary table is reported by its region count and not by triangles, since regions may
  // be empty. "T1:19" can thus stand for a table with triangles in only a few regions.
  if (p.table1_region_count) add("T1:" + std::to_string(p.table1_region_count));
  if (p.table2_mesh.triangle_count) add("T2");
  for (int vice = 0; vice < kMaxVices; vice++)
    if (p.vice_meshes[vice].triangle_count) add("V" + std::to_string(vice));
  if (p.head2_mesh.triangle_count) add("H2");
  if (p.head1_mesh.triangle_count) add("H1");
  if (p.head_mesh.triangle_count) add("H");
  // One token stands for all basic entries, so the loop stops at the first that holds triangles.
  // How many are filled has to be checked separately.
  for (const PartMesh& entry : p.basic_regions)
    if (entry.triangle_count) {
      add("B");
      break;
    }
  return line;
}

TEST_F(PartMeshTest, MeshesLoadInTheMachineFrameWithOffsetsAndInFallingOrder) {
  // The fixed seed makes the run repeatable. The expected values are worked out from the generated
  // facets, so they hold whatever numbers the distribution yields.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-200, 200);
  std::vector<StlFacet> facets;
  for (int t = 0; t < 30; t++) {
    StlFacet f{};
    // Whole numbers this small are exact in the 32-bit floats of a binary STL, and adding 30.5 is
    // exact in double. That is why the comparisons below can use equality without a tolerance.
    for (double& v : f.vertices) v = coordinate(random);
    facets.push_back(f);
  }
  const std::string table = folder_.write("table.stl", binary_stl(facets));
  // The heights 5, 90, 50 are deliberately not in falling order, so sorting the head like the
  // table would show up in the vertex comparison.
  const std::vector<StlFacet> head_facets = {near(0, 0, 5), near(0, 0, 90), near(3, 4, 50)};
  const std::string head = model("head.stl", head_facets);
  // Both models need a check that uses them: the first code brings in the table and the second the
  // head. Without them the files would be named but not loaded.
  checks_on({kToolVsTable, kHeadVsWork});
  ASSERT_EQ(read_text("ROTARY TYPE = HEAD\nTABLE MODEL = " + table + "\nTABLE MODEL OFFSET = 10, -20, 30.5\n" +
                      "HEAD MODEL = " + head + "\nHEAD MODEL OFFSET = 0, 0, 40\n"),
            1);
  EXPECT_TRUE(recorded_messages().empty());

  const PartMesh& mesh = parts().table_mesh;
  ASSERT_EQ(mesh.triangle_count, 30);
  const double table_offset[3] = {10, -20, 30.5}, none[3] = {0, 0, 0};
  // The loaded mesh is taken with no offset and the source facets with the table offset, which
  // shows that the loader has already added it to the stored vertices.
  EXPECT_EQ(vertex_set(mesh.triangles, none), vertex_set(facets, table_offset));
  expect_bounds_in_falling_order(mesh);
  for (int i = 0; i < 3; i++) {
    double lo = 1e300, hi = -1e300;
    for (const StlFacet& f : facets)
      for (int v = 0; v < 3; v++) {
        lo = std::min(lo, f.vertices[3 * v + i]);
        hi = std::max(hi, f.vertices[3 * v + i]);
      }
    EXPECT_EQ(mesh.box_min[i], lo + table_offset[i]) << i;
    EXPECT_EQ(mesh.box_max[i], hi + table_offset[i]) << i;
  }

  // The head keeps the file order, has no bounds, and gets its box corners.
  const HeadMesh& h = parts().head_mesh;
  ASSERT_EQ(h.triangle_count, 3);
  for (int t = 0; t < 3; t++)
    for (int i = 0; i < 9; i++) {
      // The head offset is 0, 0, 40, so only every third value, the z, moves. Comparing by index
      // also proves that the file order was kept.
      EXPECT_EQ(h.triangles[t].vertices[i], head_facets[t].vertices[i] + (i % 3 == 2 ? 40 : 0)) << t;
    }
  // The lowest facet lies at z 5 and the highest at 90, so with the offset of 40 the box runs from
  // 45 to 130. The facet at (3, 4) sets the x and y maxima of 4 and 5.
  const double head_min[3] = {0, 0, 45}, head_max[3] = {4, 5, 130};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(h.box_min[i], head_min[i]);
    EXPECT_EQ(h.box_max[i], head_max[i]);
  }
  // Bit i of the corner number selects the maximum on axis i. Corner 5 is binary 101, so it takes
  // maximum x, minimum y and maximum z: (4, 0, 130).
  for (int k = 0; k < 8; k++)
    for (int i = 0; i < 3; i++) EXPECT_EQ(h.box_corners[k][i], (k >> i) & 1 ? head_max[i] : head_min[i]) << k;
}

TEST_F(PartMeshTest, ChecksAndTheMachineTypeDecideWhichModelsLoad) {
  std::string names;
  const char* const keys[] = {"TABLE", "TABLE1", "TABLE2", "VICE", "HEAD", "HEAD1", "HEAD2", "BASIC"};
  double place = 0;
  for (const char* key : keys) {
    // The slabs are 10 wide and start 20 apart along x, so no two models share space.
    std::string path = slab(std::string(key) + ".stl", {place, 0, 0}, {place + 10, 10, 10});
    names += std::string(key) + " MODEL = " + path + "\n";
    place += 20;
  }
  struct Case {
    const char* rotary_type;
    std::initializer_list<int32_t> checks;
    const char* loaded;
  };
  // A row names the machine type, the active checks and the expected loaded_models() line. A pair
  // check brings in both of its sides where the machine type has them: kHead2VsBasic on a HEAD
  // machine loads H2 and B. The first rotary table is one region on a MIX machine but 19 on a
  // TABLE machine.
  const Case cases[] = {
      {"HEAD", {}, "V0"},  // a named vice loads with every check off
      {"HEAD", {kToolVsTable}, "T V0"},
      {"HEAD", {kToolVsTable1}, "V0"},  // no first rotary table on a HEAD machine
      {"HEAD", {kHeadVsTable2}, "V0 H"},
      {"HEAD", {kHead2VsBasic}, "V0 H2 B"},
      {"HEAD", {kArborVsBasic}, "V0 B"},
      {"MIX", {kArborVsTable1}, "T1:1 V0"},
      {"MIX", {kToolVsTable2}, "V0"},
      {"MIX", {kHead2VsWork}, "V0"},  // no second rotary head on a MIX machine
      {"MIX", {kHead1VsTable1}, "T1:1 V0 H1"},
      {"TABLE", {kHeadVsTable1}, "T1:19 V0 H"},
      {"TABLE", {kToolVsTable2, kHead2VsTable}, "T T2 V0"},
      {"TABLE", {kHead1VsVice}, "V0"},  // no HEAD1 on a TABLE machine
      {"", {kHead1VsTable}, "T V0 H1"},
  };
  for (const Case& c : cases) {
    checks_on(c.checks);
    // An empty type leaves the ROTARY TYPE line out altogether, which tests a machine whose text
    // names no type.
    std::string type = *c.rotary_type ? std::string("ROTARY TYPE = ") + c.rotary_type + "\n" : "";
    // All eight models are named in every case, so a difference in the result comes from the type
    // and the checks. The exact match also shows that a read drops what the case before had
    // loaded.
    ASSERT_EQ(read_text(type + names), 1);
    EXPECT_EQ(loaded_models(), c.loaded) << c.rotary_type << " " << c.checks.size();
  }
  // The pause value counts as on.
  checks_on({kToolVsTable}, kStructurePairCheckPause);
  ASSERT_EQ(read_text("ROTARY TYPE = HEAD\n" + names), 1);
  EXPECT_EQ(loaded_models(), "T V0");
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(PartMeshTest, TopUpLoadsOnlyTheModelsNotLoadedYet) {
  const std::string text = "ROTARY TYPE = HEAD\nTABLE MODEL = " + slab("t.stl", {0, 0, 0}, {9, 9, 9}) +
                           "\nHEAD MODEL = " + slab("h.stl", {0, 0, 50}, {9, 9, 60}) +
                           "\nVICE MODEL = " + slab("v.stl", {0, 0, 9}, {3, 3, 12}) + "\n";
  checks_on({kHeadVsWork});
  ASSERT_EQ(read_text(text), 1);
  EXPECT_EQ(loaded_models(), "V0 H");
  parts().head_mesh.box_min[0] = 12345;  // marks: a reload would replace them
  parts().vice_meshes[0].box_min[0] = 12345;

  // The code is set directly because checks_on would reset the modes and switch the head's check
  // off again.
  g_check_modes.structure_pairs[kToolVsTable] = kStructurePairCheckStop;
  // The return value tells whether anything was loaded: 1 here, for the table, and 0 in the
  // repeated call below.
  EXPECT_EQ(load_machine_part_models(), 1);
  EXPECT_EQ(loaded_models(), "T V0 H");
  EXPECT_EQ(parts().head_mesh.box_min[0], 12345);
  EXPECT_EQ(parts().vice_meshes[0].box_min[0], 12345);
  EXPECT_EQ(load_machine_part_models(), 0);  // nothing left to load
}

TEST_F(PartMeshTest, ABrokenModelFileIsReportedAndLeavesItsPartUnloaded) {
  const std::vector<StlFacet> two = {near(0, 0, 0), near(5, 5, 5)};
  std::string missing_vertex = ascii_stl(two);
  size_t first_vertex = missing_vertex.find("   vertex");
  // Removes the first vertex line together with its newline, hence the + 1, so the first facet is
  // left with two vertices and the rest of the text is intact.
  missing_vertex.erase(first_vertex, missing_vertex.find('\n', first_vertex) + 1 - first_vertex);
  std::string not_a_number = ascii_stl(two);
  // Relies on the first vertex starting with the digit 0. The text "nan" is one that common number
  // parsers accept, so the loader has to reject the value itself.
  not_a_number.replace(not_a_number.find("vertex 0"), 8, "vertex nan");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A binary STL has an 80-byte header, a 4-byte count and 50 bytes per facet. The first case
  // holds two facets, 184 bytes, but claims 10, which would need 584. The second is cut after 84 +
  // 50 + 20 bytes, 20 bytes into its second facet.
  const Case cases[] = {
      {"a binary count beyond the file's end", binary_stl(two, 10)},
      {"a binary file cut inside a facet", binary_stl(two).substr(0, 84 + 50 + 20)},
      {"an ASCII facet with two vertices", missing_vertex},
      {"a coordinate that is not a number", not_a_number},
      {"a file of no STL kind", "hello\n"},
      {"an empty file", ""},
  };
  const std::string head = slab("h.stl", {0, 0, 50}, {9, 9, 60});
  checks_on({kToolVsTable, kHeadVsWork});
  for (const Case& c : cases) {
    // Clears the earlier records, so the comparison below proves exactly one message for this
    // case.
    service_calls().clear();
    const std::string table = folder_.write("broken.stl", c.bytes);
    // A refused model does not fail the read: the machine text itself is still accepted with 1.
    ASSERT_EQ(read_text("TABLE MODEL = " + table + "\nHEAD MODEL = " + head + "\n"), 1) << c.what;
    EXPECT_TRUE(empty_mesh(parts().table_mesh)) << c.what;
    EXPECT_EQ(parts().head_mesh.triangle_count, 12) << c.what;  // the others still load
    EXPECT_EQ(recorded_messages(), std::vector<std::string>{message_for(table)}) << c.what;
  }
}

TEST_F(PartMeshTest, BrokenSplitModelsLeaveNoRegionAndAFileGoneSinceTheReadIsReported) {
  // One facet is present while the count claims seven, so the file is refused for both parts that
  // are split into regions.
  const std::string broken = folder_.write("broken.stl", binary_stl({near(0, 0, 0)}, 7));
  checks_on({kToolVsTable1, kToolVsBasic});
  ASSERT_EQ(read_text("ROTARY TYPE = TABLE\nTABLE1 MODEL = " + broken + "\nBASIC MODEL = " + broken + "\n"), 1);
  EXPECT_EQ(parts().table1_region_count, 0);
  for (const PartMesh& region : parts().table1_regions) EXPECT_TRUE(empty_mesh(region));
  for (const PartMesh& region : parts().basic_regions) EXPECT_TRUE(empty_mesh(region));
  // The same path is named for two parts, and the failure is reported once for each of them.
  EXPECT_EQ(recorded_messages().size(), 2u);

  service_calls().clear();
  // With the checks off the read only takes down the table's file name. That leaves room to delete
  // the file before the later load tries to open it.
  checks_on({});
  const std::string table = slab("t.stl", {0, 0, 0}, {9, 9, 9});
  ASSERT_EQ(read_text("TABLE MODEL = " + table + "\n"), 1);
  ASSERT_EQ(std::remove(table.c_str()), 0);
  checks_on({kArborVsTable});
  // Here the failure comes back as the return value too, unlike in a read, which still returns 1
  // when a model is broken.
  EXPECT_EQ(load_machine_part_models(), kStlRefused);
  EXPECT_TRUE(empty_mesh(parts().table_mesh));
  EXPECT_EQ(recorded_messages(), std::vector<std::string>{message_for(table)});
}

TEST_F(PartMeshTest, FirstRotaryTableOfATableMachineSplitsIntoRegions) {
  checks_on({kToolVsTable1});
  ASSERT_EQ(read_text("ROTARY TYPE = TABLE\nTABLE1 MODEL = " + slab("t1.stl", {0, 0, 0}, {90, 90, 90}) +
                      "\nTABLE1 MODEL OFFSET = 0, 0, -20\n"),
            1);
  ASSERT_EQ(parts().table1_region_count, kTable1RegionCount);
  // Each face of the box lies in one region: x low 0, y low 1, bottom 2,
  // x high 3, y high 4, top 5; the offset is in the region boxes.
  struct Expected {
    // A region that holds one flat face has a box without thickness: minimum and maximum agree on
    // the face's axis. The bottom is at z 0 - 20 = -20 and the top at 90 - 20 = 70.
    int region;
    double min[3], max[3];
  };
  const Expected faces[] = {
      {0, {0, 0, -20}, {0, 90, 70}},   {1, {0, 0, -20}, {90, 0, 70}},    {2, {0, 0, -20}, {90, 90, -20}},
      {3, {90, 0, -20}, {90, 90, 70}}, {4, {0, 90, -20}, {90, 90, 70}}, {5, {0, 0, 70}, {90, 90, 70}},
  };
  for (const Expected& e : faces) {
    const PartMesh& region = parts().table1_regions[e.region];
    ASSERT_EQ(region.triangle_count, 2) << e.region;
    expect_bounds_in_falling_order(region);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(region.box_min[i], e.min[i]) << e.region;
      EXPECT_EQ(region.box_max[i], e.max[i]) << e.region;
    }
  }
  // The remaining regions count in table1_region_count although they are empty, so code that walks
  // the regions must cope with meshes of no triangles.
  for (int r = 6; r < kTable1RegionCount; r++) EXPECT_TRUE(empty_mesh(parts().table1_regions[r])) << r;
}

TEST_F(PartMeshTest, BasicModelsGetFreeBoxesAroundTheTableTop) {
  // One file: the inside of a closed box around the table; the table's
  // checks are off, so its file gives the point (30, 0, 0).
  const std::string table = slab("table.stl", {-60, -40, -50}, {60, 40, 0});
  const double lo[3] = {-100, -50, -300}, hi[3] = {100, 50, 200};
  const std::string enclosure = model("enclosure.stl", box_faces(lo, hi, {2, 0, 1}));
  const std::string beside = slab("beside.stl", {300, -50, -50}, {400, 50, 50});
  // The basic offset lowers the enclosure by 100, so its z range of -300 to 200 becomes -400 to
  // 100, which still surrounds the reference point at z 0.
  const std::string machine = "ROTARY TYPE = HEAD\nTABLE MODEL = " + table + "\nTABLE MODEL OFFSET = 30, 0, 0\n" +
                              "BASIC MODEL OFFSET = 0, 0, -100\n";
  checks_on({kToolVsBasic});
  ASSERT_EQ(read_text(machine + "BASIC MODEL = " + enclosure + "\n"), 1);
  // The table's file serves for the reference point alone; its triangles are not kept, because no
  // active check uses the table.
  EXPECT_EQ(parts().table_mesh.triangle_count, 0);
  const double free_min[3] = {-100, -50, -400}, free_max[3] = {100, 50, 100};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(parts().basic_free_box_min[0][i], free_min[i]) << i;
    EXPECT_EQ(parts().basic_free_box_max[0][i], free_max[i]) << i;
  }
  for (int r = 0; r < kBasicRegionCount; r++) {
    // A single basic file is split by face direction, giving two triangles in each of the first
    // six entries. The empty entries pass the bounds check too, since their counts and sizes are
    // all zero.
    EXPECT_EQ(parts().basic_regions[r].triangle_count, r < 6 ? 2 : 0) << r;
    expect_bounds_in_falling_order(parts().basic_regions[r]);
  }
  EXPECT_EQ(parts().basic_regions[2].box_max[2], -400.0);  // the floor, with the offset

  // Two files: each whole in its entry, each with its own free box.
  ASSERT_EQ(read_text(machine + "BASIC MODEL = " + enclosure + "\nBASIC MODEL = " + beside + "\n"), 1);
  EXPECT_EQ(parts().basic_regions[0].triangle_count, 12);
  EXPECT_EQ(parts().basic_regions[1].triangle_count, 12);
  expect_bounds_in_falling_order(parts().basic_regions[0]);
  expect_bounds_in_falling_order(parts().basic_regions[1]);
  for (int r = 2; r < kBasicRegionCount; r++) EXPECT_TRUE(empty_mesh(parts().basic_regions[r])) << r;
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(parts().basic_free_box_min[0][i], free_min[i]) << i;
    EXPECT_EQ(parts().basic_free_box_max[0][i], free_max[i]) << i;
    // A limit of 1e11 in size stands for no limit on that side. The second file bounds its free
    // box on one side only, so all three minima stay open.
    EXPECT_EQ(parts().basic_free_box_min[1][i], -1e11) << i;
  }
  // The second file lies beyond x = 300 (from the point at x = 30): only x.
  EXPECT_EQ(parts().basic_free_box_max[1][0], 300.0);
  EXPECT_EQ(parts().basic_free_box_max[1][1], 1e11);
  EXPECT_EQ(parts().basic_free_box_max[1][2], 1e11);
}

TEST_F(PartMeshTest, ReferencePointOfTheBasicModelsFollowsTheMachineType) {
  const std::string table = slab("table.stl", {-60, -40, -50}, {60, 40, 0});
  const std::string rotary = slab("rotary.stl", {0, 0, 0}, {100, 50, 10});
  const std::string broken = folder_.write("broken.stl", "hello\n");
  const std::string position = "TABLE POSITION = 1, 2, 3\nTABLE OFFSET = 10, 20, 30\n";
  struct Case {
    std::string machine;
    std::initializer_list<int32_t> checks;
    double point[3];
  };
  // With a usable model the point is the middle of its box in x and y and the top in z: a box of
  // 100 by 50 by 10 gives (50, 25, 10), whether or not its mesh is loaded. Without one, a HEAD
  // machine gives zero and MIX or no type the table position. A TABLE machine adds the offset
  // except along the second rotary axis: for C, (1 + 10, 2 + 20, 3); for B, (1 + 10, 2, 3 + 30).
  const Case cases[] = {
      {"ROTARY TYPE = HEAD\nTABLE MODEL = " + table + "\nTABLE MODEL OFFSET = 30, 0, 0\n", {}, {30, 0, 0}},
      {"ROTARY TYPE = HEAD\nTABLE MODEL = " + table + "\nTABLE MODEL OFFSET = 0, 5, 7\n", {kToolVsTable}, {0, 5, 7}},
      {"ROTARY TYPE = HEAD\n" + position, {}, {0, 0, 0}},
      {"ROTARY TYPE = HEAD\nTABLE MODEL = " + broken + "\n", {}, {0, 0, 0}},
      {"ROTARY TYPE = TABLE\nTABLE2 MODEL = " + rotary + "\n" + position, {}, {50, 25, 10}},
      {"ROTARY TYPE = TABLE\nTABLE2 MODEL = " + rotary + "\n" + position, {kToolVsTable2}, {50, 25, 10}},
      {"ROTARY TYPE = TABLE\nROTARY AXIS1 = A\nROTARY AXIS2 = C\n" + position, {}, {11, 22, 3}},
      {"ROTARY TYPE = TABLE\nROTARY AXIS1 = A\nROTARY AXIS2 = B\n" + position, {}, {11, 2, 33}},
      {"ROTARY TYPE = MIX\nTABLE1 MODEL = " + rotary + "\n" + position, {}, {50, 25, 10}},
      {"ROTARY TYPE = MIX\nTABLE1 MODEL = " + rotary + "\n", {kToolVsTable1}, {50, 25, 10}},
      {"ROTARY TYPE = MIX\n" + position, {}, {1, 2, 3}},
      {position, {}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    checks_on(c.checks);
    ASSERT_EQ(read_text(c.machine), 1);
    // No case expects -1, so a component that the function fails to write is noticed, including
    // where the answer is zero.
    double point[3] = {-1, -1, -1};
    basic_model_reference_point(point);
    for (int i = 0; i < 3; i++) EXPECT_EQ(point[i], c.point[i]) << c.machine << " axis " << i;
  }
}

TEST_F(PartMeshTest, VicesTakeTheLastOffsetAndTheViceCommandReplacesThem) {
  const std::string v1 = slab("v1.stl", {0, 0, 0}, {10, 10, 10});
  const std::string v2 = slab("v2.stl", {20, 0, 0}, {30, 10, 10});
  const std::string chosen = slab("chosen.stl", {-50, -50, 0}, {-40, -40, 5});
  // The offset line comes after both vice lines, so the models can be placed only once the text
  // has been read beyond their own lines.
  const std::string file = "VICE MODEL = " + v1 + "\nVICE MODEL = " + v2 + "\nVICE MODEL OFFSET = 1, 2, 3\n";
  ASSERT_EQ(read_text(file), 1);
  // Both vices are placed by the one offset line, the second one too.
  EXPECT_EQ(parts().vice_meshes[0].box_min[0], 1.0);
  EXPECT_EQ(parts().vice_meshes[1].box_min[0], 21.0);
  EXPECT_EQ(parts().vice_meshes[1].box_min[2], 3.0);

  // Takes any mark the read has left, so that the mark found after the vice command must come from
  // the command.
  take_scene_display_list_mark(kViceDisplayList);
  EXPECT_EQ(choose_vice_model(chosen.c_str()), 1);
  EXPECT_EQ(take_scene_display_list_mark(kViceDisplayList), 1);
  EXPECT_EQ(parts().vice_model_count, 1);
  EXPECT_EQ(parts().vices_chosen, 1);
  EXPECT_EQ(parts().vice_model_files[0], chosen);
  EXPECT_EQ(parts().vice_meshes[0].box_min[0], -50.0);  // as the file stands
  expect_bounds_in_falling_order(parts().vice_meshes[0]);
  // The command replaces the whole set of vices, so the second vice's mesh is released and not
  // just left out of the count.
  EXPECT_TRUE(empty_mesh(parts().vice_meshes[1]));

  // A re-read that keeps the chosen vice: it stays where it was, the file's
  // vices follow with their offset.
  ASSERT_EQ(read_text(file, 0), 1);
  EXPECT_EQ(loaded_models(), "V0 V1 V2");
  EXPECT_EQ(parts().vice_meshes[0].box_min[0], -50.0);
  EXPECT_EQ(parts().vice_meshes[1].box_min[0], 1.0);
  EXPECT_EQ(parts().vice_meshes[2].box_min[0], 21.0);

  ASSERT_EQ(read_text(file, 1), 1);
  EXPECT_EQ(loaded_models(), "V0 V1");
  EXPECT_EQ(parts().vice_meshes[0].box_min[0], 1.0);
  EXPECT_EQ(choose_vice_model(""), 0);
  EXPECT_EQ(loaded_models(), "V0 V1");
}

TEST_F(PartMeshTest, FreeingReleasesEveryMeshAndKeepsTheNames) {
  std::string names;
  const char* const keys[] = {"TABLE", "TABLE1", "TABLE2", "VICE", "HEAD", "HEAD1", "HEAD2", "BASIC"};
  for (const char* key : keys)
    names += std::string(key) + " MODEL = " + slab(std::string(key) + ".stl", {0, 0, 0}, {5, 5, 5}) + "\n";
  // Starts from blank modes and switches on every listed pair code, so the machine type alone
  // decides what stays unloaded.
  g_check_modes = CheckModes{};
  for (int32_t code : kStructurePairCodes) g_check_modes.structure_pairs[code] = kStructurePairCheckStop;
  // The expected lines differ by type: a HEAD machine has neither rotary table, MIX has the first
  // table and HEAD1, and TABLE has both tables but neither HEAD1 nor HEAD2.
  const std::pair<const char*, const char*> machines[] = {
      {"HEAD", "T V0 H2 H1 H B"}, {"MIX", "T T1:1 V0 H1 H B"}, {"TABLE", "T T1:19 T2 V0 H B"}};
  for (const auto& [type, loaded] : machines) {
    // A second basic file is added so that two basic entries and two free boxes have been in use
    // before the release.
    ASSERT_EQ(read_text(std::string("ROTARY TYPE = ") + type + "\n" + names + "BASIC MODEL = " +
                        slab("basic2.stl", {50, 0, 0}, {60, 5, 5}) + "\n"),
              1);
    EXPECT_EQ(loaded_models(), loaded) << type;
    free_machine_part_models();  // as the reader and the shell call it
    const MachinePartModels& p = parts();
    EXPECT_EQ(loaded_models(), "") << type;
    EXPECT_TRUE(empty_mesh(p.table_mesh) && empty_mesh(p.table2_mesh)) << type;
    EXPECT_EQ(p.table1_region_count, 0);
    for (const PartMesh& m : p.table1_regions) EXPECT_TRUE(empty_mesh(m)) << type;
    for (const PartMesh& m : p.vice_meshes) EXPECT_TRUE(empty_mesh(m)) << type;
    for (const PartMesh& m : p.basic_regions) EXPECT_TRUE(empty_mesh(m)) << type;
    // The head meshes are another type, without bounds, so empty_mesh does not fit them and the
    // triangle storage is checked directly.
    for (const HeadMesh* h : {&p.head_mesh, &p.head1_mesh, &p.head2_mesh})
      EXPECT_TRUE(h->triangle_count == 0 && h->triangles.capacity() == 0) << type;
    // The free boxes go back to zero with the meshes, so limits from a former machine do not
    // linger.
    for (int file = 0; file < kMaxBasicModels; file++)
      for (int i = 0; i < 3; i++) EXPECT_TRUE(p.basic_free_box_min[file][i] == 0 && p.basic_free_box_max[file][i] == 0);
    // File names and counts survive the release. They are what load_machine_part_models() works
    // from when it loads without a new read.
    EXPECT_FALSE(p.table_model_file.empty());
    EXPECT_EQ(p.basic_model_count, 2);
  }
}

}  // namespace
