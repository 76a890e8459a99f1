// The SIEMENS words. Stateless.
#include "nc/nc_dialect_siemens.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_dialect_tool_centre.h"
#include "nc/nc_dialect_tools.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_word_readers.h"

namespace {

// The TCP mode set by the orientation words, distinct from the mode 1 that TRAORI asks for.
constexpr int32_t kTcpType2 = 2;

NcModalState& modal() { return g_nc_modal_state; }

void set_block_code(int32_t code) {
  modal().block_g_code = code;
  mark_block_g_code(code);
}

// The G49 steps depend on the TCP mode still being on, so they come before the call that may clear
// it. With TCP already off no block code is set, but the closing call still runs for its
// refreshes.
void trafoof() {
  NcModalState& m = modal();
  if (m.tcp_mode != 0) {
    set_block_code(49);
    keep_length_state_for_g49();
  }
  end_dialect_tool_centre_control();
}

// T = "name" or T = n from `p` (on the '='); the scan ends.
void tool_by_assignment(const char* line, int32_t* position, int32_t p) {
  p = skip_dialect_blanks(line, p + 1);
  int32_t tool = 0;
  if (line[p] == '"') {
    const char* name = line + p + 1;
    const char* close = std::strchr(name, '"');
    // Without a closing quote the name runs to the line end.
    size_t length = close ? static_cast<size_t>(close - name) : std::strcspn(name, "\n");
    tool = find_tool_by_name(std::string_view(name, length));
    // The position passes the name and its quotes: for T="MILL" that is 4 characters plus 2. An
    // unclosed name has one quote to pass.
    p += static_cast<int32_t>(length) + (close ? 2 : 1);
  } else {
    tool = read_int_word(line, &p);
  }
  *position = p;
  // A name that no pot carries arrives here as 0 and is applied like any other number.
  apply_dialect_t_word(tool);
  g_nc_scan_state.scan_ended = 1;
}

void orientation_angle(int32_t axis, double value) {
  NcModalState& m = modal();
  m.siemens_orientation_angles[axis] = value;
  m.siemens_angles_given = 1;
  // The modes and the status bar are touched just when something changes. In "A2=10 B2=20" the
  // first word may switch the mode; the second then stores its angle alone.
  if (m.siemens_angle_mode == 0 || m.tcp_mode != kTcpType2) {
    m.siemens_angle_mode = 1;
    m.tcp_mode = kTcpType2;
    refresh_status_bar_during_run();
  }
}

void orientation_vector(int32_t axis, double value) {
  NcModalState& m = modal();
  // The component is stored with its sign turned for an axis set as reversed, so readers of the
  // vector get it already corrected.
  m.siemens_orientation_vector[axis] = g_controller_settings.axis_reversed[axis] ? -value : value;
  // The mirror of the angle case: mode 0 means that the vector gives the orientation, and the last
  // kind of word written decides.
  if (m.siemens_angle_mode == 1 || m.tcp_mode != kTcpType2) {
    m.siemens_angle_mode = 0;
    m.tcp_mode = kTcpType2;
    refresh_status_bar_during_run();
  }
}

}  // namespace

int32_t scan_siemens_tool_word(const char* line, int32_t* position) {
  int32_t p = *position;
  // The keywords lack their T because the scanner has already passed it.
  if (int32_t length = dialect_keyword_at(line, p, "RAORI")) {
    start_dialect_tool_centre_control();
    refresh_status_bar_during_run();
    *position = p + length;
    return 1;
  }
  if (int32_t length = dialect_keyword_at(line, p, "RAFOOF")) {
    trafoof();
    *position = p + length;
    return 1;
  }
  // Blanks may stand before the '='. A plain T5 fails this test and returns 0 with the position
  // unmoved.
  int32_t equals = skip_dialect_blanks(line, p);
  if (line[equals] != '=') return 0;
  tool_by_assignment(line, position, equals);
  return 1;
}

int32_t scan_siemens_orientation_statement(const char* line, int32_t* position) {
  int32_t p = *position;
  int32_t letter = std::toupper(static_cast<unsigned char>(line[p]));
  char kind = line[p + 1];
  // The '=' must follow the digit directly, so an ordinary axis word such as A20 is left for other
  // readers.
  if (letter < 'A' || letter > 'C' || kind < '2' || kind > '5' || line[p + 2] != '=') return 0;
  int32_t axis = letter - 'A';
  *position = p + 3;
  double value = read_coordinate_word(line, position);
  // Kinds 4 and 5 match neither test: their value has been read, so the position is past them, and
  // nothing is stored.
  if (kind == '2') orientation_angle(axis, value);
  if (kind == '3') orientation_vector(axis, value);
  return 1;
}

int32_t scan_siemens_angle_convention(const char* line, int32_t* position) {
  struct Convention {
    const char* keyword;
    int32_t value;
  };
  // RIRPY2 must stand before RIRPY. The keyword test accepts a prefix, so the shorter word would
  // match first and leave the 2 unread.
  static const Convention kConventions[] = {{"RIEULER", 0}, {"RIRPY2", 2}, {"RIRPY", 1}};
  for (const Convention& convention : kConventions) {
    int32_t length = dialect_keyword_at(line, *position, convention.keyword);
    if (!length) continue;
    modal().siemens_angle_convention = convention.value;
    *position += length;
    return 1;
  }
  return 0;
}

int32_t scan_siemens_supa(const char* line, int32_t* position) {
  int32_t length = dialect_keyword_at(line, *position, "UPA");
  if (!length) return 0;
  modal().machine_coordinate_block = 1;
  // The block is marked as code 53 as well as flagged, so it counts as a machine-coordinate block
  // by either sign.
  set_block_code(53);
  *position += length;
  return 1;
}
