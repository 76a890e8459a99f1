// The information panel's cell rectangles. This file owns
// `g_info_panel_cells`.
#include "host/info_panel_cells.h"

InfoPanelCells g_info_panel_cells;
