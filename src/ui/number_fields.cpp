// Number field reading and writing on the platform's locale-free number
// helpers (see number_fields.h). Stateless.
#include "ui/number_fields.h"

#include "platform/numbers.h"
#include "platform/printf_numbers.h"

namespace {

// The field's text as the read buffer holds it, NUL-terminated.
std::string field_buffer(std::string_view text) {
  return std::string(text.substr(0, kNumberFieldBufferSize - 1));
}

}  // namespace

double read_number_field(std::string_view text) {
  std::string buffer = field_buffer(text);
  return parse_double_prefix(buffer.c_str(), nullptr);
}

int32_t read_integer_field(std::string_view text) {
  std::string buffer = field_buffer(text);
  return parse_int_prefix(buffer.c_str(), nullptr);
}

std::string write_number_field(std::string_view format, double value) {
  return format_printf_numbers(format, {value});
}
