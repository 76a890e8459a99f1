// The program origin from the work offsets: the common offset plus the work
// coordinate system in use. Stateless; writes `g_program_origin`.
#pragma once

// Sets `g_program_origin.axes` to work offset entry 0 when the index in use
// is 0, else to entry 0 plus the entry in use (five axes), then has the frame
// of the work offset in use recomputed (update_work_offset_frame).
// Returns 1; -1 when the index in use is not 0 to 200 (the origin is then
// entry 0 alone, and the frame is recomputed as well).
int set_program_origin_from_work_offset();
