// The HEIDENHAIN tilted plane and TCP words. Stateless.
#include "nc/nc_dialect_heidenhain_plane.h"

#include "machine/positions.h"
#include "machine/tool_length_geometry.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_dialect_text.h"
#include "nc/nc_dialect_tool_centre.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_tilted_plane.h"
#include "nc/nc_word_readers.h"

namespace {

// Handles the tilted plane in two steps. PLANE SPATIAL just stores the angles, the sequence sign
// and block code 682; finish_heidenhain_plane_spatial later builds the matrix from them and
// switches the plane on. PLANE RESET takes effect while it is scanned. M128 and M129 are
// translated to block codes 43 and 49, with tool centre control started or ended alongside.
constexpr int32_t kPlaneSpatialKind = 5;

NcModalState& modal() { return g_nc_modal_state; }

void set_block_code(int32_t code) {
  modal().block_g_code = code;
  mark_block_g_code(code);
}

void rotary_ends_from_program_position() {
  double program[kAxisCount];
  get_program_position(program);
  g_nc_move.end[3] = program[3];
  g_nc_move.end[4] = program[4];
}

void read_plane_spatial(const char* line, int32_t position) {
  TiltedPlaneState& plane = g_tilted_plane_state;
  const char* names[3] = {"SPA", "SPB", "SPC"};
  for (int k = 0; k < 3; k++) {
    plane.spatial_angles[k] = 0.0;
    // Each search starts behind the previous hit, so the angles are expected in the order SPA,
    // SPB, SPC. A missing one stays 0 and does not move the search.
    int32_t at = find_dialect_keyword(line, position, names[k]);
    if (at < 0) continue;
    position = at + 3;
    plane.spatial_angles[k] = read_real_word(line, &position);
  }
  int32_t at = find_dialect_keyword(line, position, "SEQ");
  // Without SEQ the earlier sign stays in force; SEQ followed by anything but plus or minus sets
  // 0.
  if (at >= 0) {
    char sign = line[at + 3];
    plane.sequence_sign = sign == '+' ? 1 : (sign == '-' ? -1 : 0);
  }
  set_block_code(682);
  plane.kind = kPlaneSpatialKind;
}

void reset_plane() {
  TiltedPlaneState& plane = g_tilted_plane_state;
  NcModalState& m = modal();
  modal().block_g_code = 69;
  // The linear origin falls back to entry 0 alone, dropping the shift of the datum in use.
  for (int axis = 0; axis < 3; axis++) g_program_origin.axes[axis] = g_work_offset_table.entries[0][axis];
  for (double& angle : plane.spatial_angles) angle = 0.0;
  for (int axis = 3; axis < kAxisCount; axis++) {
    g_nc_move.end[axis] = 0.0;
    m.last_commanded_position[axis] = 0.0;
  }
  plane.state = 0;
  plane.kind = 0;
  mark_frames_display_list();
}

}  // namespace

int32_t scan_heidenhain_plane_statement(const char* line, int32_t* position) {
  // The scanner has already taken the P of PLANE.
  if (!dialect_keyword_at(line, *position, "LANE")) return 0;
  int32_t p = *position + 4;
  if (line[p] == ' ' || line[p] == '\t') p++;
  int32_t length = dialect_keyword_at(line, p, "SPATIAL");
  if (length) {
    read_plane_spatial(line, p + length);
  } else if ((length = dialect_keyword_at(line, p, "RESET"))) {
    reset_plane();
  }
  *position = p + length;
  // The angles were read through a copy of the position, which itself moves just past the keyword;
  // the flag is raised for unknown PLANE forms too.
  g_nc_scan_state.scan_ended = 1;
  return 1;
}

int32_t finish_heidenhain_plane_spatial() {
  TiltedPlaneState& plane = g_tilted_plane_state;
  build_plane_spatial_matrix();
  rotary_ends_from_program_position();
  mark_frames_display_list();
  // State and frame flag are set once the matrix exists, and before the tool base point offset is
  // updated.
  plane.state = 1;
  plane.frame_flag = 1;
  modal().length_state = 1;
  update_tool_base_point_offset();
  redraw_axis_labels_during_run();
  refresh_status_bar_during_run();
  return 1;
}

int32_t apply_heidenhain_tcp_code() {
  NcModalState& m = modal();
  if (m.m_code == 128) {
    m.block_g_code = 43;
    start_dialect_tool_centre_control();
    rotary_ends_from_program_position();
    // The finished move gets the same rotary ends, so that both records agree when tool centre
    // control begins.
    for (int axis = 3; axis < kAxisCount; axis++) g_nc_move_finished.end[axis] = g_nc_move.end[axis];
    return 1;
  }
  if (m.m_code != 129) return 0;
  m.block_g_code = 49;
  keep_length_state_for_g49();
  end_dialect_tool_centre_control();
  return 1;
}
