// The G10 data-setting block. Stateless.
#include "nc/nc_g10_data.h"

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_work_coordinates.h"

namespace {

// Writes the values collected from a G10 block into either the work offset table or the tool
// offset memory, chosen by the L value once the whole block is known. Sums are formed in double
// and narrowed to float for tool offsets, while work offsets stay double. The block's flag and L
// value are reset on every path, so they cannot leak into the next block.
void write_offset(float* slot, double value, bool incremental) {
  double result = incremental ? static_cast<double>(*slot) + value : value;
  *slot = static_cast<float>(result);
}

int write_work_offset(int32_t entry) {
  const PendingG10Data& g10 = g_nc_scan_state.g10;
  if (entry < 0 || entry > kMaxWorkOffsetEntry) return 0;
  WorkOffsetTable& table = g_work_offset_table;
  int written = 0;
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (!g10.axis_given[axis]) continue;
    double value = g10.axis_values[axis];
    // An entry of 100 with an incremental word of 5 becomes 105; one incremental word is enough,
    // even under G90.
    if (g10.axis_incremental[axis] || g_nc_modal_state.incremental_mode) value += table.entries[entry][axis];
    table.entries[entry][axis] = value;
    written = 1;
  }
  if (!written) return 0;
  mark_frames_display_list();
  // Runs after the loop so that the origin is computed from the finished entry, and only if
  // full_work_origin reports 1 are the positions carried over.
  if (entry == table.index_in_use || entry == 0) {
    double origin[kAxisCount];
    if (full_work_origin(table.index_in_use, origin) == 1) carry_positions_to_origin(origin);
  }
  return 1;
}

// Needs an R word. A block without an L word arrives with L 0, which lands in the wear values for
// type B and in the D wear for type C.
int write_tool_offset(int32_t number, int32_t l_value) {
  const PendingG10Data& g10 = g_nc_scan_state.g10;
  if (!g10.r_given || number < 0 || number > kMaxOffsetNumber) return 0;
  ToolOffsetMemory& memory = g_tool_offset_memory;
  double value = g10.r_value;
  bool incremental = g_nc_modal_state.incremental_mode != 0;
  switch (g_controller_settings.offset_memory_type) {
    case kOffsetMemoryTypeA:
      write_offset(&memory.h[number], value, incremental);
      write_offset(&memory.d[number], value, incremental);
      return 1;
    case kOffsetMemoryTypeB:
      if (l_value == 10) {
        write_offset(&memory.h[number], value, incremental);
        write_offset(&memory.d[number], value, incremental);
      } else {
        write_offset(&memory.h_wear[number], value, incremental);
        write_offset(&memory.d_wear[number], value, incremental);
      }
      return 1;
    case kOffsetMemoryTypeC:
      if (l_value == 10) {
        write_offset(&memory.h[number], value, incremental);
      } else if (l_value == 11 || l_value == 1) {
        write_offset(&memory.h_wear[number], value, incremental);
      } else if (l_value == 12) {
        write_offset(&memory.d[number], value, incremental);
      } else {
        write_offset(&memory.d_wear[number], value, incremental);
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int apply_pending_g10_data() {
  NcModalState& modal = g_nc_modal_state;
  int written = 0;
  if (modal.g10_data_block && g_nc_scan_state.g10.number_given) {
    int32_t number = g_nc_scan_state.g10_number;
    int32_t l_value = modal.g10_l_value;
    if (l_value == 20) {
      // P1 becomes entry 7, the same entry that G54.1 P1 selects. The range is tested before
      // adding, and -1 makes write_work_offset refuse; a sum beyond the table is refused there
      // too.
      number = number >= 0 && number <= kMaxWorkOffsetEntry ? number + 6 : -1;
      l_value = 2;
    }
    written = l_value == 2 ? write_work_offset(number) : write_tool_offset(number, l_value);
  }
  modal.g10_data_block = 0;
  modal.g10_l_value = 0;
  return written;
}
