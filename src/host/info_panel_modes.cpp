// The information panel's display switches (see info_panel_modes.h). This
// file owns `g_info_panel_modes`.
#include "host/info_panel_modes.h"

InfoPanelModes g_info_panel_modes;

void reset_info_panel_modes() {
  g_info_panel_modes.coordinate_display_mode = kPanelShowsControlPoint;
  g_info_panel_modes.measure_in_work = 0;
  g_info_panel_modes.extents_in_work = 0;
}
