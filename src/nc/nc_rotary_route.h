// The shortest-route flags of the rotary axes (M126, M127 and the end of a
// HEIDENHAIN program) and the input increment of lengths. Stateless; the
// flags are the controller settings' `rotary_shortest_route`.
#pragma once

#include <cstdint>

// Sets the shortest-route flag of both rotary axes to `value`, except for an
// axis whose ROTARYn RANGE is given and spans less than 360 degrees and an
// axis whose route is fixed by ROTARYn ROUTE. Never fails.
void set_rotary_shortest_path(int32_t value);

// The length `length` in input increments: length x "UNIT", rounded half away
// from zero (0 for 0; clamped to 32 bits).
int32_t quantize_to_increment(double length);
