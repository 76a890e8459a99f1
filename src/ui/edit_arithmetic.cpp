// The one-operation arithmetic of the work coordinate fields.
#include "ui/edit_arithmetic.h"

#include "ui/number_fields.h"

// Reads the leading number, then applies the first operator found after it to the number that
// follows.
int parse_edit_arithmetic(std::string_view text, double* value) {
  *value = read_number_field(text);
  const size_t first = text.find_first_of("1234567890-.\n");
  if (first == std::string_view::npos) return 0;
  // Starting one character later keeps a leading minus as a sign: -5+3 gives -2.
  const size_t op = text.find_first_of("-+*/", first + 1);
  if (op == std::string_view::npos) return 0;
  const double x = read_number_field(text.substr(op + 1));
  switch (text[op]) {
    case '+': *value += x; break;
    case '-': *value -= x; break;
    case '*': *value *= x; break;
    default:
      if (x != 0.0) *value /= x;
      break;
  }
  return 1;
}
