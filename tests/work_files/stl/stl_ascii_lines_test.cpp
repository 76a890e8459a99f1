// Tests of the ASCII STL line grammar: keywords found at the first of
// e, f, s, o, v and compared without case, and the three-number scan.
#include "work_files/stl/stl_ascii_lines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Feeds single lines of ASCII STL text to the keyword classifier and to the number scanner and
// compares the results with tables. The classifier reports the keyword and the index where it
// starts; the scanner takes a start index, fills three numbers and returns 1, or -1 when a number
// is not finite. The two are tested apart, with a fixed index for the scanner.
TEST(StlAsciiLines, KeywordsStartAtTheFirstKeywordLetterAndIgnoreCase) {
  struct Case {
    const char* line;
    StlLineKeyword expected;
    int start;
  } cases[] = {
      {"  facet normal 0 0 1\n", StlLineKeyword::kFacet, 2},
      {"\tFACET NORMAL 0 0 1\n", StlLineKeyword::kFacet, 1},
      {"outer loop\n", StlLineKeyword::kOuter, 0},
      {"   Vertex 1 2 3\n", StlLineKeyword::kVertex, 3},
      {"endloop\n", StlLineKeyword::kEndLoop, 0},
      {"end loop\n", StlLineKeyword::kEndLoop, 0},
      {"  endfacet\n", StlLineKeyword::kEndFacet, 2},
      {"End Facet\n", StlLineKeyword::kEndFacet, 0},
      {"endsolid part\n", StlLineKeyword::kEndSolid, 0},
      {"END SOLID\n", StlLineKeyword::kEndSolid, 0},
      {"solid facet\n", StlLineKeyword::kOther, 0},
      {"123 endfacet\n", StlLineKeyword::kEndFacet, 4},
      {"some endfacet\n", StlLineKeyword::kOther, 0},
      {"endfac\n", StlLineKeyword::kOther, 0},
      {"\n", StlLineKeyword::kOther, 1},
      {"", StlLineKeyword::kOther, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that an index left unset would show. A line without a keyword letter reports
    // its length: 1 for a lone newline, 0 for empty text.
    int start = -1;
    EXPECT_EQ(classify_stl_line(c.line, &start), c.expected) << c.line;
    EXPECT_EQ(start, c.start) << c.line;
  }
  EXPECT_EQ(classify_stl_line(nullptr, nullptr), StlLineKeyword::kOther);
}

TEST(StlAsciiLines, NumbersAreFoundAfterTheKeywordAndMissingOnesReadZero) {
  struct Case {
    const char* line;
    int from;
    double expected[3];
  } cases[] = {
      {"facet normal 0 0 1\n", 6, {0, 0, 1}},
      {"vertex 1.5e+01 -2 3\n", 6, {15, -2, 3}},
      {"vertex +4 +.5 -.25\n", 6, {4, 0.5, -0.25}},
      {"vertex\t7\t8\t9\n", 6, {7, 8, 9}},
      {"vertex 1 2\n", 6, {1, 2, 0}},
      {"vertex\n", 6, {0, 0, 0}},
      {"facet\n", 6, {0, 0, 0}},
      {"facet", 6, {0, 0, 0}},
      {"vertex 1,5 2 3\n", 6, {1, 2, 3}},
      {"vertex 1 2 3 4\n", 6, {1, 2, 3}},
      {"vertex 1.5E2 -1e-3 2.5e\n", 6, {150, -0.001, 2.5}},
      {"vertex 12 x 3\n", 6, {12, 3, 0}},
  };
  for (const Case& c : cases) {
    // The -7 values show that missing numbers are written as 0 and not just left. What follows a
    // number in the same word is dropped, so "1,5 2 3" reads as 1, 2, 3, and a word without a
    // number is skipped. In "facet" index 6 lies beyond the terminator, and zeros are still
    // expected.
    double out[3] = {-7, -7, -7};
    EXPECT_EQ(scan_stl_numbers(c.line, c.from, out), 1) << c.line;
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[i], c.expected[i]) << c.line << " number " << i;
  }
}

TEST(StlAsciiLines, TextThatIsNotAFiniteNumberIsReported) {
  // Covers each of the three positions, signs and mixed case. 1e999 is written as a number but
  // exceeds the largest double, about 1.8e308, so it counts as infinite.
  const char* lines[] = {"vertex nan 2 3\n", "vertex 1 -NaN 3\n", "vertex 1 2 inf\n", "vertex 1 2 -Infinity\n",
                         "vertex 1e999 2 3\n", "vertex 1 -1e400 3\n"};
  for (const char* line : lines) {
    double out[3];
    EXPECT_EQ(scan_stl_numbers(line, 6, out), -1) << line;
  }
}

}  // namespace
