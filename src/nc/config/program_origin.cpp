// The program origin from the work offsets. Stateless.
#include "nc/config/program_origin.h"

#include "host/frame_services.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"

// Adds the work offset entry in use to the common entry, axis by axis, then refreshes the offset
// frame.
int set_program_origin_from_work_offset() {
  const WorkOffsetTable& table = g_work_offset_table;
  int32_t in_use = table.index_in_use;
  bool valid = in_use >= 0 && in_use <= kMaxWorkOffsetEntry;
  for (int axis = 0; axis < kAxisCount; axis++) {
    double origin = table.entries[0][axis];
    // Index 0 adds nothing, or entry 0 would count twice.
    if (valid && in_use != 0) origin += table.entries[in_use][axis];
    g_program_origin.axes[axis] = origin;
  }
  update_work_offset_frame();
  return valid ? 1 : -1;
}
