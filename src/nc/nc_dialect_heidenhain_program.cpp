// The HEIDENHAIN program statements. Stateless.
#include "nc/nc_dialect_heidenhain_program.h"

#include <string_view>

#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_dialect_tools.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_word_readers.h"

namespace {

// The length of the first of the two spellings at the position, or 0.
int32_t either_keyword(const char* line, int32_t position, const char* spaced, const char* joined) {
  // The spaced spelling is tried first and the joined one when it fails, so the caller moves past
  // exactly the letters matched: 9 for BEGIN PGM, 8 for BEGINPGM.
  int32_t length = dialect_keyword_at(line, position, spaced);
  return length ? length : dialect_keyword_at(line, position, joined);
}

void end_scan() { g_nc_scan_state.scan_ended = 1; }

// With a call on the stack, END PGM acts as the return to the caller; the end of the whole program
// is marked at depth 0.
void end_program() {
  if (g_nc_input_stack.call_depth.load() > 0) {
    pop_nc_subprogram(0);
  } else {
    mark_nc_program_end();
  }
}

}  // namespace

int32_t scan_heidenhain_program_statement(const char* line, int32_t* position) {
  int32_t p = *position;
  int32_t length = either_keyword(line, p, "BEGIN PGM", "BEGINPGM");
  if (length) {
    g_nc_run_status.start_seen = 1;
    *position = p + length;
    end_scan();
    return 1;
  }
  length = either_keyword(line, p, "END PGM", "ENDPGM");
  if (length) {
    end_program();
    *position = p + length;
    end_scan();
    return 1;
  }
  length = either_keyword(line, p, "CALL PGM", "CALLPGM");
  if (length) {
    *position = p + length;
    // The position already stands past the keyword here, so the text handed over is the file name
    // without CALL PGM.
    push_nc_file_subprogram(rest_of_line_program_name(std::string_view(line + *position)));
    end_scan();
    return 1;
  }
  // Unlike the statements above, this one does not set the scan-ended flag; it leaves the position
  // on the line end.
  if (dialect_keyword_at(line, p, "BLK")) {
    *position = dialect_line_end(line);
    return 1;
  }
  return 0;
}

void parse_tool_call_deltas(const char* line, int32_t position) {
  NcModalState& m = g_nc_modal_state;
  m.tool_call_length_delta = 0.0;
  m.tool_call_radius_delta = 0.0;
  // Each search starts again from the same position, so DL, DR and S may stand in any order. In "
  // Z S2000 DR-0.05 DL+0.1" the length delta becomes 0.1 and the radius delta -0.05.
  int32_t at = find_dialect_keyword(line, position, "DL");
  if (at >= 0) {
    int32_t value = at + 2;
    m.tool_call_length_delta = read_real_word(line, &value);
  }
  at = find_dialect_keyword(line, position, "DR");
  if (at >= 0) {
    int32_t value = at + 2;
    m.tool_call_radius_delta = read_real_word(line, &value);
  }
  // Without an S the spindle speed keeps its earlier value, whereas the deltas were cleared above.
  at = find_dialect_keyword(line, position, "S");
  if (at >= 0) {
    int32_t value = at + 1;
    m.spindle_speed = read_int_word(line, &value);
    m.spindle_speed_value = m.spindle_speed;
  }
}

int32_t scan_heidenhain_tool_call(const char* line, int32_t* position) {
  int32_t length = either_keyword(line, *position, "OOL CALL", "OOLCALL");
  if (!length) return 0;
  *position += length;
  int32_t tool = read_int_word(line, position);
  parse_tool_call_deltas(line, *position);
  // The deltas and the speed are in the modal state before the T word is applied, so its effects
  // run with this call's values and not those of the previous tool.
  apply_dialect_t_word(tool);
  end_scan();
  return 1;
}
