// Family consistency and the merge of close runs on the current level of one
// model: filling one dexel family from neighbouring pairs of another after an
// offset along some directions only, and joining runs of material that the
// grid cannot tell apart. The model belongs to the caller.
#pragma once

struct WorkModel;

// The sound failures of the steps below (the model is then valid, but only
// partly synchronised or merged, and should be discarded by an offset).
constexpr int kConsistencyMemory = -1;         // working memory or a heap list
constexpr int kConsistencyTooManyBoundaries = -2;  // a list would pass 10000

// Fills Z dexels from pairs of X dexels and from pairs of Y dexels (after a
// horizontal offset): for every Z cell iz and Y line iy, the X line ix at
// which the X dexels (iy, iz) and (iy, iz + 1) both hold material (ends
// included) gets [z(iz), z(iz + 1)] unioned into the Z dexel (ix, iy); then
// the same from the Y dexels (iz, ix) and (iz + 1, ix) for every X line ix.
// A Z dexel whose list changes is stored with attribute 0 and id 0 on every
// boundary; the others are not rewritten.
// Returns 1; 0 when the model holds nothing; kConsistencyMemory or
// kConsistencyTooManyBoundaries (dexels already filled stay filled).
int sync_cross_dexels_from_xz_neighbours(WorkModel* model);

// Fills X dexels and Y dexels from pairs of Z dexels (after an offset along
// Z): for every Y line iy and X cell ix, the Z line iz at which the Z dexels
// (ix, iy) and (ix + 1, iy) both hold material gets [x(ix), x(ix + 1)]
// unioned into the X dexel (iy, iz); likewise [y(iy), y(iy + 1)] into the Y
// dexel (iz, ix) from the Z dexels (ix, iy) and (ix, iy + 1). Changed dexels
// are stored with attribute 0 and id 0. Same results as above.
int sync_cross_dexels_from_z_neighbours(WorkModel* model);

// Joins close runs in every dexel of the Z, X and Y family. With o the grid
// origin of the family's axis, p the pitch, h the end of the last kept run,
// d = trunc((h - o) / p), and the next run [e, l]:
// pass 1 joins when h lies exactly on line d, e exactly on line d + 1 and one
// of the two runs has zero length; pass 2 (on the result of pass 1) joins
// when g = (e - o) / p is the whole number d + 1, or is not whole and
// truncates to d. A dexel whose count changes is stored with attribute 0 and
// id 0 on every boundary; the others are not rewritten.
// Returns 1; 0 when the model holds nothing; kConsistencyMemory when the
// working buffer or a heap list cannot be had (dexels already merged stay
// merged).
int merge_close_dexel_runs(WorkModel* model);
