// The SIEMENS CYCLE800 statement. Stateless.
#include "nc/nc_dialect_siemens_cycle800.h"

#include <cstdlib>
#include <cstring>

#include "nc/config/nc_records.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "platform/numbers.h"

namespace {

constexpr int32_t kCycle800Kind = 4;
constexpr int kFourthArgumentDigits = 6;

// The line end counts as an end too, so an argument list without its ')' cannot run into the next
// line.
bool argument_end(char c) { return c == ',' || c == ')' || c == '\0' || c == '\n'; }

// The argument at *position read as a number (0 when empty), *position
// left on the ',' or ')' that ends it.
double real_argument(const char* line, int32_t* position) {
  int consumed = 0;
  // The number is taken from the start of the argument and the rest up to the separator is
  // skipped: "12abc," gives 12 and stops on the comma.
  double value = parse_double_prefix(line + *position, &consumed);
  while (!argument_end(line[*position])) (*position)++;
  return value;
}

int32_t int_argument(const char* line, int32_t* position) {
  int consumed = 0;
  int32_t value = parse_int_prefix(line + *position, &consumed);
  while (!argument_end(line[*position])) (*position)++;
  return value;
}

// Moves past the ',' that ends the current argument. False at ')' or the
// line end.
bool next_argument(const char* line, int32_t* position) {
  // At ')' or the line end the position stays put, so every later call for the same list fails as
  // well and the missing arguments get their defaults.
  if (line[*position] != ',') return false;
  (*position)++;
  return true;
}

// The quoted carrier name of the argument at *position: at most 31 of its
// characters are kept; "" and """" give an empty name.
void carrier_name_argument(const char* line, int32_t* position, char* name) {
  int32_t p = skip_dialect_blanks(line, *position);
  if (line[p] == '"') {
    const char* start = line + p + 1;
    // The closing quote is looked for before any separator, so a comma or parenthesis inside the
    // name does not end the argument.
    const char* close = std::strchr(start, '"');
    size_t length = close ? static_cast<size_t>(close - start) : std::strcspn(start, "\n");
    // One place is kept for the terminating NUL.
    if (length > static_cast<size_t>(kCarrierNameSize - 1)) length = kCarrierNameSize - 1;
    std::memcpy(name, start, length);
    name[length] = '\0';
    // Continues behind the closing quote. For """" the first two quotes give an empty name and the
    // loop below passes the other two.
    p = close ? static_cast<int32_t>(close - line) + 1 : p + 1;
    while (line[p] == '"') p++;
  }
  while (!argument_end(line[p])) p++;
  *position = p;
}

void store_digits(int32_t value, int32_t* digits) {
  // Widened to 64 bits first because the smallest 32-bit value has no positive counterpart in 32
  // bits.
  int64_t rest = std::llabs(static_cast<int64_t>(value));
  // The units come first: 200001 is stored as 1, 0, 0, 0, 0, 2. Digits above the sixth are
  // dropped, and a short number is filled up with zeros.
  for (int k = 0; k < kFourthArgumentDigits; k++) {
    digits[k] = static_cast<int32_t>(rest % 10);
    rest /= 10;
  }
}

void set_block_code(int32_t code) {
  g_nc_modal_state.block_g_code = code;
  mark_block_g_code(code);
}

}  // namespace

int32_t parse_cycle800_arguments(const char* line, int32_t position, int32_t* end) {
  Cycle800Arguments& args = g_tilted_plane_state.cycle800;
  // Emptied before the test for a mode, so a cancelling call leaves no old name behind; the other
  // fields of the record keep their values then.
  args.carrier_name[0] = '\0';
  int32_t p = position;
  int32_t result = 0;
  // These forms are compared exactly at the parenthesis; a blank in front of them makes the text
  // an ordinary argument list.
  bool no_mode = dialect_keyword_at(line, p, ",\"0\"") || line[p] == '\0' || line[p] == '\n' || line[p] == ')';
  if (!no_mode) {
    // Each reader stops on the separator and next_argument steps over it, so the calls must follow
    // the order of the list. "1,"TC1",100,57" gives retract 1, name TC1, digits 0, 0, 1, 0, 0, 0
    // and mode 57.
    args.retract = int_argument(line, &p);
    if (next_argument(line, &p)) carrier_name_argument(line, &p, args.carrier_name);
    int32_t fourth = 0;
    if (next_argument(line, &p)) fourth = int_argument(line, &p);
    store_digits(fourth, args.fourth_argument_digits);
    args.mode = 0;
    if (next_argument(line, &p)) args.mode = int_argument(line, &p);
    // With mode 0 the reals, the direction and the last integer are not read and keep what an
    // earlier call stored.
    if (args.mode != 0) {
      // Once the list has ended, each remaining real is set to 0, so a short list leaves no values
      // from an earlier block.
      for (double& value : args.reals) value = next_argument(line, &p) ? real_argument(line, &p) : 0.0;
      args.direction = next_argument(line, &p) ? int_argument(line, &p) : 0;
      args.last_int = next_argument(line, &p) ? int_argument(line, &p) : 0;
    }
    result = 1;
  }
  while (line[p] != '\0' && line[p] != '\n' && line[p] != ')') p++;
  if (line[p] == ')') p++;
  *end = p;
  return result;
}

int32_t scan_siemens_cycle800(const char* line, int32_t* position) {
  int32_t length = dialect_keyword_at(line, *position, "CYCLE800(");
  if (!length) return 0;
  NcModalState& m = g_nc_modal_state;
  TiltedPlaneState& plane = g_tilted_plane_state;
  // The position is handed over as the end as well, so it moves behind the ')' whether the plane
  // is defined or cancelled.
  if (parse_cycle800_arguments(line, *position + length, position)) {
    plane.kind = kCycle800Kind;
    set_block_code(682);
    plane.state = 1;
    plane.frame_flag = 1;
    mark_frames_display_list();
    // Called after the kind, state and frame flag are set, so the labels are redrawn with the new
    // plane in place.
    redraw_axis_labels_during_run();
  } else {
    // CYCLE800() and CYCLE800(,"0") come here. State -1 marks the cancelled plane, apart from the
    // 1 of a defined one.
    m.block_g_code = 69;
    m.length_state = 0;
    plane.state = -1;
    plane.kind = 0;
  }
  return 1;
}
