// The data-setting block G10: the offset and work offset values that the
// block's P, L, R and axis words gave, written once the block is scanned so
// that the words may stand in any order. Stateless; works on the scan
// state's pending G10 data, the offset memories and the work offset table.
#pragma once

// Applies the pending G10 data of the block, when the block is a G10 data
// block: with L2 (or L20, whose number is increased by 6) each given axis
// value goes to work offset entry P (plus the entry's value when the word
// was incremental or G91 is in effect), the frames display list is marked,
// and when the entry is the one in use or entry 0 the program origin is
// recomputed with the positions carried into it. Otherwise an R value goes
// to offset number P by the offset memory type ("TOOL OFFSET MEMORY" /
// "G10MODE"): A: H and D; B: L10 H and D, other L the wears; C: L10 H, L11
// and L1 H wear, L12 D, other L D wear (incremental mode adds). A number
// outside its table writes nothing. Then the G10 data block flag and the L
// value are cleared.
// Returns 1 when something was written, 0 when nothing was.
int apply_pending_g10_data();
