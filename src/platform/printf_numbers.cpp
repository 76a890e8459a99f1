// printf-style number texts on the locale-free formatter of numbers.h: the
// format is walked once, each conversion padded as printf pads it.
// Stateless.
#include "platform/printf_numbers.h"

#include <cmath>
#include <cstdint>

#include "platform/numbers.h"

namespace {

constexpr int kMaxWidth = 1000;

struct Conversion {
  bool left = false;      // '-'
  bool plus = false;      // '+'
  bool space = false;     // ' '
  bool zero = false;      // '0'
  int width = 0;
  int precision = -1;     // none given
  char kind = 0;          // 'f', 'd' or 'u'
  size_t length = 0;      // characters of the format used, '%' included
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int read_count(std::string_view text, size_t* i) {
  int count = 0;
  while (*i < text.size() && is_digit(text[*i])) {
    if (count < kMaxWidth) count = count * 10 + (text[*i] - '0');
    (*i)++;
  }
  return count < kMaxWidth ? count : kMaxWidth;
}

// Reads the conversion that starts with the '%' at text[0]; kind 0 when it is
// not one this file writes.
Conversion read_conversion(std::string_view text) {
  Conversion c;
  size_t i = 1;
  for (; i < text.size(); ++i) {
    char f = text[i];
    if (f == '-') c.left = true;
    else if (f == '+') c.plus = true;
    else if (f == ' ') c.space = true;
    else if (f == '0') c.zero = true;
    else if (f != '#') break;
  }
  c.width = read_count(text, &i);
  if (i < text.size() && text[i] == '.') {
    i++;
    c.precision = read_count(text, &i);
  }
  while (i < text.size() && (text[i] == 'h' || text[i] == 'l' || text[i] == 'z')) i++;
  if (i >= text.size()) return c;
  char k = text[i];
  if (k == 'f' || k == 'F') c.kind = 'f';
  else if (k == 'd' || k == 'i') c.kind = 'd';
  else if (k == 'u') c.kind = 'u';
  c.length = i + 1;
  return c;
}

// The value of an integer conversion, guarded against NaN and the range ends.
int64_t integer_value(double value, bool is_unsigned) {
  if (std::isnan(value)) return 0;
  if (is_unsigned && value < 0) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

std::string digits_of(const Conversion& c, double value) {
  if (c.kind == 'f') return format_double(value, c.precision < 0 ? 6 : c.precision);
  int64_t n = integer_value(value, c.kind == 'u');
  std::string text = std::to_string(n);
  // printf's precision on an integer: at least that many digits.
  size_t sign = text[0] == '-' ? 1 : 0;
  if (c.precision >= 0 && text.size() - sign < static_cast<size_t>(c.precision))
    text.insert(sign, static_cast<size_t>(c.precision) - (text.size() - sign), '0');
  if (c.precision == 0 && n == 0) text.clear();
  return text;
}

std::string convert(const Conversion& c, double value) {
  std::string text = digits_of(c, value);
  bool negative = !text.empty() && text[0] == '-';
  if (!negative && c.kind != 'u') {
    if (c.plus) text.insert(0, 1, '+');
    else if (c.space) text.insert(0, 1, ' ');
  }
  size_t width = static_cast<size_t>(c.width);
  if (text.size() >= width) return text;
  size_t pad = width - text.size();
  bool finite = std::isfinite(value) || c.kind != 'f';
  // '0' pads after the sign, and is ignored with '-', with an integer
  // precision and for inf and nan.
  bool zero_pad = c.zero && !c.left && finite && !(c.kind != 'f' && c.precision >= 0);
  if (c.left) return text.append(pad, ' ');
  if (!zero_pad) return text.insert(0, pad, ' ');
  size_t sign = (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
  return text.insert(sign, pad, '0');
}

}  // namespace

std::string format_printf_numbers(std::string_view format, std::initializer_list<double> values) {
  std::string out;
  const double* next = values.begin();
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    Conversion c = read_conversion(format.substr(i));
    if (c.kind == 0) {
      out.push_back(format[i++]);
      continue;
    }
    double value = next != values.end() ? *next++ : 0.0;
    out += convert(c, value);
    i += c.length;
  }
  return out;
}
