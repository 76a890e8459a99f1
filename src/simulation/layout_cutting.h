// The cutting with the tools of a multi-tool layout (the LAYOUT1 pots of the
// tool table, a comb-type tool post): every other layout pot is placed at its
// offset from the current placement, cut and checked against the machine
// parts, then the current tool and the pots sharing its position cut; the
// result is one status record per pot and the alarm flags of the step. This
// file owns `g_layout_cut_state`; the worker writes it during a run, the
// alarm messages read it after the worker has ended.
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/tool_table.h"

// Status of a layout pot after its last check.
inline constexpr int32_t kLayoutStatusNone = 0;
inline constexpr int32_t kLayoutStatusAttachment = 5;  // removed material while ARBOR CHECK is not CUT
inline constexpr int32_t kLayoutStatusVice = 6;        // TOOLvsVICE
inline constexpr int32_t kLayoutStatusTable = 7;       // TOOLvsTABLE
inline constexpr int32_t kLayoutStatusTable1 = 8;      // TOOLvsTABLE1
inline constexpr int32_t kLayoutStatusTable2 = 9;      // TOOLvsTABLE2

// What the last layout step that checked a pot found for it.
struct LayoutPotStatus {
  int32_t status = kLayoutStatusNone;
  int32_t arbor = 0, taper = 0, over_length = 0, bottom = 0;  // the tool flags after its cut
  int32_t vice_hit = 0, table_hit = 0, table1_hit = 0, table2_hit = 0;  // after its ring check
  int32_t tool_change = 0;  // a layout tool change was in progress (the worker's layout shift)
  int32_t line = 0;         // the main program's line counter
  double machine_position[5] = {};  // of the current tool at that step
};

struct LayoutCutState {
  LayoutPotStatus pots[kLayoutPotCount];
  // 1 when another defined layout pot stands exactly at the current pot's
  // layout position (set by every layout step).
  std::atomic<int32_t> shared_position{0};
  int32_t summary_status = kLayoutStatusNone;  // the last non-zero pot status of the step
};

extern LayoutCutState g_layout_cut_state;

// Sets every pot status record back to none and clears the shared-position
// flag and the summary. Never fails.
void reset_layout_pot_statuses();

// Result of cut_with_layout_tools.
inline constexpr int kLayoutCutDone = 1;

// Cuts the current work (`g_work_models[0]`) at one step with the layout:
// holds the layout tools against the view's layout drawing
// (layout_cut_handshake.h) for the whole call; when ARBOR CHECK or one of
// the TOOLvsVICE, TOOLvsTABLE2, TOOLvsTABLE1, TOOLvsTABLE checks is on, makes
// every other defined layout pot at another position current in turn, places
// it at its layout offset from the current program position (its mesh, for
// an STL tool, from its own spindle point), cuts, corrects a rapid cycle
// row, ring-checks its cutting part and records its status; then, unless the
// current pot is 0, cuts with the current tool at the tool pose and with the
// pots sharing its position, and ring-checks them. The step's removed volume
// is that of the current pot and the pots sharing its position only (set to
// 0 before they cut). The statuses found in this step raise ATTACHMENT and
// the TOOL pair flags and the material-removed flag. The current pot is
// current again at the end. Returns kLayoutCutDone. Never fails.
int cut_with_layout_tools();
