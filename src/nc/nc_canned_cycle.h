// The interpreter side of the canned cycles: the cycle record filled from
// the current block, its rows queued into the cycle and corner queue, and
// the hook the sequencer calls for a cycle block. This file owns the row
// buffer of the last expansion; the queue, the modal state and the per-run
// cycle values have their own owners (the rows: nc_canned_cycle_rows.h).
#pragma once

#include <cstdint>

#include "nc/nc_canned_cycle_rows.h"

// Fills `request` for the active cycle of the current block: the cycle code,
// the block's start and end, the levels' words (R, depth and peck from the R,
// normal-axis and Q words; under HEIDENHAIN from the numbered P values 1 to 3
// and the Q parameters 200 to 204, repeat 1), the repeat count, the distance
// mode when the cycle started (levels) and now (stepping of repeated holes),
// the return mode and levels, the plane axes, the cycle's clearance, the
// run's G73 and G83 D values and whether the run mode expands pecks (not in
// skip-cut or cut-and-show-result runs). Changes nothing else. Never fails.
void fill_drilling_cycle_request(DrillingCycleRequest* request);

// The entry for every statement that runs a cycle (the block's cycle, and
// the dialect statements with a record of their own): expands `request` and
// puts its rows into the cycle and corner queue from row 0 (what it held is
// dropped). A HEIDENHAIN cycle of 200 or above also makes Q200 the run's G73
// and G83 D values. When repeated holes were stepped, the last commanded
// plane position moves on to the last hole, so that incremental words that
// follow count from there.
// Returns the rows queued (0 when none: the queue is then empty). Holes
// beyond the capacity of one expansion are left out; how many is
// last_drilling_cycle_holes_dropped().
int32_t queue_drilling_cycle(const DrillingCycleRequest& request);

// The hook for `expand_drilling_cycle` of NcInterpreterHooks: fills the
// request from the current block and queues it (queue_drilling_cycle).
// Returns the rows queued; 0 without an active cycle (cycle code 80: the
// queue is left as it was).
int32_t expand_drilling_cycle();

// The holes of the last expansion's repeat count that did not fit into one
// expansion and were left out (0 normally).
int32_t last_drilling_cycle_holes_dropped();
