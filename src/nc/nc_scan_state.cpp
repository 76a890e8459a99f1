// The block scanner's own state. This file owns `g_nc_scan_state`.
#include "nc/nc_scan_state.h"

#include "nc/config/controller_settings.h"

// Keeps what the words of one block leave for each other and for the later steps. The marks must
// be cleared before each block, while the cycle values last for the run.
NcScanState g_nc_scan_state;

void mark_block_g_code(int32_t code) {
  // Guards the array index.
  if (code < 0 || code >= kBlockCodeSetSize) return;
  g_nc_scan_state.g_codes[code] = 1;
}

int block_has_g_code(int32_t code) {
  if (code < 0 || code >= kBlockCodeSetSize) return 0;
  return g_nc_scan_state.g_codes[code] ? 1 : 0;
}

void clear_block_scan_marks() {
  NcScanState& state = g_nc_scan_state;
  for (uint8_t& mark : state.g_codes) mark = 0;
  state.table_work_offset_code = 0;
  state.arc_word_block = 0;
  state.t_seen = 0;
  state.scan_ended = 0;
  state.osp_selection_mode = 0;
  state.w_word = 0;
  state.g10_number = 0;
  state.g10 = PendingG10Data{};
  for (int32_t& seen : state.axis_word_seen) seen = 0;
}

void reset_nc_scan_state() {
  g_nc_scan_state = NcScanState{};
  // Must follow the full reset, which would otherwise put back the default of 1.
  g_nc_scan_state.g73_d_value = g_controller_settings.g73_d_value;
  g_nc_scan_state.g83_d_value = g_controller_settings.g83_d_value;
}
