// Tests of the number scanners of the definition-file readers: where the
// position is left, what each variant converts, and lines that hold no number.
#include "nc/config/number_scanners.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Scanner { kNextDouble, kDoubleAfterComma, kNextInt, kIntAfterComma, kNextFloat, kFloatAfterComma };

const char* scanner_name(Scanner scanner) {
  switch (scanner) {
    case Scanner::kNextDouble: return "scan_next_double";
    case Scanner::kDoubleAfterComma: return "scan_double_after_comma";
    case Scanner::kNextInt: return "scan_next_int";
    case Scanner::kIntAfterComma: return "scan_int_after_comma";
    case Scanner::kNextFloat: return "scan_next_float";
    case Scanner::kFloatAfterComma: return "scan_float_after_comma";
  }
  return "?";
}

// Runs `scanner` from `*position` over `line`; the result widened to double.
double run_scanner(Scanner scanner, int32_t* position, const char* line) {
  double as_double = -99.0;
  int32_t as_int = -99;
  float as_float = -99.0f;
  switch (scanner) {
    case Scanner::kNextDouble: scan_next_double(position, line, &as_double); return as_double;
    case Scanner::kDoubleAfterComma: scan_double_after_comma(position, line, &as_double); return as_double;
    case Scanner::kNextInt: scan_next_int(position, line, &as_int); return as_int;
    case Scanner::kIntAfterComma: scan_int_after_comma(position, line, &as_int); return as_int;
    case Scanner::kNextFloat: scan_next_float(position, line, &as_float); return as_float;
    case Scanner::kFloatAfterComma: scan_float_after_comma(position, line, &as_float); return as_float;
  }
  return -99.0;
}

struct ScanCase {
  const char* line;
  int32_t start;
  Scanner scanner;
  double value;
  int32_t end;  // the position afterwards
};

TEST(NumberScanners, LeaveThePositionOnTheNumberAndConvertIt) {
  const ScanCase cases[] = {
      // A value after a key and '=', scanned from the key, the blank, or the digit itself.
      {"PITCH = 12.5\n", 0, Scanner::kNextDouble, 12.5, 8},
      {"PITCH = 12.5\n", 5, Scanner::kNextDouble, 12.5, 8},
      {"PITCH = 12.5\n", 8, Scanner::kNextDouble, 12.5, 8},
      {"PITCH = 12.5\n", 9, Scanner::kNextDouble, 2.5, 9},  // from inside the number
      {"PITCH = 12.5\n", 0, Scanner::kNextFloat, 12.5, 8},
      {"PITCH = 12.5\n", 0, Scanner::kNextInt, 12, 8},
      // Signs, points and exponents.
      {"A=+5\n", 0, Scanner::kNextDouble, 5, 3},  // '+' is passed over
      {"A=-.5\n", 0, Scanner::kNextDouble, -0.5, 2},
      {"A=.5\n", 0, Scanner::kNextInt, 0, 2},
      {"A=12.7\n", 0, Scanner::kNextInt, 12, 2},
      {"A=1e3\n", 0, Scanner::kNextDouble, 1000, 2},
      {"A=1e3\n", 0, Scanner::kNextFloat, 1000, 2},
      {"A=1e3\n", 0, Scanner::kNextInt, 1, 2},
      {"A=2E-1\n", 0, Scanner::kNextDouble, 0.2, 2},
      {"A=1e\n", 0, Scanner::kNextDouble, 1, 2},
      {"X(3)\n", 0, Scanner::kNextDouble, 3, 2},  // '(' and letters are passed over
      // A minus sign before a letter stops the search and reads 0.
      {"A-B 7\n", 0, Scanner::kNextDouble, 0, 1},
      {"A-B 7\n", 0, Scanner::kNextInt, 0, 1},
      // An empty value stops on the line end.
      {"KEY=\n", 0, Scanner::kNextDouble, 0, 4},
      {"KEY=\n", 0, Scanner::kNextInt, 0, 4},
      // No number-start character at all: 0 and the position unchanged.
      {"KEY=ABC", 0, Scanner::kNextDouble, 0, 0},
      {"KEY=ABC", 2, Scanner::kNextInt, 0, 2},
      {"", 0, Scanner::kNextDouble, 0, 0},
      // The list 1,,3: an empty field is not read as 0.
      {"1,,3\n", 0, Scanner::kNextDouble, 1, 0},
      {"1,,3\n", 0, Scanner::kDoubleAfterComma, 3, 3},
      {"1,,3\n", 3, Scanner::kDoubleAfterComma, 0, 3},
      {"1,,3\n", 0, Scanner::kIntAfterComma, 3, 3},
      {"1,,3\n", 3, Scanner::kIntAfterComma, 0, 3},
      {"1,,3\n", 0, Scanner::kFloatAfterComma, 3, 3},
      {"1,,3\n", 3, Scanner::kFloatAfterComma, 0, 3},
      // A ',' followed by no number-start character leaves the position on the ','.
      {"5,abc", 0, Scanner::kIntAfterComma, 0, 1},
      {"5,abc", 0, Scanner::kDoubleAfterComma, 0, 1},
      {"5,abc\n", 0, Scanner::kIntAfterComma, 0, 5},  // the line end is found
      // Values beyond the range of the result type.
      {"N=99999999999\n", 0, Scanner::kNextInt, INT32_MAX, 2},
      {"N=-99999999999\n", 0, Scanner::kNextInt, INT32_MIN, 2},
      {"N=1e300\n", 0, Scanner::kNextFloat, HUGE_VAL, 2},
      {"N=0.1\n", 0, Scanner::kNextFloat, static_cast<double>(0.1f), 2},
      {"N=0.1\n", 0, Scanner::kNextDouble, 0.1, 2},
      // Non-ASCII bytes (Shift-JIS, UTF-8) are ordinary non-number characters.
      {"\x8D\x48\x8B\xEF=4\n", 0, Scanner::kNextInt, 4, 5},
  };
  for (const ScanCase& c : cases) {
    int32_t position = c.start;
    double value = run_scanner(c.scanner, &position, c.line);
    EXPECT_EQ(value, c.value) << scanner_name(c.scanner) << " on \"" << c.line << "\" from " << c.start;
    EXPECT_EQ(position, c.end) << scanner_name(c.scanner) << " on \"" << c.line << "\" from " << c.start;
  }
}

TEST(NumberScanners, ReadAListWithOneScanAndOneCommaVariantPerValue) {
  const char line[] = "OFFSET 1.5, 2.5,-3,  4e1\n";
  int32_t position = 0;
  std::vector<double> values(4);
  std::vector<int32_t> positions(4);
  scan_next_double(&position, line, &values[0]);
  positions[0] = position;
  for (size_t i = 1; i < values.size(); i++) {
    scan_double_after_comma(&position, line, &values[i]);
    positions[i] = position;
  }
  EXPECT_EQ(values, (std::vector<double>{1.5, 2.5, -3, 40}));
  EXPECT_EQ(positions, (std::vector<int32_t>{7, 12, 16, 21}));
  double past_the_end = -1;
  scan_double_after_comma(&position, line, &past_the_end);
  EXPECT_EQ(past_the_end, 0);
  EXPECT_EQ(position, 21);
}

// Positions before the line or behind its NUL are "no number": the line is an
// exact-size heap copy, so a read outside it would show under the sanitizer.
TEST(NumberScanners, TreatPositionsOutsideTheLineAsNoNumber) {
  std::string text = "12,34";
  std::vector<char> line(text.begin(), text.end());
  line.push_back('\0');
  const int32_t outside[] = {-1, INT32_MIN, 6, 7, 1000, INT32_MAX};
  for (int32_t start : outside) {
    for (Scanner scanner : {Scanner::kNextDouble, Scanner::kDoubleAfterComma, Scanner::kNextInt,
                            Scanner::kIntAfterComma, Scanner::kNextFloat, Scanner::kFloatAfterComma}) {
      int32_t position = start;
      EXPECT_EQ(run_scanner(scanner, &position, line.data()), 0) << scanner_name(scanner) << " from " << start;
      EXPECT_EQ(position, start);
    }
    int32_t position = start;
    skip_blanks_and_equals(&position, line.data());
    EXPECT_EQ(position, start);
  }
  int32_t at_nul = 5;
  double value = -1;
  scan_next_double(&at_nul, line.data(), &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(at_nul, 5);

  int32_t position = 0;
  scan_next_double(&position, nullptr, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(position, 0);
  scan_next_double(nullptr, line.data(), &value);  // nothing to do, no crash
  scan_next_int(&position, line.data(), nullptr);
  EXPECT_EQ(position, 0);
}

TEST(SkipBlanksAndEquals, PassesBlanksAndEqualsButNotTabs) {
  struct Case {
    const char* line;
    int32_t start;
    int32_t end;
  };
  const Case cases[] = {
      {"K = =  7\n", 1, 7},  // blank, '=', blank, '=', two blanks, then the 7
      {"K\t= 7\n", 1, 1},    // a tab stops it at once
      {"K = \t7\n", 1, 4},
      {"K=", 1, 2},  // up to the NUL, not beyond
      {"K7", 1, 1},
  };
  for (const Case& c : cases) {
    int32_t position = c.start;
    skip_blanks_and_equals(&position, c.line);
    EXPECT_EQ(position, c.end) << c.line;
  }
}

}  // namespace
