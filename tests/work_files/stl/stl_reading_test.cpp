// Tests of the whole-file STL readers: ASCII and binary files in both byte
// orders read to the same facets, the normal and small-coordinate rules, the
// refusal of files that do not hold what they claim, the angle-head turn and
// the extents with the import scaling. Fixtures are written by each test into
// its own temporary folder.
#include "work_files/stl/stl_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/progress.h"
#include "platform/numbers.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/stl/stl_test_files.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The vector must hold at least nine floats, x, y, z for V0, V1 and V2 in turn, because the loop
// reads nine without looking at its size.
FileFacet facet_of(float nx, float ny, float nz, std::vector<float> vertices) {
  FileFacet f{};
  f.values[0] = nx;
  f.values[1] = ny;
  f.values[2] = nz;
  for (int i = 0; i < 9; i++) f.values[3 + i] = vertices[i];
  return f;
}

// EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place, so sums with an offset need
// not match bit for bit. A NaN in either value fails. The lists must hold three and nine numbers.
void expect_facet(const StlFacet& got, const std::vector<double>& normal, const std::vector<double>& vertices,
                  const std::string& what) {
  for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(got.normal[i], normal[i]) << what << " normal " << i;
  for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(got.vertices[i], vertices[i]) << what << " vertex value " << i;
}

// A mesh that no successful read leaves as it is.
StlMesh marked_mesh() {
  StlMesh mesh;
  mesh.facets.resize(1);
  mesh.facets[0].normal[0] = 42;
  mesh.min[0] = 42;
  return mesh;
}

bool still_marked(const StlMesh& mesh) {
  // The empty bounds are part of the mark, so a refused read_stl_facets_with_bounds that had
  // already stored boxes would show up here too.
  return mesh.facets.size() == 1 && mesh.facets[0].normal[0] == 42 && mesh.min[0] == 42 && mesh.bounds.empty();
}

TEST(StlReading, AsciiSpellingsAndLineEndsReadTheSameFacetsWithOffsetAndBox) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // With the offset (10, 20, 30), the vertex (1, 6.25, 3) becomes (11, 26.25, 33) and (0, 0, -2)
  // becomes (10, 20, 28). The normals are directions and must come through without the offset.
  std::string plain = "solid part\n" + ascii_facet("0 0 1", "1 2 3", "4.5 2 3", "1 6.25e+00 3") +
                      ascii_facet("0 -1 0", "-1 0 0", "0 0 -2", "1 0 0") + "endsolid part\n";
  std::string spaced = "SOLID part\n" + ascii_facet("0 0 1", "1 2 3", "4.5 2 3", "1 6.25e+00 3", "end facet") +
                       ascii_facet("0 -1 0", "-1 0 0", "0 0 -2", "1 0 0", "END FACET") + "end solid\n";
  std::string crlf = plain, cr = plain, tabs = plain;
  // The step of 2 passes over the "\r\n" just written. Searching again from p would find the same
  // '\n' once more and the loop would not end.
  for (size_t p = 0; (p = crlf.find('\n', p)) != std::string::npos; p += 2) crlf.replace(p, 1, "\r\n");
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  for (char& c : tabs) c = c == ' ' ? '\t' : c;
  // This facet follows endsolid, so it must not be read. If it were, the mesh would hold three
  // facets and its vertex, (19, 29, 39) after the offset, would widen the box.
  std::string trailing = plain + ascii_facet("1 0 0", "9 9 9", "9 9 9", "9 9 9");
  // The text is taken from the first line end onwards, which replaces the solid line by one of
  // 1006 characters and keeps the facets as they are.
  std::string long_name = "solid " + std::string(1000, 'x') + plain.substr(plain.find('\n'));
  const double offset[3] = {10, 20, 30};
  for (const std::string& text : {plain, spaced, crlf, cr, tabs, trailing, long_name}) {
    std::string path = folder.write("part.stl", text);
    StlMesh mesh;
    ASSERT_EQ(read_stl_facets(kStlKindAscii, path.c_str(), offset, &mesh), 1) << text;
    ASSERT_EQ(mesh.facets.size(), 2u) << text;
    expect_facet(mesh.facets[0], {0, 0, 1}, {11, 22, 33, 14.5, 22, 33, 11, 26.25, 33}, text);
    expect_facet(mesh.facets[1], {0, -1, 0}, {9, 20, 30, 10, 20, 28, 11, 20, 30}, text);
    const double min[3] = {9, 20, 28}, max[3] = {14.5, 26.25, 33};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(mesh.min[i], min[i]) << text;
      EXPECT_EQ(mesh.max[i], max[i]) << text;
    }
    // Boxes for single facets come from read_stl_facets_with_bounds; the plain reader leaves this
    // list empty.
    EXPECT_TRUE(mesh.bounds.empty());
  }
}

TEST(StlReading, BinaryFilesInBothByteOrdersReadTheSameFacetsAcrossBlocks) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-500, 500);
  // 9000 facets of 50 bytes are 450000 bytes of records, enough to exercise reading in more than
  // one block. Because 50 is not a power of two, records do not line up with block sizes that are.
  std::vector<FileFacet> facets(9000);
  for (FileFacet& f : facets) {
    // The normal has length 1 but no component of exactly 1 or -1, so the reader must keep it as
    // stored and not replace it by an axis direction.
    f.values[0] = 0.6f;
    f.values[1] = 0.8f;
    f.values[2] = 0;
    for (int i = 3; i < 12; i++) f.values[i] = coordinate(random);
  }
  std::string little = folder.write("little.stl", binary_stl(facets));
  // The header holds the word facet and 30 bytes follow the last record, less than one more
  // record. Neither may change what is read.
  std::string big = folder.write("big.stl", binary_stl(facets, true, -1, "solid header with facet in it", 30));
  StlMesh from_little, from_big;
  ASSERT_EQ(read_stl_facets(kStlKindBinaryLittle, little.c_str(), nullptr, &from_little), 1);
  ASSERT_EQ(read_stl_facets(kStlKindBinaryBig, big.c_str(), nullptr, &from_big), 1);
  ASSERT_EQ(from_little.facets.size(), facets.size());
  ASSERT_EQ(from_big.facets.size(), facets.size());
  // The box starts inside out, beyond the range of the coordinates, so the first vertex sets both
  // ends.
  double min[3] = {1e11, 1e11, 1e11}, max[3] = {-1e11, -1e11, -1e11};
  for (size_t f = 0; f < facets.size(); f++) {
    for (int i = 0; i < 9; i++) {
      // Widening a float to double is exact, so the comparison can demand equality. ASSERT stops
      // at the first wrong value, where EXPECT could print a failure for thousands of them.
      double want = facets[f].values[3 + i];
      ASSERT_EQ(from_little.facets[f].vertices[i], want) << "facet " << f;
      ASSERT_EQ(from_big.facets[f].vertices[i], want) << "facet " << f;
      min[i % 3] = std::fmin(min[i % 3], want);
      max[i % 3] = std::fmax(max[i % 3], want);
    }
    ASSERT_EQ(from_big.facets[f].normal[1], static_cast<double>(0.8f));
  }
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(from_little.min[i], min[i]);
    EXPECT_EQ(from_little.max[i], max[i]);
    EXPECT_EQ(from_big.min[i], min[i]);
    EXPECT_EQ(from_big.max[i], max[i]);
  }
}

TEST(StlReading, NormalRulesDifferBetweenBinaryAndAscii) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // V0 (0,0,0), V1 (3,0,0), V2 (0,4,0): (V1 - V0) x (V2 - V0) = (0, 0, 12).
  const std::vector<float> flat = {0, 0, 0, 3, 0, 0, 0, 4, 0};
  // V0 (0,0,0), V1 (0,3,0), V2 (0,0,4) wound the other way: (-12, 0, 0).
  const std::vector<float> wall = {0, 0, 0, 0, 0, 4, 0, 3, 0};
  // (1,0,0), (0,1,0), (0,0,1): normal (1,1,1)/sqrt(3).
  const std::vector<float> slope = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // For the slope, V1 - V0 = (-1, 1, 0) and V2 - V0 = (-1, 0, 1), whose cross product is (1, 1,
  // 1). Dividing by its length gives about 0.577 in each component.
  const double third = 1 / std::sqrt(3.0);
  // The formats part ways on a zero normal: binary reading computes it from the vertices, ASCII
  // reading leaves it zero. In both, a component of exactly 1 or -1, tried in the order x, y, z,
  // clears the other two. (1, 0.25, 0.125) must therefore give (1, 0, 0); scaling it to length 1
  // would give an x of about 0.963. (0.5, 1, -1) gives (0, 1, 0) because y is tried before z.
  struct Case {
    const char* name;
    FileFacet facet;
    std::vector<double> binary_normal;
    std::vector<double> ascii_normal;
  } cases[] = {
      {"zero normal", facet_of(0, 0, 0, flat), {0, 0, 1}, {0, 0, 0}},
      {"zero normal, other winding", facet_of(0, 0, 0, wall), {-1, 0, 0}, {0, 0, 0}},
      {"zero normal, slope", facet_of(0, 0, 0, slope), {third, third, third}, {0, 0, 0}},
      {"x unit wins", facet_of(1, 0.25f, 0.125f, flat), {1, 0, 0}, {1, 0, 0}},
      {"negative x unit", facet_of(-1, 0, 0.5f, flat), {-1, 0, 0}, {-1, 0, 0}},
      {"y unit", facet_of(0.5f, 1, 0.25f, flat), {0, 1, 0}, {0, 1, 0}},
      {"z unit", facet_of(0.5f, 0.25f, -1, flat), {0, 0, -1}, {0, 0, -1}},
      {"x tested first", facet_of(1, -1, 0.5f, flat), {1, 0, 0}, {1, 0, 0}},
      {"y tested before z", facet_of(0.5f, 1, -1, flat), {0, 1, 0}, {0, 1, 0}},
      {"no unit component", facet_of(0.6f, 0.8f, 0, flat), {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
  };
  for (const Case& c : cases) {
    std::string binary = folder.write("b.stl", binary_stl({c.facet}));
    const float* v = c.facet.values;
    // Seventeen significant digits are enough to give a double back exactly, so the ASCII file
    // states the same value as the float in the binary file, and a difference between the two
    // results comes from the reading rules.
    auto number = [](float x) { return format_double_general(x, 17); };
    // The argument is an index into the twelve file values: 0 is the normal, and 3, 6 and 9 are
    // the three vertices.
    auto triple = [&](int at) { return number(v[at]) + " " + number(v[at + 1]) + " " + number(v[at + 2]); };
    std::string ascii = folder.write("a.stl", "solid\n" + ascii_facet(triple(0), triple(3), triple(6), triple(9)) +
                                                  "endsolid\n");
    StlMesh from_binary, from_ascii;
    ASSERT_EQ(read_stl_facets(kStlKindBinaryLittle, binary.c_str(), nullptr, &from_binary), 1) << c.name;
    ASSERT_EQ(read_stl_facets(kStlKindAscii, ascii.c_str(), nullptr, &from_ascii), 1) << c.name;
    for (int i = 0; i < 3; i++) {
      // The tolerance leaves room for rounding in a computed normal such as the slope's, yet is
      // far too small to confuse an axis direction with a scaled one.
      EXPECT_NEAR(from_binary.facets[0].normal[i], c.binary_normal[i], 1e-6) << c.name << " binary " << i;
      EXPECT_NEAR(from_ascii.facets[0].normal[i], c.ascii_normal[i], 1e-6) << c.name << " ascii " << i;
    }
  }
}

TEST(StlReading, BinaryCoordinatesBelowTheLimitBecomeZeroButAsciiOnesStay) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string binary =
      folder.write("b.stl", binary_stl({facet_of(0, 0, 1, {5e-15f, -9e-15f, 2e-14f, 1, 0, 0, 0, 1, -1e-15f})}));
  std::string ascii = folder.write(
      "a.stl", "solid\n" + ascii_facet("0 0 1", "5e-15 -9e-15 2e-14", "1 0 0", "0 1 -1e-15") + "endsolid\n");
  StlMesh from_binary, from_ascii;
  ASSERT_EQ(read_stl_facets(kStlKindBinaryLittle, binary.c_str(), nullptr, &from_binary), 1);
  ASSERT_EQ(read_stl_facets(kStlKindAscii, ascii.c_str(), nullptr, &from_ascii), 1);
  // The limit lies between 9e-15 and 2e-14: the first two coordinates are cleared and the third is
  // kept. Index 8 is the z of V2, stored as -1e-15.
  const double* b = from_binary.facets[0].vertices;
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
  // The file holds a float, and 2e-14f widened to double is not the double 2e-14, so the expected
  // value takes the same way through float.
  EXPECT_EQ(b[2], static_cast<double>(2e-14f));
  EXPECT_EQ(b[8], 0);
  // -0.0 compares equal to 0, so the checks above would accept it. This one demands that the
  // cleared coordinate lost its sign too.
  EXPECT_FALSE(std::signbit(b[1]));
  const double* a = from_ascii.facets[0].vertices;
  // The ASCII numbers must be parsed as doubles and stay as written; a detour through float would
  // already break this equality.
  EXPECT_EQ(a[0], 5e-15);
  EXPECT_EQ(a[8], -1e-15);
  double max[3], min[3];
  // The extents reader takes max before min, which is easy to swap because both are arrays of
  // three doubles. The zero in min[2] shows that it clears small coordinates too; otherwise the
  // result would be -1e-15.
  ASSERT_EQ(read_stl_extents(kStlKindBinaryLittle, binary.c_str(), max, min), 1);
  EXPECT_EQ(min[1], 0);
  EXPECT_EQ(min[2], 0);
}

TEST(StlReading, FilesThatDoNotHoldWhatTheyClaimAreRefusedAndLeaveTheMeshAlone) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::vector<float> tri = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::string good = ascii_facet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
  // Two facets make 184 bytes. Cutting off 10 leaves 174, which ends inside the second record
  // although the count field still says 2.
  std::string whole = binary_stl({facet_of(0, 0, 1, tri), facet_of(0, 0, 1, tri)});
  FileFacet nan_vertex = facet_of(0, 0, 1, tri);
  // Index 7 is the y of V1: three values for the normal, three for V0, then x. Index 11 below is
  // the z of V2, the last value of the record.
  nan_vertex.values[7] = static_cast<float>(kNan);
  FileFacet inf_vertex = facet_of(0, 0, 1, tri);
  inf_vertex.values[11] = -std::numeric_limits<float>::infinity();
  // Several cases put the bad part after a good facet, so a reader that stored facets as it went
  // would be caught with a changed mesh. In the case of vertices restarted by outer, the file has
  // three vertex lines, but "outer loop" starts the count again and leaves one vertex at endfacet,
  // too few for a triangle.
  struct Case {
    const char* name;
    std::string bytes;
    StlKind kind;
  } cases[] = {
      {"count above the file's room", binary_stl({facet_of(0, 0, 1, tri)}, false, 2), kStlKindBinaryLittle},
      {"count of four billion", binary_stl({facet_of(0, 0, 1, tri)}, false, 0xfffffff0u), kStlKindBinaryLittle},
      {"truncated inside the last facet", whole.substr(0, whole.size() - 10), kStlKindBinaryLittle},
      {"no count field", std::string(60, '\0'), kStlKindBinaryLittle},
      {"big-endian count read as such", whole, kStlKindBinaryBig},
      {"NaN vertex", binary_stl({facet_of(0, 0, 1, tri), nan_vertex}), kStlKindBinaryLittle},
      {"infinite vertex", binary_stl({inf_vertex}, true), kStlKindBinaryBig},
      {"two vertices", "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\nendfacet\n",
       kStlKindAscii},
      {"endfacet without a facet", "solid\n" + good + "endfacet\nendsolid\n", kStlKindAscii},
      {"vertices restarted by outer", "solid\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nouter loop\n"
       "vertex 0 1 0\nendfacet\n", kStlKindAscii},
      {"cut off inside a facet", "solid\n" + good + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\n", kStlKindAscii},
      {"endsolid inside a facet", "solid\n" + good + "facet normal 0 0 1\nouter loop\nendsolid\n", kStlKindAscii},
      {"NaN in a vertex", "solid\n" + ascii_facet("0 0 1", "0 nan 0", "1 0 0", "0 1 0") + "endsolid\n",
       kStlKindAscii},
      {"overflowing vertex", "solid\n" + ascii_facet("0 0 1", "0 0 0", "1e999 0 0", "0 1 0") + "endsolid\n",
       kStlKindAscii},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string path = folder.write("case" + std::to_string(index++) + ".stl", c.bytes);
    // A fresh mark for each case keeps a mesh changed by one case from failing the next. The
    // second reader gets the same mesh, which is still marked if the first left it alone.
    StlMesh mesh = marked_mesh();
    EXPECT_EQ(read_stl_facets(c.kind, path.c_str(), nullptr, &mesh), kStlRefused) << c.name;
    EXPECT_TRUE(still_marked(mesh)) << c.name;
    SpindleTilt tilt;
    EXPECT_EQ(read_stl_facets_with_bounds(c.kind, path.c_str(), nullptr, &tilt, &mesh), kStlRefused) << c.name;
    EXPECT_TRUE(still_marked(mesh)) << c.name;
    // The caller's arrays must also survive a refusal, so they start at a value that none of the
    // files would produce. The two checks below sample one element of each array.
    double max[3] = {42, 42, 42}, min[3] = {42, 42, 42};
    EXPECT_EQ(read_stl_extents(c.kind, path.c_str(), max, min), kStlRefused) << c.name;
    EXPECT_EQ(max[0], 42) << c.name;
    EXPECT_EQ(min[2], 42) << c.name;
  }
  StlMesh mesh = marked_mesh();
  EXPECT_EQ(read_stl_facets(kStlKindAscii, (folder / "missing.stl").c_str(), nullptr, &mesh), kStlRefused);
  EXPECT_EQ(read_stl_facets(kStlKindBinaryLittle, (folder / "missing.stl").c_str(), nullptr, &mesh), kStlRefused);
  std::string path = folder.write("fine.stl", whole);
  // The file itself is good, so the 0 is due to the kind. Callers must tell three results apart: 1
  // for a mesh that was read, 0 for a kind with no reader, and kStlRefused for a file that failed.
  EXPECT_EQ(read_stl_facets(kStlKindNone, path.c_str(), nullptr, &mesh), 0);
  EXPECT_EQ(read_stl_facets(7, path.c_str(), nullptr, &mesh), 0);
  EXPECT_TRUE(still_marked(mesh));
}

TEST(StlReading, OddButReadableFacetsAreTakenAsTheTextSays) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // A fourth vertex is ignored, a missing number reads 0, a facet line without
  // numbers gives a zero normal, a NaN normal carries no direction, and a
  // facet without a facet line has a zero normal.
  std::string text =
      "solid odd\n"
      "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 9 9 9\nendloop\nendfacet\n"
      "facet normal\nouter loop\nvertex 1 2\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
      "facet normal nan nan 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
      "outer loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
      "endsolid odd\n";
  std::string path = folder.write("odd.stl", text);
  // This mesh is used for three reads without being cleared. The later checks therefore also show
  // that a successful read replaces the old facets and box instead of adding to them.
  StlMesh mesh;
  ASSERT_EQ(read_stl_facets(kStlKindAscii, path.c_str(), nullptr, &mesh), 1);
  ASSERT_EQ(mesh.facets.size(), 4u);
  expect_facet(mesh.facets[0], {0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, "fourth vertex");
  expect_facet(mesh.facets[1], {0, 0, 0}, {1, 2, 0, 1, 0, 0, 0, 1, 0}, "missing numbers");
  expect_facet(mesh.facets[2], {0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, "NaN normal");
  expect_facet(mesh.facets[3], {0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, "no facet line");
  // The maximum of 1 in x shows that the ignored fourth vertex (9, 9, 9) did not reach the box
  // either. The 2 in y comes from the line "vertex 1 2", whose missing z reads as 0.
  EXPECT_EQ(mesh.max[0], 1);
  EXPECT_EQ(mesh.max[1], 2);

  // A binary NaN normal is recomputed from the vertices like a zero one.
  FileFacet nan_normal = facet_of(static_cast<float>(kNan), 0, 0, {0, 0, 0, 2, 0, 0, 0, 2, 0});
  std::string binary = folder.write("nan_normal.stl", binary_stl({nan_normal}));
  ASSERT_EQ(read_stl_facets(kStlKindBinaryLittle, binary.c_str(), nullptr, &mesh), 1);
  // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which gives (0, 0, 1) at
  // length 1.
  expect_facet(mesh.facets[0], {0, 0, 1}, {0, 0, 0, 2, 0, 0, 0, 2, 0}, "binary NaN normal");

  // A file without facets reads as an empty mesh with the starting box.
  std::string empty = folder.write("empty.stl", binary_stl({}));
  ASSERT_EQ(read_stl_facets(kStlKindBinaryLittle, empty.c_str(), nullptr, &mesh), 1);
  EXPECT_TRUE(mesh.facets.empty());
  // With no facet the minimum stays above the maximum. Code that uses the box must look for an
  // empty mesh first, or it gets a size of -2e11.
  EXPECT_EQ(mesh.min[0], 1e11);
  EXPECT_EQ(mesh.max[2], -1e11);
}

TEST(StlReading, AngleHeadTurnsNormalsAndVerticesAfterTheOffset) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // One facet: normal (0, 0, 1) stated, vertices (1,2,3), (4,2,3), (1,5,3).
  std::string path = folder.write(
      "tool.stl", binary_stl({facet_of(0, 0, 1, {1, 2, 3, 4, 2, 3, 1, 5, 3})}));
  const double offset[3] = {0, 0, 1};  // vertices at z = 4 before the turn
  const double cos30 = std::sqrt(3.0) / 2;
  // The tilt lists an on switch, then the angles A, B and C in degrees. With the switch at 0 the A
  // of 90 has no effect. In the third case B is 45 but the result is that of A alone, so B counts
  // when A is 0. C is applied last: (1, 2, 4) turns by A 90 to (1, -4, 2) and then by C 90 to (4,
  // 1, 2).
  struct Case {
    const char* name;
    SpindleTilt tilt;
    bool use_tilt;
    std::vector<double> normal;
    std::vector<double> v0;   // (1, 2, 4) turned
    int32_t flat_code;
  } cases[] = {
      {"no angle head", {0, 90, 0, 0}, true, {0, 0, 1}, {1, 2, 4}, kFacetFlatZ},
      {"no tilt given", {}, false, {0, 0, 1}, {1, 2, 4}, kFacetFlatZ},
      {"A 90 about X: (y, z) to (-z, y)", {1, 90, 45, 0}, true, {0, -1, 0}, {1, -4, 2}, kFacetFlatY},
      {"B 90 about Y: (z, x) to (-x, z)", {1, 0, 90, 0}, true, {1, 0, 0}, {4, 2, -1}, kFacetFlatX},
      {"B -90 about Y: (z, x) to (x, -z)", {1, 0, -90, 0}, true, {-1, 0, 0}, {-4, 2, 1}, kFacetFlatX},
      {"C 90 alone about Z: (x, y) to (-y, x)", {1, 0, 0, 90}, true, {0, 0, 1}, {-2, 1, 4}, kFacetFlatZ},
      {"A 90 then C 90", {1, 90, 0, 90}, true, {1, 0, 0}, {4, 1, 2}, kFacetFlatX},
      {"A -90 about X: (y, z) to (z, -y)", {1, -90, 0, 0}, true, {0, 1, 0}, {1, 4, -2}, kFacetFlatY},
      {"A 30", {1, 30, 0, 0}, true, {0, -0.5, cos30}, {1, 2 * cos30 - 2, 1 + 4 * cos30}, kFacetGeneral},
  };
  for (const Case& c : cases) {
    StlMesh mesh;
    // The offset has to be added before the turn. For A 90, (1, 2, 3) becomes (1, 2, 4) and then
    // (1, -4, 2); turning first and adding the offset afterwards would give (1, -3, 3).
    ASSERT_EQ(read_stl_facets_with_bounds(kStlKindBinaryLittle, path.c_str(), offset, c.use_tilt ? &c.tilt : nullptr,
                                          &mesh),
              1)
        << c.name;
    ASSERT_EQ(mesh.facets.size(), 1u);
    ASSERT_EQ(mesh.bounds.size(), 1u);
    const StlFacet& f = mesh.facets[0];
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(f.normal[i], c.normal[i], 1e-12) << c.name << " normal " << i;
      EXPECT_NEAR(f.vertices[i], c.v0[i], 1e-12) << c.name << " vertex " << i;
    }
    // The code describes the turned normal, not the one in the file: the same facet is flat in Z
    // without a tilt, flat in Y after A 90 and general after A 30.
    EXPECT_EQ(mesh.bounds[0].flat_code, c.flat_code) << c.name;
    for (int i = 0; i < 3; i++) {
      // The expected box is built from the vertices as stored in the mesh, so equality can be
      // exact: rounding in the turn affects both sides alike. With a single facet, the box of the
      // mesh and that of the facet must agree.
      double lowest = std::fmin(f.vertices[i], std::fmin(f.vertices[3 + i], f.vertices[6 + i]));
      double highest = std::fmax(f.vertices[i], std::fmax(f.vertices[3 + i], f.vertices[6 + i]));
      EXPECT_EQ(mesh.min[i], lowest) << c.name;
      EXPECT_EQ(mesh.max[i], highest) << c.name;
      EXPECT_EQ(mesh.bounds[0].min[i], lowest) << c.name;
      EXPECT_EQ(mesh.bounds[0].max[i], highest) << c.name;
    }
  }
}

// Counts the pump calls of the message services.
int g_pump_calls = 0;
// The callback takes no argument that could carry a counter, so it counts in a global, which a
// test has to reset before each measured call.
void count_pump() { g_pump_calls++; }

// The extents depend on process-wide settings, so this fixture saves them before each of its tests
// and puts them back afterwards. Tests outside it, such as the small-coordinate one, also call
// read_stl_extents and would see a scaling left switched on. A new test that changes these globals
// belongs in this fixture.
class StlExtents : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_transform_ = g_stl_import_transform;
    saved_pump_ = g_long_work_pump_enabled;
  }
  // GoogleTest runs this even when an ASSERT has ended the test body early, so the restoring
  // belongs here and not at the end of a test.
  void TearDown() override {
    g_stl_import_transform = saved_transform_;
    g_long_work_pump_enabled = saved_pump_;
    // The pump test installs a struct that is local to its body, so the pointer must not stay
    // installed for later tests.
    install_progress_services(nullptr);
  }
  StlImportTransform saved_transform_;
  int32_t saved_pump_ = 0;
};

TEST_F(StlExtents, ExtentsFollowScalingAndMirroringOnlyWhenAdjusting) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string binary = folder.write("b.stl", binary_stl({facet_of(0, 0, 1, {15, 0, 2, 5, 1, 2, 10, -3, 2})}));
  std::string ascii = folder.write("a.stl", "solid\n" + ascii_facet("0 0 1", "15 0 2", "5 1 2", "10 -3 2") +
                                                "endsolid\n");
  // This is a reference, so the assignments below change the global that the reader consults, not
  // a copy.
  StlImportTransform& t = g_stl_import_transform;
  t.scale_on[0] = 1;
  t.scale_factor[0] = 2;
  t.scale_centre[0] = 10;
  t.mirror_on[1] = 1;
  t.mirror_plane[1] = 5;
  // Scaling gives 10 + (15 - 10) * 2 = 20 and mirroring gives 2 * 5 - y. Mirroring swaps the ends
  // of the range: y = 1, the highest before, becomes 9, the lowest. The limits therefore have to
  // be ordered after the mapping. Axis z has neither switch on and stays at 2.
  struct Case {
    int32_t adjust;
    double min[3];
    double max[3];
  } cases[] = {
      // x: 15, 5, 10 scaled about 10 by 2: 20, 0, 10; y: 0, 1, -3 mirrored at 5: 10, 9, 13.
      {1, {0, 9, 2}, {20, 13, 2}},
      {0, {5, -3, 2}, {15, 1, 2}},
  };
  for (const Case& c : cases) {
    // The scale and mirror switches stay on in both cases, so the second shows that adjust = 0
    // alone turns them off.
    t.adjust = c.adjust;
    for (const std::string& path : {binary, ascii}) {
      double max[3], min[3];
      ASSERT_EQ(read_stl_extents(path == binary ? kStlKindBinaryLittle : kStlKindAscii, path.c_str(), max, min), 1);
      for (int i = 0; i < 3; i++) {
        EXPECT_EQ(min[i], c.min[i]) << path << " adjust " << c.adjust << " axis " << i;
        EXPECT_EQ(max[i], c.max[i]) << path << " adjust " << c.adjust << " axis " << i;
      }
    }
  }
  std::string empty = folder.write("empty.stl", "solid\nendsolid\n");
  double max[3], min[3];
  ASSERT_EQ(read_stl_extents(kStlKindAscii, empty.c_str(), max, min), 1);
  // The starting values here are 9999999 and -9999999, not the 1e11 of the mesh box, so a check
  // for an empty result must match the reader that was called.
  EXPECT_EQ(min[0], 9999999);
  EXPECT_EQ(max[2], -9999999);
  EXPECT_EQ(read_stl_extents(kStlKindNone, empty.c_str(), max, min), 0);
}

TEST_F(StlExtents, BinaryExtentsPumpMessagesAfterEveryFacetWhileEnabled) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  FileFacet f = facet_of(0, 0, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0});
  std::string binary = folder.write("b.stl", binary_stl({f, f, f}));
  std::string ascii = folder.write("a.stl", "solid\n" + ascii_facet("0 0 1", "0 0 0", "1 0 0", "0 1 0") +
                                                "endsolid\n");
  // The braces zero the members that this test does not set.
  ProgressServices services{};
  services.pump_messages = count_pump;
  install_progress_services(&services);
  double max[3], min[3];
  // The path is a reference to the strings above, which outlive the table. One pump per facet
  // gives 3 for the binary file; the ASCII file gives 0 even with pumping enabled.
  struct Case {
    int32_t enabled;
    const std::string& path;
    StlKind kind;
    int pumps;
  } cases[] = {
      {1, binary, kStlKindBinaryLittle, 3},
      {0, binary, kStlKindBinaryLittle, 0},
      {1, ascii, kStlKindAscii, 0},
  };
  for (const Case& c : cases) {
    g_long_work_pump_enabled = c.enabled;
    // The reset must come before the read, or the 3 calls of the first case would still be counted
    // in the second, which expects 0.
    g_pump_calls = 0;
    ASSERT_EQ(read_stl_extents(c.kind, c.path.c_str(), max, min), 1);
    EXPECT_EQ(g_pump_calls, c.pumps) << c.path << " enabled " << c.enabled;
  }
}

}  // namespace
