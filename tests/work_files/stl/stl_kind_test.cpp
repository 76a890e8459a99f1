// Tests of the STL kind detection, the facet count and the byte reversal, on
// files written into a temporary folder of each test.
#include "work_files/stl/stl_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "work_files/stl/stl_test_files.h"

namespace {

// In file order this is the normal (0, 0, 1), then the vertices (0, 0, 0), (1, 0, 0) and (0, 1,
// 0), the same triangle that ascii_solid writes as text.
const FileFacet kFacet = {{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}};

std::string ascii_solid(int facets) {
  std::string text = "solid bracket\n";
  for (int i = 0; i < facets; i++) text += ascii_facet("0 0 1", "0 0 0", "1 0 0", "0 1 0");
  return text + "endsolid bracket\n";
}

// Text of `size` bytes whose only "facet" starts at byte `position`.
std::string text_with_facet_at(size_t position, size_t size) {
  // The filler holds no letter of the searched word, so a match can come from the inserted text
  // alone. The caller must keep position + 5 within size: std::string::replace would otherwise
  // lengthen the text, or throw when position lies past its end.
  std::string text(size, 'x');
  text.replace(position, 5, "FaCeT");
  return text;
}

TEST(StlKind, DetectionFollowsTheBinaryRulesFirstThenTheFacetWord) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // Two facets make a file of 84 + 2 * 50 = 184 bytes. A count of 3 would need 234, so that case
  // fits neither byte order. The big-endian count 2 reads as 33554432 in little-endian order, far
  // above the room, which leaves the reversed reading as the one that fits.
  std::vector<FileFacet> two = {kFacet, kFacet};
  // The last cases pin the limits of the word search. A word starting at byte 249 counts although
  // it runs on to byte 253, so the limit applies to its start. Trailing bytes are accepted after
  // two facets but not after a count of 0, where 50 spare bytes give kind none.
  struct Case {
    const char* name;
    std::string bytes;
    StlKind expected;
  } cases[] = {
      {"little-endian count equal to the facets", binary_stl(two), kStlKindBinaryLittle},
      {"count field byte-reversed", binary_stl(two, true), kStlKindBinaryBig},
      {"big-endian facets too", binary_stl({kFacet}, true), kStlKindBinaryBig},
      {"header holding the word facet", binary_stl(two, false, -1, "solid facet normal"), kStlKindBinaryLittle},
      {"100 trailing bytes", binary_stl(two, false, -1, "x", 100), kStlKindBinaryLittle},
      {"count above the room, no facet word", binary_stl(two, false, 3), kStlKindNone},
      {"count 0, no facet bytes", binary_stl({}), kStlKindBinaryLittle},
      {"count 0 with trailing bytes", binary_stl({}, false, 0, "x", 50), kStlKindNone},
      {"ASCII solid with a name", ascii_solid(2), kStlKindAscii},
      {"50 bytes without facet", std::string(50, 'a'), kStlKindNone},
      {"50 bytes with facet", text_with_facet_at(20, 50), kStlKindAscii},
      {"facet starting at byte 249", text_with_facet_at(249, 300), kStlKindAscii},
      {"facet starting at byte 250", text_with_facet_at(250, 300), kStlKindNone},
      {"empty file", "", kStlKindNone},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string path = folder.write("case" + std::to_string(index++) + ".stl", c.bytes);
    EXPECT_EQ(detect_stl_kind(path.c_str()), c.expected) << c.name;
  }
}

TEST(StlKind, NamesThatDoNotOpenAreKindNoneAndWindowsNamesResolve) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("Parts/Head.STL", binary_stl({kFacet}));
  // The name asked for differs from the written one in its separators and in letter case, and must
  // still reach the file.
  EXPECT_EQ(detect_stl_kind((folder.path() + "\\parts\\head.stl").c_str()), kStlKindBinaryLittle);
  EXPECT_EQ(detect_stl_kind((folder / "missing.stl").c_str()), kStlKindNone);
  // A folder exists but is no readable STL file, so it must give the same answer as a missing
  // name.
  EXPECT_EQ(detect_stl_kind(folder.path().c_str()), kStlKindNone);
  EXPECT_EQ(detect_stl_kind(nullptr), kStlKindNone);
}

TEST(StlKind, BinaryCountIsTheCountFieldWhenItFitsTheFile) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::vector<FileFacet> three = {kFacet, kFacet, kFacet};
  // Three facets give 234 bytes, and a count of 4 would need 284. The count 0xffffffff guards the
  // arithmetic: 84 + 50 * 4294967295 wraps to 34 in 32 bits, which would seem to fit. Where the
  // field is smaller than the room, as with 2, the field is the answer and not the number of
  // records present.
  struct Case {
    const char* name;
    std::string bytes;
    StlKind kind;
    int64_t expected;
  } cases[] = {
      {"little-endian", binary_stl(three), kStlKindBinaryLittle, 3},
      {"big-endian", binary_stl(three, true), kStlKindBinaryBig, 3},
      {"fewer than the room", binary_stl(three, false, 2, "x", 7), kStlKindBinaryLittle, 2},
      {"more than the room", binary_stl(three, false, 4), kStlKindBinaryLittle, kStlRefused},
      {"huge count", binary_stl(three, false, 0xffffffffu), kStlKindBinaryLittle, kStlRefused},
      {"read in the other byte order", binary_stl(three), kStlKindBinaryBig, kStlRefused},
      {"shorter than a header", std::string(83, 'x'), kStlKindBinaryLittle, kStlRefused},
      {"kind none", binary_stl(three), kStlKindNone, 0},
      {"unknown kind", binary_stl(three), 1, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string path = folder.write("case" + std::to_string(index++) + ".stl", c.bytes);
    EXPECT_EQ(count_stl_facets(c.kind, path.c_str()), c.expected) << c.name;
  }
  // A file that does not open counts as 0 here, like an unknown kind, while a file too short for
  // its header is refused. read_stl_facets differs: it refuses a missing file.
  EXPECT_EQ(count_stl_facets(kStlKindBinaryLittle, (folder / "missing.stl").c_str()), 0);
}

TEST(StlKind, AsciiCountTakesEndFacetLinesUpToTheFirstEndSolid) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string spaced = "solid s\n" + ascii_facet("0 0 1", "0 0 0", "1 0 0", "0 1 0", "end facet") +
                       ascii_facet("0 0 1", "0 0 0", "1 0 0", "0 1 0", "END FACET") + "end solid s\n";
  // In the last case the keyword is looked for at the first of the letters e, f, s, o, v in the
  // line. "some endfacet" is tried at the s of "some" and does not count, while "xx endfacet" has
  // none of them before the e and does, hence 1. Text after the first endsolid is ignored, so 2 +
  // 4 facets count as 2.
  struct Case {
    const char* name;
    std::string text;
    int64_t expected;
  } cases[] = {
      {"three facets", ascii_solid(3), 3},
      {"end facet and end solid spelt apart", spaced, 2},
      {"facets after endsolid", ascii_solid(2) + ascii_solid(4), 2},
      {"CRLF line ends", "solid\r\nendfacet\r\nendfacet\r\nendsolid\r\nendfacet\r\n", 2},
      {"CR line ends", "solid\rendfacet\rendsolid\rendfacet\r", 1},
      {"no endsolid", "solid\nendfacet\nendfacet\n", 2},
      {"keyword only at the first of e, f, s, o, v", "solid\nsome endfacet\nxx endfacet\n", 1},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string path = folder.write("case" + std::to_string(index++) + ".stl", c.text);
    EXPECT_EQ(count_stl_facets(kStlKindAscii, path.c_str()), c.expected) << c.name;
  }
}

TEST(StlKind, ByteSwapReversesEachWord) {
  unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The second argument counts four-byte words, not bytes, so 2 covers the whole array.
  byte_swap_words(bytes, 2);
  const unsigned char expected[8] = {4, 3, 2, 1, 8, 7, 6, 5};
  for (int i = 0; i < 8; i++) EXPECT_EQ(bytes[i], expected[i]) << i;
  // Neither a count of zero nor a null pointer may touch memory; the last check shows the first
  // byte still as the swap left it.
  byte_swap_words(bytes, 0);
  byte_swap_words(nullptr, 3);
  EXPECT_EQ(bytes[0], 4);
}

}  // namespace
