// The NC word value readers. This file owns the decimal form record of the
// coordinate reader.
#include "nc/nc_word_readers.h"

#include <cstring>

#include "nc/config/controller_settings.h"
#include "platform/numbers.h"

namespace {

// Cuts the value text out of an NC line and converts it to a number. The readers check the
// position, copy the text into a fixed buffer with copy_value_text and parse it there;
// read_parameter_token finds the end of its text by its own rules. Readers that take a pointer
// move the position on, while those that take it by value leave that to the caller. The one piece
// of state is the form of the last coordinate, which read_coordinate_word records and the accessor
// pair exposes.
int32_t g_coordinate_form = 0;

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An E is a letter too, so an exponent is not part of the value: 1E3 yields the text 1. Blanks and
// ';' do not end the text here.
bool ends_value_text(char c) { return c == '\0' || c == '\n' || c == '(' || is_ascii_letter(c); }

// True when `position` indexes a character of `line` or its NUL.
bool valid_position(const char* line, int32_t position) {
  // A position on the NUL is valid and gives an empty text.
  if (!line || position < 0) return false;
  return static_cast<size_t>(position) <= std::strlen(line);
}

// The value text at `position`, cut to kMaxNcValueText characters, in `out`
// (room for kMaxNcValueText + 1); returns the index past the whole text.
int32_t copy_value_text(const char* line, int32_t position, char* out) {
  int32_t end = nc_value_text_end(line, position);
  // Only the copy is shortened; the returned end still lies past the whole text, so a caller never
  // resumes inside a long number.
  int32_t length = end - position;
  if (length > kMaxNcValueText) length = kMaxNcValueText;
  if (length > 0) std::memcpy(out, line + position, static_cast<size_t>(length));
  out[length > 0 ? length : 0] = '\0';
  return end;
}

bool has_point(const char* text) { return std::strchr(text, '.') != nullptr; }

double parse_value(const char* text) { return parse_double_prefix(text, nullptr); }

double divided_unless_point(const char* line, int32_t position, double divisor) {
  if (!valid_position(line, position)) return 0.0;
  char text[kMaxNcValueText + 1];
  copy_value_text(line, position, text);
  double value = parse_value(text);
  if (has_point(text)) return value;
  return value / (divisor == 0.0 ? 1.0 : divisor);
}

}  // namespace

int32_t nc_value_text_end(const char* line, int32_t position) {
  if (!valid_position(line, position)) return position;
  int32_t end = position;
  while (!ends_value_text(line[end])) end++;
  return end;
}

double read_coordinate_word(const char* line, int32_t* position) {
  if (!position || !valid_position(line, *position)) return 0.0;
  char text[kMaxNcValueText + 1];
  *position = copy_value_text(line, *position, text);
  double value = parse_value(text);
  // The form is recorded in every decimal-point mode, before the mode decides on the division.
  // With a unit of 1000 and a mode other than NORMAL, 1500 reads as 1.5, and 1.5 stays 1.5.
  g_coordinate_form = has_point(text) ? 1 : 0;
  const ControllerSettings& settings = g_controller_settings;
  if (settings.decimal_point_mode == kDecimalPointNormal || g_coordinate_form) return value;
  return value / (settings.unit == 0 ? 1.0 : static_cast<double>(settings.unit));
}

double read_real_word(const char* line, int32_t* position) {
  if (!position || !valid_position(line, *position)) return 0.0;
  char text[kMaxNcValueText + 1];
  *position = copy_value_text(line, *position, text);
  return parse_value(text);
}

int32_t read_int_word(const char* line, int32_t* position) {
  if (!position || !valid_position(line, *position)) return 0;
  char text[kMaxNcValueText + 1];
  int32_t end = copy_value_text(line, *position, text);
  int32_t value = parse_int_prefix(text, nullptr);
  // An empty value text, as when '(' stands at the position itself, sends the position to the end
  // of the line, so the rest of the block is passed over.
  if (end == *position || line[end] == '\0') end = static_cast<int32_t>(std::strlen(line));
  *position = end;
  return value;
}

double read_real_word_implicit_div(const char* line, int32_t position, double divisor) {
  return divided_unless_point(line, position, divisor);
}

double read_real_word_implicit_mm(const char* line, int32_t position) {
  double divisor = g_controller_settings.decimal_point_mode == kDecimalPointNormal ? 1.0 : 1000.0;
  return divided_unless_point(line, position, divisor);
}

double read_time_word_ms(const char* line, int32_t position) { return divided_unless_point(line, position, 1000.0); }

double read_parameter_token(const char* line, int32_t* position) {
  if (!position || !valid_position(line, *position)) return 0.0;
  const char* start = line + *position;
  // The blank is sought first across the rest of the line, so in "12;3 4" the text is "12;3", and
  // parsing stops at the ';' and gives 12.
  size_t length = std::strcspn(start, " \t");
  if (start[length] == '\0') {
    length = std::strcspn(start, ";");
    if (start[length] == '\0') {
      length = static_cast<size_t>(nc_value_text_end(line, *position) - *position);
    }
  }
  char text[kMaxNcValueText + 1];
  size_t copied = length > static_cast<size_t>(kMaxNcValueText) ? kMaxNcValueText : length;
  std::memcpy(text, start, copied);
  text[copied] = '\0';
  *position += static_cast<int32_t>(length);
  return parse_value(text);
}

int32_t nc_coordinate_form() { return g_coordinate_form; }

void set_nc_coordinate_form(int32_t form) { g_coordinate_form = form; }
