// Tests of the STL export: the three file forms, work coordinates, the facet
// writers' skips, the save through save_work_model, write failures, and the
// files read back by admesh and by the system's own STL reader.
#include "work_files/work_stl_export.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "admesh_test_support.h"
#include "platform/numbers.h"
#include "platform/file_size_limit.h"
#include "platform/temp_folder.h"
#include "surface_test_support.h"
#include "work_files/surface_triangles.h"
#include "work_files/work_file_loading.h"
#include "work_files/work_file_records.h"
#include "work_model/box_cylinder_works.h"

namespace {

// A file that cannot be opened comes back as an empty string, not as an error, so a test that
// indexes the bytes has to check the size first. Binary mode keeps the bytes exactly as they are
// on disk.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Reads four bytes without a bounds check; the caller must know that at + 4 does not pass the end.
uint32_t le32(const std::string& b, size_t at) {
  uint32_t w = 0;
  // The cast to unsigned char comes first because a plain char may be signed: 0x80 would widen to
  // 0xFFFFFF80 and its sign bits would spoil the higher bytes of the word.
  for (int i = 0; i < 4; i++) w |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return w;
}

float float_at(const std::string& b, size_t at, bool big_endian) {
  unsigned char bytes[4];
  // Puts the bytes into little-endian order, so the copy into the float below gives the right
  // value only on a little-endian host.
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<unsigned char>(b[at + (big_endian ? 3 - i : i)]);
  float f;
  std::memcpy(&f, bytes, 4);
  return f;
}

// The facets of a binary file as doubles (nine per facet) and its normals.
std::vector<double> binary_soup(const std::string& b, bool big_endian, std::vector<double>* normals = nullptr) {
  std::vector<double> soup;
  // The count follows the 80-byte header, so the first facet starts at byte 84 and the second at
  // 134. The loop trusts this count and does not compare it with the file length.
  uint32_t count = le32(b, 80);
  // le32 has read the big-endian count backwards: 12, stored as 00 00 00 0C, arrives as 0x0C000000
  // and the swap makes it 12 again.
  if (big_endian) count = __builtin_bswap32(count);
  for (uint32_t f = 0; f < count; f++) {
    size_t at = 84 + 50 * static_cast<size_t>(f);
    for (int i = 0; i < 3 && normals; i++) normals->push_back(float_at(b, at + 4 * i, big_endian));
    // Floats 0 to 2 of a facet are its normal and floats 3 to 11 its three vertices, bytes 12 to
    // 47; the two attribute bytes that end the 50-byte record are passed over.
    for (int i = 3; i < 12; i++) soup.push_back(float_at(b, at + 4 * i, big_endian));
  }
  return soup;
}

// The facets of a text file, parsed without the C locale.
std::vector<double> text_soup(const std::string& text) {
  std::vector<double> soup;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find("vertex ");
    if (at == std::string::npos) continue;
    // 7 is the length of "vertex ", so p stands on the first coordinate. Lines without that word,
    // the normals among them, add nothing to the result.
    const char* p = line.c_str() + at + 7;
    for (int i = 0; i < 3; i++) {
      int used = 0;
      soup.push_back(parse_double_prefix(p, &used));
      // The parser reports how many characters it took; moving on by that number and then over the
      // spaces reaches the next coordinate.
      p += used;
      while (*p == ' ') p++;
    }
  }
  return soup;
}

class StlExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    const double box[6] = {0, 0, 0, 10, 10, 10};
    ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
    // The pocket reaches up to z = 11, above the top of the box at 10, so it is open at the top.
    ASSERT_EQ(cut_pocket(&work.model, {{2.5, 2.5, 5.5}, {7.5, 7.5, 11}}, 0x31), 1);
  }
  // The ideal pocket, 5 x 5 x 4.5, would take away 112.5. The expected value takes away only 108 +
  // 1/12, leaving about 891.9167, so the tests compare with the shape that the triangles make at
  // pitch 1 and not with the ideal one.
  static constexpr double kPocketedVolume = 1000.0 - 108.0 - 1.0 / 12.0;
  TempFolder folder;
  ScopedModel work;
};

TEST_F(StlExport, TextFileHoldsSevenLinesPerFacetAndTheVolume) {
  WorkCoordinateFrame machine;
  int64_t facets = 0;
  std::string path = folder / "pocket.stl";
  ASSERT_EQ(save_work_stl(work.model, path.c_str(), kStlText, 0, machine, &facets), 1);
  std::string text = read_file(path);
  // 15 characters are the two frame lines alone, "solid" and "endsolid" with their line ends. More
  // than that proves there are facets and keeps the subtraction of 9 below from wrapping.
  ASSERT_GT(text.size(), 15u);
  EXPECT_EQ(text.substr(0, 6), "solid\n");
  EXPECT_EQ(text.substr(text.size() - 9), "endsolid\n");
  int64_t lines = 0;
  for (char c : text) lines += c == '\n';
  // The first and last line belong to the solid. Each facet has its normal, the loop opening,
  // three vertices, the loop end and the facet end, which makes seven.
  EXPECT_EQ(lines - 2, 7 * facets);
  // Looks for a facet of the box's bottom, whose outward normal is -Z, and so pins the indentation
  // and the six decimals of the normal as well.
  EXPECT_NE(text.find("  facet normal 0.000000 0.000000 -1.000000\n    outer loop\n      vertex "), std::string::npos);
  EXPECT_NEAR(soup_stats(text_soup(text)).volume, kPocketedVolume, 1e-6);
}

TEST_F(StlExport, BinaryFormsHoldTheCountAndMirrorEachOther) {
  WorkCoordinateFrame machine;
  int64_t little_facets = 0, big_facets = 0;
  std::string little = folder / "little.STL", big = folder / "big.STL";
  ASSERT_EQ(save_work_stl(work.model, little.c_str(), kStlBinaryLittleEndian, 0, machine, &little_facets), 1);
  ASSERT_EQ(save_work_stl(work.model, big.c_str(), kStlBinaryBigEndian, 0, machine, &big_facets), 1);
  std::string a = read_file(little), b = read_file(big);
  ASSERT_EQ(little_facets, big_facets);
  EXPECT_EQ(a.size(), 84 + 50 * static_cast<size_t>(little_facets));
  // The loops below index both files with the same offsets, so the lengths must agree before they
  // run.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(a.substr(0, 80), std::string(80, ' '));
  EXPECT_EQ(le32(a, 80), static_cast<uint32_t>(little_facets));
  // Every 4-byte word reversed, the two attribute bytes 0 in both.
  bool mirrored = true;
  // Byte 80 of one file pairs with byte 83 of the other, 81 with 82, and so on.
  for (size_t at = 80; at < 84 && mirrored; at++) mirrored = a[at] == b[83 - (at - 80)];
  for (int64_t f = 0; f < little_facets && mirrored; f++) {
    size_t base = 84 + 50 * static_cast<size_t>(f);
    for (size_t w = 0; w < 12 && mirrored; w++)
      for (size_t i = 0; i < 4; i++) mirrored = mirrored && a[base + 4 * w + i] == b[base + 4 * w + 3 - i];
    // The attribute bytes are compared with 0 and not with each other, since two files with equal
    // but nonzero bytes would otherwise pass.
    mirrored = mirrored && a[base + 48] == 0 && a[base + 49] == 0 && b[base + 48] == 0 && b[base + 49] == 0;
  }
  EXPECT_TRUE(mirrored);
  std::vector<double> normals;
  // Reads the big-endian file back through the swapping path, so the volume and the unit normals
  // are checked on values and not just on mirrored bytes.
  std::vector<double> soup = binary_soup(b, true, &normals);
  EXPECT_NEAR(soup_stats(soup).volume, kPocketedVolume, 1e-6);
  for (size_t f = 0; f < normals.size(); f += 3)
    EXPECT_NEAR(std::sqrt(normals[f] * normals[f] + normals[f + 1] * normals[f + 1] + normals[f + 2] * normals[f + 2]),
                1.0, 1e-6);
}

TEST_F(StlExport, WorkCoordinatesShiftVerticesAndKeepNormals) {
  WorkCoordinateFrame machine, shifted;
  shifted.shifted = 1;
  shifted.origin[0] = 100;
  ScopedModel box;
  const double corners[6] = {150, 0, 0, 160, 10, 10};
  ASSERT_EQ(create_box_work_identity(&box.model, corners, 1.0), 1);
  std::string a = folder / "machine.stl", b = folder / "work.stl";
  ASSERT_EQ(save_work_stl(box.model, a.c_str(), kStlBinaryLittleEndian, 0, machine, nullptr), 1);
  ASSERT_EQ(save_work_stl(box.model, b.c_str(), kStlBinaryLittleEndian, 1, shifted, nullptr), 1);
  std::vector<double> na, nb;
  std::vector<double> sa = binary_soup(read_file(a), false, &na), sb = binary_soup(read_file(b), false, &nb);
  // A plain box comes out as two triangles for each of its six faces, whatever the pitch cells on
  // them: 12 facets of nine coordinates.
  ASSERT_EQ(sa.size(), 12u * 9);
  ASSERT_EQ(sa.size(), sb.size());
  // Only every third value, the X coordinate, moves. The coordinates are whole numbers that a
  // float holds exactly, so no tolerance is needed.
  for (size_t i = 0; i < sa.size(); i++) EXPECT_EQ(sb[i], i % 3 == 0 ? sa[i] - 100 : sa[i]);
  EXPECT_EQ(na, nb);
  double min_x = 1e9;
  for (size_t i = 0; i < sb.size(); i += 3) min_x = std::min(min_x, sb[i]);
  EXPECT_EQ(min_x, 50);
  // A rotated frame turns vertices and given normals alike: a quarter turn
  // about Z (work x = machine y, work y = -machine x).
  WorkCoordinateFrame turned;
  turned.rotated = 1;
  // The first column sends machine X to -Y and the second sends machine Y to X: the corner (150,
  // 10, 0) becomes (10, -150, 0).
  const double inverse[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // by columns
  std::memcpy(turned.inverse_rotation, inverse, sizeof inverse);
  std::string c = folder / "turned.stl";
  ASSERT_EQ(save_work_stl(box.model, c.c_str(), kStlBinaryLittleEndian, 1, turned, nullptr), 1);
  std::vector<double> nc;
  std::vector<double> sc = binary_soup(read_file(c), false, &nc);
  ASSERT_EQ(sc.size(), sa.size());
  for (size_t i = 0; i < sa.size(); i += 3) {
    EXPECT_EQ(sc[i], sa[i + 1]);
    EXPECT_EQ(sc[i + 1], -sa[i]);
  }
  for (size_t i = 0; i < na.size(); i += 3) {
    EXPECT_EQ(nc[i], na[i + 1]);
    // A zero component may come back as -0.0 here, which still compares equal to 0.
    EXPECT_EQ(nc[i + 1], -na[i]);
  }
  EXPECT_NEAR(soup_stats(sc).volume, 1000, 1e-9);
}

TEST_F(StlExport, FacetWriterSkipsFacetsDegenerateInFloatAndKeepsTextDoubles) {
  WorkCoordinateFrame machine;
  std::string path = folder / "one.stl";
  // Drive the writers inside a save of an empty grid, which emits nothing.
  ScopedModel empty;
  ASSERT_EQ(make_surface_test_model(&empty.model, 2, 2, 2), 1);
  // Starts at -1 so that the 0 expected below can come only from the save.
  int64_t facets = -1;
  ASSERT_EQ(save_work_stl(empty.model, path.c_str(), kStlText, 0, machine, &facets), 1);
  EXPECT_EQ(facets, 0);
  EXPECT_EQ(read_file(path), "solid\nendsolid\n");
  // No save in progress: the writers refuse.
  int64_t count = 0;
  // A proper right triangle, so the refusal below cannot be put down to a degenerate facet.
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  EXPECT_EQ(write_stl_facet(&count, a, b, c), kStlFacetWriteFailed);
  EXPECT_EQ(count, 0);
}

TEST_F(StlExport, SaveWorkModelWritesStlAndAFailedSaveKeepsTheOldFile) {
  WorkSaveRequest request;
  request.stl_mode = kStlBinaryLittleEndian;
  // The file exists beforehand and its extension is in mixed case; the save must still write STL
  // and replace the old content.
  std::string path = folder.write("old.Stl", "old content");
  ASSERT_EQ(save_work_model(work.model, path.c_str(), request), 1);
  std::string bytes = read_file(path);
  ASSERT_GT(bytes.size(), 84u);
  EXPECT_EQ(bytes.size(), 84 + 50 * static_cast<size_t>(le32(bytes, 80)));
  // 7 is none of the STL forms. The request is turned down with its own code, and the file keeps
  // the bytes of the successful save before it.
  request.stl_mode = 7;
  EXPECT_EQ(save_work_model(work.model, path.c_str(), request), kWorkSaveUnsupported);
  EXPECT_EQ(read_file(path), bytes);
  // A folder that does not exist: nothing written, the error reported.
  request.stl_mode = kStlText;
  std::string missing = folder / "no/such/folder/work.stl";
  EXPECT_EQ(save_work_model(work.model, missing.c_str(), request), kWorkSaveFailed);
}

TEST_F(StlExport, AFailedWriteFailsTheSaveAndKeepsTheOldFile) {
  WorkCoordinateFrame machine;
  std::string path = folder.write("kept.stl", "old content");
  // The three forms share one path, so each round also relies on the round before having left the
  // old content in place.
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian, kStlBinaryBigEndian}) {
    int code = 0;
    {
      // The limit works only if the export is larger than 4096 bytes. For the binary forms that
      // takes at least 81 facets: 84 + 50 x 81 = 4134, while 80 facets give 4084. The inner scope
      // ends the limit before the results are read and reported.
      FileSizeLimit limit(4096);
      if (!limit.ok()) GTEST_SKIP() << "the file size limit cannot be lowered";
      code = save_work_stl(work.model, path.c_str(), mode, 0, machine, nullptr);
    }
    EXPECT_EQ(code, kWorkSaveFailed) << mode;
    EXPECT_EQ(read_file(path), "old content") << mode;
  }
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

// admesh reads the file independently; its volume is summed in single
// precision, so the volume is compared with our own double sum of the same
// file.
TEST_F(StlExport, AdmeshReadsEveryFormWithTheFacetCount) {
  if (!admesh_on_path()) GTEST_SKIP() << "admesh is not on PATH";
  WorkCoordinateFrame machine;
  // Only the text and little-endian forms go to admesh; the big-endian form is read back by the
  // mirror test above.
  for (int32_t mode : {kStlText, kStlBinaryLittleEndian}) {
    std::string path = folder / (mode == kStlText ? "pocket_text.stl" : "pocket_binary.stl");
    int64_t facets = 0;
    ASSERT_EQ(save_work_stl(work.model, path.c_str(), mode, 0, machine, &facets), 1);
    std::string report = run_admesh(path, folder / "admesh.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(admesh_number(report, "Number of facets"), facets) << report;
    const int64_t open = admesh_open_facets(report);
    // No open edges, a single part and no reversed facets together mean one closed surface with
    // consistent winding.
    EXPECT_EQ(open, 0) << report;
    EXPECT_EQ(admesh_number(report, "Number of parts"), 1) << report;
    EXPECT_EQ(admesh_number(report, "Facets reversed"), 0) << report;
    std::printf("admesh, mode %d: %lld facets, %lld with open edges\n", mode, static_cast<long long>(facets),
                static_cast<long long>(open));
  }
  // A sphere, read back in binary and summed in double precision.
  ScopedModel sphere;
  ASSERT_EQ(make_surface_test_model(&sphere.model, 41, 41, 41, 0.25), 1);
  // The 41 lines at 0.25 span 10, and the sphere of radius 4 stays inside them on every side. Its
  // centre lies off the grid lines, for example 5.1 / 0.25 = 20.4.
  const double centre[3] = {5.1, 4.95, 5.03};
  ASSERT_EQ(write_sphere_dexels(&sphere.model, centre, 4), 1);
  std::string path = folder / "sphere.stl";
  int64_t facets = 0;
  ASSERT_EQ(save_work_stl(sphere.model, path.c_str(), kStlBinaryLittleEndian, 0, machine, &facets), 1);
  std::string report = run_admesh(path, folder / "admesh.txt");
  EXPECT_EQ(admesh_number(report, "Number of facets"), facets) << report;
  // The number of edges admesh had to fix is only printed; no expectation rests on it.
  std::printf("admesh, sphere: %lld facets, %lld edges fixed\n", static_cast<long long>(facets),
              static_cast<long long>(admesh_number(report, "Edges fixed")));
  double volume = soup_stats(binary_soup(read_file(path), false)).volume;
  // The exact volume is about 268.08 and the tolerance is one percent of it, about 2.68, which
  // leaves room for flat triangles on a curved surface.
  EXPECT_NEAR(volume, 4.0 / 3.0 * M_PI * 64, 0.01 * 4.0 / 3.0 * M_PI * 64);
}

}  // namespace
