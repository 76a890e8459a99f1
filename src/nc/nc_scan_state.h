// The block scanner's own state beside the interpreter records: what the
// words of the current block have marked (the G codes met, the arc word, the
// T word, the pending G10 data, the end of the scan), and the per-run copies
// of the controller's kept cycle values. This file owns `g_nc_scan_state`;
// the block scanner and its word handlers write it, the block geometry and
// the motion sequencer read it, the interpreter reset clears it.
//
// Threads: only the one driver of the interpreter touches it, so it is plain
// data.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

// G codes below this value are recorded per block (the stored decimal codes
// 107, 501, 511, 531 and 682 included); the table work offset code has its
// own mark.
inline constexpr int kBlockCodeSetSize = 1000;

// OSP work coordinate selection modes (G16, G15) for the H word of a block.
inline constexpr int32_t kOspSelectionG16 = 1;
inline constexpr int32_t kOspSelectionG15 = 2;

// The data of a G10 block, applied once the block is scanned so that the
// order of P, L, R and the axis words does not matter.
struct PendingG10Data {
  int32_t number_given = 0;
  int32_t axis_given[kAxisCount] = {};
  int32_t axis_incremental[kAxisCount] = {};  // given by an incremental letter
  double axis_values[kAxisCount] = {};
  int32_t r_given = 0;
  double r_value = 0.0;
};

struct NcScanState {
  // Per block (cleared before the first word).
  uint8_t g_codes[kBlockCodeSetSize] = {};
  int32_t table_work_offset_code = 0;  // G8110 in the block
  int32_t arc_word_block = 0;  // G2 or G3 in the block; consumed by the mirror image
  int32_t t_seen = 0;
  int32_t scan_ended = 0;      // a word ended the scan of the block
  int32_t osp_selection_mode = 0;
  int32_t w_word = 0;          // the table work offset number (G8110 W)
  int32_t g10_number = 0;      // the offset or work offset number of a G10 block (P)
  PendingG10Data g10;
  int32_t axis_word_seen[kAxisCount] = {};  // per-axis moved flags of the block
  // Per run: copies of the controller's kept cycle values, taken by the
  // interpreter reset; programs change only these.
  float g73_d_value = 1.0f;
  float g83_d_value = 1.0f;
  // The taper angle that the compensation look-ahead saved (radians); G40
  // under TYPE WIRE gives it back.
  double compensation_saved_taper_angle = 0.0;
};

extern NcScanState g_nc_scan_state;

// Marks G code `code` (as stored: 0 to 999) as met in the current block.
// Codes outside 0 to 999 are not recorded. Never fails.
void mark_block_g_code(int32_t code);

// 1 when G code `code` (as stored) was met in the current block, else 0
// (always 0 outside 0 to 999).
int block_has_g_code(int32_t code);

// Clears the per-block fields (the G codes met, the marks, the pending G10
// data). Never fails.
void clear_block_scan_marks();

// Clears every field and takes the per-run cycle values from the controller
// settings. Called by the interpreter reset. Never fails.
void reset_nc_scan_state();
