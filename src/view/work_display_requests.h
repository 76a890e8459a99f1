// The work display request: one byte per history level of the work, set by
// whoever changes what the work shows and cleared by the work display builder
// when it rebuilds that level. This file owns the request bytes.
#pragma once

#include <cstdint>

// Makes room for `levels` request bytes, all clear. Returns 1, or 0 when
// `levels` is not 1 to 1000.
int size_work_display_requests(int32_t levels);

// Sets the request of history level `level` (nothing for a level out of range).
void request_work_display(int32_t level);

// Reads and clears the request of `level` (0 for a level out of range).
int take_work_display_request(int32_t level);

// 1 when the request of `level` is set.
int work_display_requested(int32_t level);

// A context made anew: every block of the work and the basic model is marked
// changed and every level's request is set.
void request_work_display_everywhere();
