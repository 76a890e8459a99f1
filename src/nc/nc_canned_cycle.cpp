// The interpreter side of the canned cycles. This file owns the row buffer
// of the last expansion and its count of left-out holes.
#include "nc/nc_canned_cycle.h"

#include "host/simulation_run_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_scan_state.h"

namespace {

// Turns the active cycle of the current block into queued moves. The modal state, move, settings
// and run values are gathered into one request, the request is expanded into the row buffer here,
// and the rows are copied one by one into the shared queue. The buffer and the dropped-hole count
// are overwritten by the next expansion, so they describe only the latest one.
DrillingCycleRows g_expanded_rows;
int32_t g_holes_dropped = 0;

// The HEIDENHAIN Q parameters that the cycles from 200 on read.
constexpr int kSetUpClearance = 200;
constexpr int kCycleDepth = 201;
constexpr int kSurfaceCoordinate = 203;
constexpr int kSecondSetUpClearance = 204;

// The mode is loaded once, so both comparisons judge the same value even if it changes meanwhile.
bool pecks_in_run_mode() {
  int32_t mode = g_simulation_run_state.run_mode.load();
  return mode != kRunModeSkipCut && mode != kRunModeCutAndShowResult;
}

// The table starts at cycle 70, so cycle 83 reads entry 13. The 0 returned outside it means no
// clearance move is written.
double cycle_clearance(int32_t cycle) {
  if (cycle < 70 || cycle >= 70 + kCycleClearanceCount) return 0.0;
  return g_controller_settings.cycle_clearances[cycle - 70];
}

}  // namespace

void fill_drilling_cycle_request(DrillingCycleRequest* request) {
  const NcModalState& m = g_nc_modal_state;
  const ControllerSettings& settings = g_controller_settings;
  DrillingCycleRequest& r = *request;
  // Clears the fields that only one branch below sets, such as the clearance under HEIDENHAIN.
  r = DrillingCycleRequest{};
  r.cycle = m.cycle_code;
  for (int k = 0; k < 3; k++) {
    r.start[k] = g_nc_move.start[k];
    r.end[k] = g_nc_move.end[k];
  }
  r.heidenhain = settings.heidenhain_dialect != 0 ? 1 : 0;
  if (r.heidenhain) {
    r.r_value = m.numbered_p_values[0];
    r.depth = m.numbered_p_values[1];
    r.peck = m.numbered_p_values[2];
    r.repeat = 1;
    r.q200 = m.q_parameters[kSetUpClearance];
    r.q201 = m.q_parameters[kCycleDepth];
    r.q203 = m.q_parameters[kSurfaceCoordinate];
    r.q204 = m.q_parameters[kSecondSetUpClearance];
  } else {
    r.r_value = m.r_level;
    r.depth = m.cycle_depth;
    r.peck = m.peck_depth;
    r.repeat = m.repeat_count;
    r.clearance = cycle_clearance(m.cycle_code);
  }
  r.dwell = m.dwell_time;
  r.incremental = m.cycle_incremental_mode;
  r.step_holes = m.incremental_mode;
  r.return_mode = m.return_level;
  r.initial_level = m.initial_level;
  r.osp_return_level = m.osp_return_level;
  r.first_axis = m.first_axis;
  r.second_axis = m.second_axis;
  r.retract_distance = g_nc_scan_state.g73_d_value;
  r.reapproach_distance = g_nc_scan_state.g83_d_value;
  r.expand_pecks = pecks_in_run_mode() ? 1 : 0;
}

int32_t queue_drilling_cycle(const DrillingCycleRequest& request) {
  DrillingCycleRows& rows = g_expanded_rows;
  expand_drilling_cycle_rows(request, &rows);
  g_holes_dropped = rows.holes_dropped;
  if (request.heidenhain && request.cycle >= 200) {
    // Narrowed to float just as drilling_cycle_levels does, so the stored distance equals the one
    // used in the rows.
    float distance = static_cast<float>(request.q200);
    g_nc_scan_state.g73_d_value = distance;
    g_nc_scan_state.g83_d_value = distance;
  }
  NcMoveQueues& queues = g_nc_move_queues;
  queues.cycle_count = 0;
  queues.cycle_index = 0;
  int32_t queued = 0;
  for (int32_t k = 0; k < rows.count; k++) {
    // Stopping at the first refused row keeps the queue an unbroken beginning of the path;
    // skipping it would join points that do not follow each other.
    if (!queue_cycle_row(rows.rows[k].point, rows.rows[k].motion_type, nullptr)) break;
    queued++;
  }
  if (request.step_holes && rows.holes_done > 1) {
    double* last = g_nc_modal_state.last_commanded_position;
    // Adds only the travel beyond the programmed end: from X0 to X10 with 3 holes the last is at
    // X30, so 20 is added.
    last[request.first_axis] += rows.last_hole[request.first_axis] - request.end[request.first_axis];
    last[request.second_axis] += rows.last_hole[request.second_axis] - request.end[request.second_axis];
  }
  return queued;
}

int32_t expand_drilling_cycle() {
  if (g_nc_modal_state.cycle_code == kNoCycle) return 0;
  DrillingCycleRequest request;
  fill_drilling_cycle_request(&request);
  return queue_drilling_cycle(request);
}

int32_t last_drilling_cycle_holes_dropped() { return g_holes_dropped; }
