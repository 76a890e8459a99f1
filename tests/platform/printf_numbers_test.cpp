// printf-style number texts: every format the dialogs and panels use, and
// the flags and edge values around them, against the C library's own
// snprintf in the C locale (the test program never changes LC_NUMERIC).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/printf_numbers.h"

namespace {

std::string libc_double(const char* format, double value) {
  // The longest text made here is 1e300 in the "\tPitch:%5.3f\t" format, 313 characters, so
  // nothing is cut off.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string libc_integer(const char* format, long value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Every format meets every value, which covers pairs that are easy to get wrong: a minus sign kept
// on a value that rounds to zero, '-' winning over '0' in "%-+09.1f|", and infinity or NaN under
// the zero flag, where zeros must not be used as padding.
TEST(PrintfNumbers, FixedFormatsMatchTheCLibrary) {
  const char* formats[] = {"%8.3f",   "%5.3f",        "\t\t%9.3f",       "\t\t%8.2f", "\t\t%10.4f",
                           "*\t\t%9.3f", "\tPitch:%5.3f\t", "%f",         "%.0f",      "%-9.2f|",
                           "%+8.3f",  "% 8.3f",       "%09.3f",          "%-+09.1f|", "%.3lf"};
  const double values[] = {0.0,     -0.0,     0.0005,   -0.0005,  12.5,      -3.14159, 99999.9995,
                           1e15,    -1e-7,    2.5,      0.125,    1234.5678, 1e300,    -123456789.123,
                           INFINITY, -INFINITY, NAN};
  for (const char* format : formats) {
    for (double value : values) {
      EXPECT_EQ(format_printf_numbers(format, {value}), libc_double(format, value))
          << "format \"" << format << "\" value " << value;
    }
  }
}

TEST(PrintfNumbers, IntegerFormatsMatchTheCLibrary) {
  const char* formats[] = {"\t\t%5ld", "%ld: ", "%8ld:", "%d", "%05d", "%-6d|", "%+d", "%.3d", "%8.3ld"};
  // The last value is the least 32-bit integer. It is written as a subtraction because 2147483648L
  // does not fit where long has 32 bits.
  const long values[] = {0, 7, -7, 12345, -123456, 2147483647L, -2147483647L - 1};
  for (const char* format : formats) {
    for (long value : values) {
      // The values travel as doubles even for integer formats. Nothing is lost here, since a
      // double holds every integer up to 2^53 exactly.
      EXPECT_EQ(format_printf_numbers(format, {static_cast<double>(value)}), libc_integer(format, value))
          << "format \"" << format << "\" value " << value;
    }
  }
}

TEST(PrintfNumbers, SeveralConversionsTakeTheirValuesInOrder) {
  char expected[256];
  std::snprintf(expected, sizeof expected, "LINE:%9.3f,%9.3f,%9.3f , FEED=%9.3f", 1.0, -2.5, 30.125, 1200.0);
  EXPECT_EQ(format_printf_numbers("LINE:%9.3f,%9.3f,%9.3f , FEED=%9.3f", {1.0, -2.5, 30.125, 1200.0}), expected);
  // "%%" prints one percent sign and takes no value, so the 3 is still there for %d.
  EXPECT_EQ(format_printf_numbers("100%% at %d", {3}), "100% at 3");
}

// The list may be shorter or longer than the format asks for. A conversion without a value prints
// 0, and an unknown one is copied as it stands, as is a lone % at the end.
TEST(PrintfNumbers, MissingValuesAndUnknownConversionsAreHarmless) {
  EXPECT_EQ(format_printf_numbers("%5.1f/%5.1f", {1.0}), "  1.0/  0.0");
  EXPECT_EQ(format_printf_numbers("%s and %q", {1.0}), "%s and %q");
  EXPECT_EQ(format_printf_numbers("tail %", {1.0}), "tail %");
  // Integer conversions of values no integer holds stay defined.
  EXPECT_EQ(format_printf_numbers("%d", {NAN}), "0");
  // Converting such a double to an integer directly is undefined in C++, so the value is held at
  // the 64-bit limits, 2^63 - 1 here and -2^63 below.
  EXPECT_EQ(format_printf_numbers("%ld", {1e300}), "9223372036854775807");
  EXPECT_EQ(format_printf_numbers("%ld", {-1e300}), "-9223372036854775808");
  // The fraction is cut off towards zero, not rounded: -2.9 gives -2, not -3.
  EXPECT_EQ(format_printf_numbers("%d", {-2.9}), "-2");
  // A silly width is capped rather than allocating without bound.
  EXPECT_EQ(format_printf_numbers("%99999999999d", {1}).size(), 1000u);
}

}  // namespace
