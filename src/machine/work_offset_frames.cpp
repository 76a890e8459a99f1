// The work offset frames, their computation and the conversion into the
// frame in use. This file owns the frames and the mutex that guards them.
#include "machine/work_offset_frames.h"

#include <mutex>

#include "host/frame_services.h"
#include "host/scene_dirty_flags.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "nc/config/offset_memory.h"
#include "work_model/geometry.h"

namespace {

// Builds the two work offset frames and hands out copies of them. An update sums its five offset
// values, lets compute_frame fill a local frame without the lock, and store_frame then swaps it in
// under g_frames_mutex. Readers copy under the same mutex, so they get a whole frame even while
// another thread replaces it.
std::mutex g_frames_mutex;
WorkOffsetFrames g_frames;  // guarded by g_frames_mutex

void compute_frame(const double* offset, double arrow_length, WorkOffsetFrame* frame) {
  const MachineDefinition& m = g_machine_definition;
  for (int i = 0; i < 5; i++) frame->offset[i] = offset[i];
  transform_through_rotary_table(offset, frame->origin, frame->rotation, arrow_length, frame->arrows);
  // Has to follow the transform, which fills the rotation that is inverted here.
  invert_matrix3(frame->rotation, frame->inverse_rotation);
  bool table_turned = m.rotary_type == kRotaryTable && (offset[3] != 0.0 || offset[4] != 0.0);
  bool mix_turned = m.rotary_type == kRotaryMix && offset[4] != 0.0;
  frame->rotated = table_turned || mix_turned;
  frame->shifted = frame->origin[0] != 0.0 || frame->origin[1] != 0.0 || frame->origin[2] != 0.0;
}

// The inner block ends the lock before the display list is marked, so the mutex is not held during
// that call.
void store_frame(const WorkOffsetFrame& frame, bool common) {
  {
    std::lock_guard<std::mutex> lock(g_frames_mutex);
    (common ? g_frames.common : g_frames.current) = frame;
  }
  mark_scene_display_list(kFramesDisplayList);
}

const FrameServices kWorkOffsetFrameServices = {compute_common_offset_frame, compute_work_offset_frame};

}  // namespace

void compute_common_offset_frame() {
  WorkOffsetFrame frame;
  compute_frame(g_work_offset_table.entries[0], kCommonFrameArrowLength, &frame);
  store_frame(frame, true);
}

void compute_work_offset_frame() {
  const WorkOffsetTable& table = g_work_offset_table;
  double offset[5];
  int32_t index = table.index_in_use;
  // Index 0 must not count as an entry of its own, or the common offset would be added twice. With
  // X 10 in entry 0 and X 5 in the entry in use the sum is 15.
  bool entry_in_use = index >= 1 && index <= kMaxWorkOffsetEntry;
  for (int i = 0; i < 5; i++) offset[i] = table.entries[0][i] + (entry_in_use ? table.entries[index][i] : 0.0);
  WorkOffsetFrame frame;
  compute_frame(offset, kCurrentFrameArrowLength, &frame);
  store_frame(frame, false);
}

void install_work_offset_frame_services() { install_frame_services(&kWorkOffsetFrameServices); }

void get_work_offset_frames(WorkOffsetFrames* out) {
  std::lock_guard<std::mutex> lock(g_frames_mutex);
  *out = g_frames;
}

void get_work_frame_conversion(WorkFrameConversion* out) {
  std::lock_guard<std::mutex> lock(g_frames_mutex);
  const WorkOffsetFrame& frame = g_frames.current;
  for (int i = 0; i < 3; i++) out->origin[i] = frame.origin[i];
  out->rotary[0] = frame.offset[3];
  out->rotary[1] = frame.offset[4];
  for (int i = 0; i < 9; i++) out->inverse_rotation[i] = frame.inverse_rotation[i];
}

void convert_point_to_work_frame(const double* point, double* out) {
  // Works on a copy, so the lock is free again before the arithmetic. Two calls in a row may use
  // different frames.
  WorkFrameConversion frame;
  get_work_frame_conversion(&frame);
  convert_point_with_work_frame(frame, point, out);
}
