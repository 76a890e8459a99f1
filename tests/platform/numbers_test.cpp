// Tests of the locale-free number parsing and formatting helpers: values
// worked by hand, and printf in the C locale as the reference for formatting.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The count in consumed starts at the first character of the text, leading blanks included: "
// \t-0.5x" expects 7, three blanks and the four characters of the number.
struct DoublePrefixCase {
  const char* text;
  double value;
  int consumed;
};

// The result must depend on the whole number, not on its exponent alone: "0.00001e313" has an
// exponent past the range of a double, yet its value is 1e308 and must be read as such. An
// exponent letter counts only when digits follow it, so "1e+" ends after the 1 and consumes one
// character.
TEST(ParseDoublePrefix, ReadsDecimalNumbersAndStopsWhereStrtodWould) {
  const DoublePrefixCase cases[] = {
      {"12.5", 12.5, 4},
      {"  \t-0.5x", -0.5, 7},
      {"\n\v\f\r7", 7.0, 5},
      {"+5", 5.0, 2},
      {"-.5", -0.5, 3},
      {".5", 0.5, 2},
      {"5.", 5.0, 2},
      {"007", 7.0, 3},
      {"1.2.3", 1.2, 3},
      {"1,5", 1.0, 1},  // the decimal point is '.', whatever the locale says
      {"1e3", 1000.0, 3},
      {"1E+3", 1000.0, 4},
      {"2.5e-2", 0.025, 6},
      {"1e", 1.0, 1},  // an 'e' without digits is not part of the number
      {"1e+", 1.0, 1},
      {"1e-x", 1.0, 1},
      {"3ex", 3.0, 1},
      {"0x1A", 0.0, 1},  // no hexadecimal: the 0 alone
      {"9007199254740993", 9007199254740992.0, 16},  // halfway: to even
      {"0.1", 0.1, 3},
      {"0e999999", 0.0, 8},
      {"100000e303", 1e308, 10},
      {"0.00001e313", 1e308, 11},
  };
  for (const DoublePrefixCase& c : cases) {
    // Starts at -1, a count no text can give, so a call that leaves consumed unset fails the
    // check.
    int consumed = -1;
    EXPECT_EQ(parse_double_prefix(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

// A number needs at least one digit in front of any exponent, and takes a single sign, so "-.e5"
// and "+-1" give nothing. The words inf and nan, which strtod would accept, are refused here.
// Blanks or a sign skipped on the way do not count: "   " consumes 0, not 3.
TEST(ParseDoublePrefix, NoNumberGivesZeroAndNothingConsumed) {
  const char* texts[] = {"", "   ", ".", "-", "+", "+-1", "-.e5", "e5", "inf", "-infinity", "nan", "x1"};
  for (const char* text : texts) {
    int consumed = -1;
    EXPECT_EQ(parse_double_prefix(text, &consumed), 0.0) << text;
    EXPECT_EQ(consumed, 0) << text;
  }
  // A null text behaves like an empty one, and consumed is still written.
  int consumed = -1;
  EXPECT_EQ(parse_double_prefix(nullptr, &consumed), 0.0);
  EXPECT_EQ(consumed, 0);
  EXPECT_EQ(parse_double_prefix("4.25", nullptr), 4.25);  // consumed is optional
}

// A value out of range is still a number, so all its characters are consumed, the exponent digits
// too. "1000000e303" is 1e309, just past the largest double, though its exponent looks harmless.
// The twenty nines of another row do not fit a 64-bit integer, so the exponent must not wrap round
// while it is being read.
TEST(ParseDoublePrefix, OutOfRangeGivesHugeValOrSignedZeroLikeStrtod) {
  struct Case {
    const char* text;
    double value;
    bool negative;
    int consumed;
  };
  const Case cases[] = {
      {"1e400", HUGE_VAL, false, 5},
      {"-1e400", -HUGE_VAL, true, 6},
      {"1000000e303", HUGE_VAL, false, 11},
      {"1e99999999999999999999", HUGE_VAL, false, 22},
      {"1e-400", 0.0, false, 6},
      {"-1e-400", 0.0, true, 7},
      {"0.000001e-318", 0.0, false, 13},  // 1e-324 is below half the least double
  };
  for (const Case& c : cases) {
    int consumed = -1;
    double value = parse_double_prefix(c.text, &consumed);
    EXPECT_EQ(value, c.value) << c.text;
    // The sign needs a check of its own, because 0.0 == -0.0 holds and the comparison above would
    // accept either zero.
    EXPECT_EQ(std::signbit(value), c.negative) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
  // The smallest subnormal double must come through as itself and not be flushed to zero.
  EXPECT_EQ(parse_double_prefix("4.9406564584124654e-324", nullptr), std::numeric_limits<double>::denorm_min());
}

// strtod in the C locale (the programs never set another) is the reference
// for every text made of digits, points, signs, exponent letters and blanks.
TEST(ParseDoublePrefix, AgreesWithStrtodOnGeneratedTexts) {
  // The point and the 5 stand in the list twice, so they come up more often. There is no x and no
  // letter of inf or nan but e, since strtod reads hexadecimal numbers and those words while
  // parse_double_prefix does not.
  const char alphabet[] = "0123456789..eE+- 5";
  // The fixed start value gives the same 20000 texts on every run, so a failure can be repeated.
  // The unsigned arithmetic below wraps modulo 2^32, which is well defined.
  uint32_t state = 12345;
  for (int round = 0; round < 20000; round++) {
    char text[16];
    state = state * 1664525u + 1013904223u;
    // The top four bits give a length of 0 to 15, which leaves room for the closing NUL in the 16
    // characters of text. Length 0 tests the empty text.
    int length = static_cast<int>(state >> 28);
    for (int i = 0; i < length; i++) {
      state = state * 1664525u + 1013904223u;
      // The index comes from the upper half of the state, as the low bits of such a generator
      // repeat after short periods. The -1 keeps the NUL at the end of alphabet from being picked.
      text[i] = alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    text[length] = '\0';
    char* end = nullptr;
    double expected = std::strtod(text, &end);
    int consumed = -1;
    double value = parse_double_prefix(text, &consumed);
    ASSERT_EQ(value, expected) << text;
    // When strtod finds no number it sets end to text, so the expected count is then 0, the same
    // rule as for parse_double_prefix.
    ASSERT_EQ(consumed, end - text) << text;
  }
}

// Values beyond 32 bits stop at INT32_MAX or INT32_MIN, but the digits after that point are still
// consumed: the 23 nines give INT32_MAX and a count of 23. Reading ends at a point or an exponent
// letter, so "1e3" is 1.
TEST(ParseIntPrefix, ReadsLikeStrtolBaseTenAndClamps) {
  struct Case {
    const char* text;
    int32_t value;
    int consumed;
  };
  const Case cases[] = {
      {"12.7", 12, 2},
      {".5", 0, 0},
      {"  -42abc", -42, 5},
      {"+7", 7, 2},
      {"1e3", 1, 1},
      {"0x10", 0, 1},
      {"-", 0, 0},
      {"", 0, 0},
      {"x5", 0, 0},
      {"2147483647", INT32_MAX, 10},
      {"2147483648", INT32_MAX, 10},
      {"-2147483648", INT32_MIN, 11},
      {"-2147483649", INT32_MIN, 11},
      {"99999999999999999999999", INT32_MAX, 23},
      {"-99999999999999999999999", INT32_MIN, 24},
  };
  for (const Case& c : cases) {
    int consumed = -1;
    EXPECT_EQ(parse_int_prefix(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
  EXPECT_EQ(parse_int_prefix(nullptr, nullptr), 0);
}

TEST(ParseDoubleExact, AcceptsOnlyOneNumberWithBlanksAround) {
  struct Case {
    // A view rather than a C string, so that one row can end in the middle of a run of digits.
    std::string_view text;
    bool accepted;
    double value;
  };
  const Case cases[] = {
      {" 12.5 ", true, 12.5},
      {"-.5\r\n", true, -0.5},
      {"1e3", true, 1000.0},
      {"12.5x", false, 0},
      {"1e", false, 0},
      {"1 2", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {".", false, 0},
      {"nan", false, 0},
      {std::string_view("12345", 3), true, 123.0},  // not NUL-terminated: only the view
  };
  for (const Case& c : cases) {
    // No row expects -7, so it shows whether a refused text has written to value. The 0 in the
    // refused rows is only a filler and is not compared.
    double value = -7.0;
    EXPECT_EQ(parse_double_exact(c.text, &value), c.accepted) << c.text;
    EXPECT_EQ(value, c.accepted ? c.value : -7.0) << c.text;  // unchanged on failure
  }
}

// Rounding works on the stored binary value, and exact ties go to the even digit: 2.5 gives "2"
// and 3.5 gives "4". A negative value that rounds to zero keeps its sign. A NaN is written without
// a sign even when negated, which not every C library's printf does.
TEST(FormatDouble, WritesFixedNotationAsPrintfInTheCLocale) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.005, 2, "1.00"},  // 1.005 is stored slightly below
      {0.125, 2, "0.12"},  // exact tie: to even
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-0.04, 1, "-0.0"},
      {1234.0, 3, "1234.000"},
      {1e21, 0, "1000000000000000000000"},
      {0.1, 20, "0.10000000000000000555"},
      {-1.5, -1, "-1.500000"},  // negative precision: 6, as printf
      {HUGE_VAL, 3, "inf"},
      {-HUGE_VAL, 3, "-inf"},
      {std::nan(""), 3, "nan"},
      {-std::nan(""), 3, "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_double(c.value, c.decimals), c.text) << c.text;
}

TEST(FormatDouble, MatchesSnprintfOverAWideRange) {
  const double values[] = {0.0, -0.0, 1.0 / 3.0, -2.0 / 3.0, 123456.789, 1e-7, 9.9999995, 0.5, 1.5, 2.5,
                           DBL_MAX, DBL_MIN, -1e100, 4503599627370497.5};
  for (double value : values) {
    for (int decimals : {0, 1, 3, 6, 10, 17, 30}) {
      // The longest text is DBL_MAX with 30 decimals: 309 digits, the point and 30 more make 340
      // characters.
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      EXPECT_EQ(format_double(value, decimals), expected) << value << " " << decimals;
      std::snprintf(expected, sizeof expected, "%.*g", decimals, value);
      EXPECT_EQ(format_double_general(value, decimals), expected) << value << " " << decimals;
    }
  }
}

TEST(FormatDoubleGeneral, WritesSignificantDigitsAsPrintfG) {
  struct Case {
    double value;
    int significant;
    const char* text;
  };
  const Case cases[] = {
      {0.0001234, 3, "0.000123"},
      {0.00001234, 3, "1.23e-05"},
      {123456789.0, 6, "1.23457e+08"},
      {100.0, 6, "100"},
      {0.5, 0, "0.5"},  // 0 counts as 1
      {2.5, 1, "2"},
      {1.5e20, -1, "1.5e+20"},
      {-HUGE_VAL, 6, "-inf"},
      {std::nan(""), 6, "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_double_general(c.value, c.significant), c.text) << c.text;
}

TEST(FormatDouble, HugePrecisionIsCappedNotAllocated) {
  // The cap is 1100 decimals, after the two characters "0.". It cuts off no digit that is not
  // zero, because the exact decimal form of any finite double ends within 1074 decimals.
  EXPECT_EQ(format_double(0.5, INT_MAX).size(), std::string("0.").size() + 1100);
  EXPECT_FALSE(format_double_general(1.0 / 3.0, INT_MAX).empty());
}

TEST(RoundDoubleToFloat, RoundsToNearestAndOverflowsToInfinity) {
  // Floats just below FLT_MAX are 2^104 apart, so half a step is 2^103. Adding 2^102 therefore
  // rounds back to FLT_MAX, while 2^103 lies halfway to 2^128 and becomes infinity. The sums are
  // made in double, which holds them exactly.
  const double float_max = FLT_MAX;
  EXPECT_EQ(round_double_to_float(0.1), 0.1f);
  EXPECT_EQ(round_double_to_float(float_max), FLT_MAX);
  EXPECT_EQ(round_double_to_float(float_max + std::ldexp(1.0, 102)), FLT_MAX);  // below half an ulp
  EXPECT_EQ(round_double_to_float(float_max + std::ldexp(1.0, 103)), HUGE_VALF);  // the tie goes up
  EXPECT_EQ(round_double_to_float(1e300), HUGE_VALF);
  EXPECT_EQ(round_double_to_float(-1e300), -HUGE_VALF);
  EXPECT_EQ(round_double_to_float(HUGE_VAL), HUGE_VALF);
  // A NaN is unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(round_double_to_float(std::nan(""))));
}

}  // namespace
