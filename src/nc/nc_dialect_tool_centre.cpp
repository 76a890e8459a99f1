// Tool centre point control of the dialect words. Stateless.
#include "nc/nc_dialect_tool_centre.h"

#include "host/shell_status_services.h"
#include "machine/tool_length_geometry.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_transforms.h"

namespace {

void set_tcp_mode_unless_fixed(int32_t mode) {
  // A non-zero setting means that the controller fixes the mode, and the dialect words then leave
  // it alone.
  if (g_controller_settings.tool_centre_control == 0) g_nc_modal_state.tcp_mode = mode;
}

}  // namespace

void start_dialect_tool_centre_control() {
  NcModalState& m = g_nc_modal_state;
  m.length_state = 1;
  set_tcp_mode_unless_fixed(1);
  m.tcp_change_marker = 1;
  // Comes after the length state and the mode, so that the offset is worked out with both already
  // switched on.
  update_tool_base_point_offset();
}

void keep_length_state_for_g49() {
  NcModalState& m = g_nc_modal_state;
  // The length state is tested as it stands, so a caller must use this before it clears that
  // state.
  if (m.length_state != 0 && g_controller_settings.g49_mode == 1) m.g49_kept_state = 1;
}

void end_dialect_tool_centre_control() {
  NcModalState& m = g_nc_modal_state;
  // Tested before the mode is cleared below. With TCP already off, the marker and the positions
  // stay as they are and the refreshes still run.
  if (m.tcp_mode != 0) {
    m.tcp_change_marker = 2;
    reset_positions_to_start_point();
  }
  set_tcp_mode_unless_fixed(0);
  refresh_status_bar_during_run();
  update_menu_checks();
}
