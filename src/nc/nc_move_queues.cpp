// The move queues and the tool-change route. This file owns
// `g_nc_move_queues` and the tool selected at the block start.
#include "nc/nc_move_queues.h"

#include "machine/machine_definition.h"
#include "machine/tool_table.h"
#include "nc/nc_scan_state.h"

// Holds moves that one block leaves over and hands them out one per call. Queuers append at a
// count, and a reader takes rows from the front by a separate index, so rows are never shifted.
// The tool-change route stores no rows here: its steps are read from the machine definition as
// they are served.
NcMoveQueues g_nc_move_queues;

namespace {

int32_t g_selected_tool_at_block_start = -1;

// The selected tool is compared with the pot now in use. Under WAIT2 a T word in the M6 block only
// names the next tool: with pot 3 current and T4 selected earlier, "T5 M6" compares 4 with 3, and
// not 5.
bool tool_change_due() {
  const NcModalState& modal = g_nc_modal_state;
  int32_t current = g_tool_table.current_pot.load();
  bool m6 = modal.m_code == 6;
  switch (g_machine_definition.atc_type) {
    case kAtcWait2:
      if (!m6) return false;
      if (g_nc_scan_state.t_seen) return current != g_selected_tool_at_block_start;
      return modal.selected_tool != current;
    case kAtcDirect:
      return modal.selected_tool != current;
    default:
      return m6 && modal.selected_tool != current;
  }
}

}  // namespace

void clear_nc_move_queues() {
  NcMoveQueues& q = g_nc_move_queues;
  q.tool_change_count = q.tool_change_index = 0;
  q.rapid_split_count = q.rapid_split_index = 0;
  q.point_count = q.point_index = 0;
  q.tool_vector_count = q.tool_vector_index = 0;
  q.cycle_count = q.cycle_index = 0;
}

// The capacity is checked against the count, not the rows left, so served rows take up room until
// the queue is reset.
int queue_rapid_split_row(const double* end) {
  NcMoveQueues& q = g_nc_move_queues;
  if (q.rapid_split_count >= kRapidSplitCapacity) return 0;
  for (int axis = 0; axis < kAxisCount; axis++) q.rapid_split[q.rapid_split_count][axis] = end[axis];
  q.rapid_split_count++;
  return 1;
}

int queue_point_row(double normal_value, int32_t motion_type) {
  NcMoveQueues& q = g_nc_move_queues;
  if (q.point_count >= kPointQueueCapacity) return 0;
  q.points[q.point_count] = PointQueueRow{normal_value, motion_type};
  q.point_count++;
  return 1;
}

int queue_tool_vector_row(const double* start_vector, const double* change) {
  NcMoveQueues& q = g_nc_move_queues;
  if (q.tool_vector_count >= kToolVectorQueueCapacity) return 0;
  ToolVectorQueueRow& row = q.tool_vectors[q.tool_vector_count];
  for (int k = 0; k < 2; k++) {
    row.start_vector[k] = start_vector[k];
    row.change[k] = change[k];
  }
  q.tool_vector_count++;
  return 1;
}

int queue_cycle_row(const double* point, int32_t motion_type, const double* centre) {
  NcMoveQueues& q = g_nc_move_queues;
  if (q.cycle_count >= kCycleQueueCapacity) return 0;
  CycleQueueRow& row = q.cycle_rows[q.cycle_count];
  for (int k = 0; k < 3; k++) {
    row.point[k] = point[k];
    // Without a centre, zeros overwrite whatever an earlier row left in this slot.
    row.centre[k] = centre ? centre[k] : 0.0;
  }
  row.motion_type = motion_type;
  q.cycle_count++;
  return 1;
}

int cycle_queue_empty() { return g_nc_move_queues.cycle_index >= g_nc_move_queues.cycle_count ? 1 : 0; }

// Rows queued but not yet begun still give 1, because only the read indexes are tested.
int no_queue_in_service() {
  const NcMoveQueues& q = g_nc_move_queues;
  return q.tool_change_index == 0 && q.rapid_split_index == 0 && q.point_index == 0 && q.tool_vector_index == 0 &&
                 q.cycle_index == 0
             ? 1
             : 0;
}

int32_t queue_tool_change_moves() {
  NcMoveQueues& q = g_nc_move_queues;
  const MachineDefinition& machine = g_machine_definition;
  if (!tool_change_due() || !machine.tool_change_position_given) {
    q.tool_change_count = q.tool_change_index = 0;
    return 0;
  }
  int32_t steps = machine.tool_change_route.step_count;
  // The step count is clamped to the size of the route table, as it later bounds the index into
  // it.
  if (steps < 0) steps = 0;
  if (steps > kMaxToolChangeSteps) steps = kMaxToolChangeSteps;
  q.tool_change_count = steps;
  q.tool_change_index = 0;
  g_nc_modal_state.length_state = 0;
  g_nc_modal_state.length = 0.0;
  // The next route step starts from the move's end, so Z must first be put back to where the last
  // finished move left it.
  double z = g_nc_move_finished.end[2];
  g_nc_move.start[2] = z;
  g_nc_move.end[2] = z;
  g_nc_move_finished.start[2] = z;
  return steps;
}

int32_t next_tool_change_move() {
  NcMoveQueues& q = g_nc_move_queues;
  NcMove& move = g_nc_move;
  move.motion_type = kMotionRapid;
  move.move_valid = 0;
  for (int axis = 0; axis < kAxisCount; axis++) move.start[axis] = move.end[axis];
  // The route is emptied one call after its last step: two steps take three calls, the third
  // making no move.
  if (q.tool_change_index >= q.tool_change_count) {
    q.tool_change_count = q.tool_change_index = 0;
    return 0;
  }
  const MachineDefinition& machine = g_machine_definition;
  const int32_t* step = machine.tool_change_route.steps[q.tool_change_index];
  for (int axis = 0; axis < kAxisCount; axis++) {
    if (!step[axis]) continue;
    // Machine position 100 with origin 30 gives a program end of 70.
    move.end[axis] = machine.tool_change_position[axis] - g_program_origin.axes[axis];
    if (move.end[axis] != move.start[axis]) move.move_valid = 1;
  }
  q.tool_change_index++;
  return 1;
}

// Must run before the block's T word changes the selected tool.
void note_selected_tool_at_block_start() { g_selected_tool_at_block_start = g_nc_modal_state.selected_tool; }
