// Number fields: what a field's text reads as (the field grammar, the
// 24-character buffer), and the written formats, which keep the point under
// a German LC_NUMERIC and agree with Python's own '%' formatting.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/number_fields.h"

namespace {

TEST(NumberFields, ReadingFollowsTheFieldGrammar) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"", 0.0},
      {"   ", 0.0},
      {"  12.5abc", 12.5},
      {"-3e2", -300.0},
      {"+.5", 0.5},
      {"1e", 1.0},          // an 'e' without digits is not part of the number
      {"2.5E-1x", 0.25},
      {"inf", 0.0},         // no digits: not a number in a field
      {"-infinity", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},        // decimal only: the 'x' ends the number
      {"abc", 0.0},
      {"\t-0.001", -0.001},
      {"123456789012345678901234", 123456789012345678901234.0},
      {"12345678901234567890123456", 123456789012345678901234.0},  // past 24 characters
      {std::string(23, ' ') + "7", 7.0},  // the digit is the 24th character
      {std::string(24, ' ') + "7", 0.0},  // the 25th
  };
  for (const Case& c : cases) EXPECT_EQ(read_number_field(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberFields, IntegerFieldsStopAtTheFirstNonDigit) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {{"", 0},     {"12.7", 12},         {" -5", -5},         {".5", 0},
                        {"0x10", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
                        {"1234567890123456789012345", INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(read_integer_field(c.text), c.expected) << '"' << c.text << '"';
}

// Sets a German LC_NUMERIC for one test and puts "C" back.
class GermanNumericLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    for (const char* name : names)
      if (std::setlocale(LC_NUMERIC, name) != nullptr) return;
    FAIL() << "no de_DE locale: tools/setup.sh generates it with localedef";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(GermanNumericLocale, WrittenFieldsKeepThePoint) {
  char libc[64];
  std::snprintf(libc, sizeof libc, "%8.3f", 12.5);
  ASSERT_STREQ(libc, "  12,500") << "the locale does not use a decimal comma";
  EXPECT_EQ(write_number_field("%8.3f", 12.5), "  12.500");
  EXPECT_EQ(write_number_field("%5.3f", 0.25), "0.250");
  EXPECT_EQ(write_number_field("%9.3f", -1234.5), "-1234.500");
  EXPECT_EQ(read_number_field("12,5"), 12.0);  // the comma is no decimal point here
  EXPECT_EQ(read_number_field("12.5"), 12.5);
}

// Python's '%9.3f' of each value, one line each, or an empty list when
// python3 cannot run.
std::vector<std::string> python_formatted(const char* format, const std::vector<double>& values) {
  std::string program = "import sys\nfor v in [";
  for (double v : values) {
    // Hexadecimal, exact and free of the locale's decimal comma.
    char hex[64];
    std::to_chars_result end = std::to_chars(hex, hex + sizeof hex, v, std::chars_format::hex);
    program += "float.fromhex('" + std::string(hex, end.ptr) + "'),";
  }
  program += std::string("]:\n    print('") + format + "' % v)\n";
  std::string command = "python3 -c \"$ZELMOR_PROGRAM\"";
  setenv("ZELMOR_PROGRAM", program.c_str(), 1);
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(text);
  }
  pclose(pipe);
  unsetenv("ZELMOR_PROGRAM");
  return lines;
}

TEST_F(GermanNumericLocale, FormatsAgreeWithPython) {
  std::vector<double> values = {0.0,     -0.0,     0.0005,     0.0015,   -0.0025,   1.0005,     12.3456,
                                -99.9995, 100.0004, 99999.9995, 1e7,      -1e-9,     123456.789, 0.1,
                                2.675,    1.0 / 3.0, -2.0 / 3.0, 5e-324,  1.7976931348623157e308};
  for (const char* format : {"%9.3f", "%8.3f", "%5.3f", "%8.2f", "%10.4f"}) {
    std::vector<std::string> expected = python_formatted(format, values);
    ASSERT_EQ(expected.size(), values.size()) << "python3 did not run";
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(write_number_field(format, values[i]), expected[i]) << format << " of " << values[i];
  }
}

}  // namespace
