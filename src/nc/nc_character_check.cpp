// The character check of NC lines. Stateless; records its finding in the run
// status.
#include "nc/nc_character_check.h"

#include <cstring>

#include "nc/config/controller_settings.h"
#include "nc/nc_run_status.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Returns 1 so that the check can return this call's result directly. The index is zero-based
// while the reported column starts at 1, so a finding in the first character gives column 1.
int fail_check(int32_t code, const char* line, int32_t index, int32_t* column) {
  set_nc_error(code);
  g_nc_run_status.error_character = line[index];
  g_nc_run_status.error_column = index + 1;
  if (column) *column = index + 1;
  return 1;
}

}  // namespace

int check_nc_line_characters(const char* line, int32_t* column) {
  if (column) *column = 0;
  if (!line) return 0;
  int32_t length = static_cast<int32_t>(std::strlen(line));
  // The limit of two covers a "\r\n" ending; a third line end stays in the length and is checked
  // like other characters.
  for (int trailing = 0; trailing < 2 && length > 0 && is_line_end(line[length - 1]); trailing++) length--;

  const std::string& allowed = g_controller_settings.check_characters;
  bool in_comment = false;
  int decimal_points = 0;
  for (int32_t i = 0; i < length; i++) {
    const char c = line[i];
    // The closing bracket falls through, so it ends the comment and is itself checked. A comment
    // left open runs to the line's end unchecked.
    if (in_comment && c != ')') continue;
    in_comment = false;
    if (!allowed.empty() && !is_digit(c) && allowed.find(c) == std::string::npos)
      return fail_check(kNcErrorInvalidCharacter, line, i, column);
    // In "X1.5Y2.5" the Y resets the count and the line passes; "X1.5.2" fails at column 5.
    if (c == '#' || (c >= 'A' && c <= 'Z')) {
      decimal_points = 0;
    } else if (c == '(') {
      in_comment = true;
    } else if (c == '.' && ++decimal_points >= 2) {
      return fail_check(kNcErrorDoubleDecimalPoint, line, i, column);
    }
  }
  return 0;
}
