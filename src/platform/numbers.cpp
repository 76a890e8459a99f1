// Decimal number parsing and formatting on std::from_chars / std::to_chars,
// which never look at the C locale. The scanners here only decide where a
// number ends; the conversion itself is the standard library's. Stateless.
#include "platform/numbers.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>

namespace {

// The largest decimal counts the formatters write (no double has exact digits
// beyond these), so that a silly request cannot ask for a huge buffer.
constexpr int kMaxFixedDecimals = 1100;
constexpr int kMaxGeneralDigits = 800;
// printf's precision when the given one is negative.
constexpr int kDefaultPrecision = 6;
// Exponents beyond this saturate; any of them is already out of range.
constexpr int64_t kExponentSaturation = 1000000000;

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where a decimal number starts and ends inside a text, and how big it is.
struct DecimalSpan {
  size_t white_space_end = 0;  // index of the sign or first digit
  size_t number_end = 0;       // index behind the last character used
  bool negative = false;
  bool has_digits = false;
  // Decimal magnitude: the value lies near 10^magnitude (only its sign is
  // used, to tell overflow from underflow).
  int64_t magnitude = 0;
};

// Finds the longest decimal number at the start of `text` (see
// parse_double_prefix for the form). has_digits is false when there is none.
DecimalSpan scan_decimal(std::string_view text) {
  DecimalSpan span;
  size_t i = 0;
  while (i < text.size() && is_white_space(text[i])) i++;
  span.white_space_end = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    span.negative = text[i] == '-';
    i++;
  }
  int64_t significant_integer_digits = 0;
  int64_t leading_fraction_zeros = 0;
  bool seen_nonzero = false;
  while (i < text.size() && is_digit(text[i])) {
    if (text[i] != '0') seen_nonzero = true;
    if (seen_nonzero && significant_integer_digits < kExponentSaturation) significant_integer_digits++;
    span.has_digits = true;
    i++;
  }
  if (i < text.size() && text[i] == '.') {
    i++;
    while (i < text.size() && is_digit(text[i])) {
      if (text[i] != '0') seen_nonzero = true;
      if (!seen_nonzero && leading_fraction_zeros < kExponentSaturation) leading_fraction_zeros++;
      span.has_digits = true;
      i++;
    }
  }
  if (!span.has_digits) return span;
  span.number_end = i;
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exponent_negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      exponent_negative = text[j] == '-';
      j++;
    }
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) {
        if (exponent < kExponentSaturation) exponent = exponent * 10 + (text[j] - '0');
        j++;
      }
      if (exponent_negative) exponent = -exponent;
      span.number_end = j;
    }
  }
  span.magnitude = significant_integer_digits > 0 ? significant_integer_digits + exponent
                                                  : exponent - leading_fraction_zeros;
  return span;
}

int clamp_to_int(size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

// Converts the number that scan_decimal found in `text`.
double convert_decimal(std::string_view text, const DecimalSpan& span) {
  // from_chars takes '-' but not '+': start behind a plus sign.
  size_t start = span.white_space_end;
  if (text[start] == '+') start++;
  double value = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + span.number_end;
  std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    double size = span.magnitude > 0 ? HUGE_VAL : 0.0;
    return span.negative ? -size : size;
  }
  if (result.ec != std::errc()) return 0.0;  // not reached: the span is a valid number
  return value;
}

// printf's text for a value that is not finite.
std::string non_finite_text(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

std::string format_with(double value, std::chars_format format, int precision, size_t room) {
  try {
    std::string text(room, '\0');
    std::to_chars_result result = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    if (result.ec != std::errc()) return "";
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    return text;
  } catch (const std::bad_alloc&) {
    return "";
  }
}

}  // namespace

double parse_double_prefix(const char* text, int* consumed) {
  if (consumed) *consumed = 0;
  if (!text) return 0.0;
  std::string_view view(text);
  DecimalSpan span = scan_decimal(view);
  if (!span.has_digits) return 0.0;
  if (consumed) *consumed = clamp_to_int(span.number_end);
  return convert_decimal(view, span);
}

int32_t parse_int_prefix(const char* text, int* consumed) {
  if (consumed) *consumed = 0;
  if (!text) return 0;
  size_t i = 0;
  while (is_white_space(text[i])) i++;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    i++;
  }
  if (!is_digit(text[i])) return 0;
  // Accumulated as a negative number so that INT32_MIN itself fits; the
  // saturation bound is far beyond either limit.
  int64_t value = 0;
  const int64_t saturation = -(int64_t{1} << 40);
  while (is_digit(text[i])) {
    if (value > saturation) value = value * 10 - (text[i] - '0');
    i++;
  }
  if (consumed) *consumed = clamp_to_int(i);
  if (!negative) value = -value;
  if (value < INT32_MIN) return INT32_MIN;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

bool parse_double_exact(std::string_view text, double* out) {
  DecimalSpan span = scan_decimal(text);
  if (!span.has_digits) return false;
  for (size_t i = span.number_end; i < text.size(); i++) {
    if (!is_white_space(text[i])) return false;
  }
  double value = convert_decimal(text, span);
  if (out) *out = value;
  return true;
}

std::string format_double(double value, int decimals) {
  if (!std::isfinite(value)) return non_finite_text(value);
  if (decimals < 0) decimals = kDefaultPrecision;
  if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;
  // Sign, up to 309 integer digits, the point and the decimals.
  size_t room = 320 + static_cast<size_t>(decimals);
  return format_with(value, std::chars_format::fixed, decimals, room);
}

std::string format_double_general(double value, int significant) {
  if (!std::isfinite(value)) return non_finite_text(value);
  if (significant < 0) significant = kDefaultPrecision;
  if (significant == 0) significant = 1;
  if (significant > kMaxGeneralDigits) significant = kMaxGeneralDigits;
  // Sign, digits, point, leading zeros of the fixed form (%g uses it down to
  // 1e-4) and an exponent of up to "e-324".
  size_t room = 340 + static_cast<size_t>(significant);
  return format_with(value, std::chars_format::general, significant, room);
}
