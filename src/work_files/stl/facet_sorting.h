// Sorting the facets of a mesh together with their bounds by the facets'
// highest z, largest first, the order in which the interference tests stop
// early. Pure functions on the caller's arrays: this file owns no state.
#pragma once

#include <cstdint>

#include "work_files/stl/stl_records.h"

// Sorts facets[0..count) together with bounds[0..count) by bounds[i].max[2],
// largest first, as a selection sort that places runs of equal keys: for each
// position j it takes the first of the remaining elements with the largest
// key and swaps it into j, then swaps the later elements of that key, in the
// order they stood, into j + 1, j + 2, and so on. (The result is the same as
// that selection sort's, found in n log n steps.) A NaN key sorts as the
// smallest key.
// Returns 1; 0 when there is nothing to sort (count below 2); kStlNoMemory
// when the working index cannot be had (both arrays are then unchanged).
int sort_facets_by_key(int64_t count, StlFacet* facets, FacetBounds* bounds);

// Sorts as sort_facets_by_key, in chunks: up to 4999 facets all at once; from
// 5000 on, m = count / 5000 (2 when below 3, 50 when above 50) chunks, chunk i
// starting at i * (count / m) and the last one ending at count, each sorted by
// sort_facets_by_key, then merged: the chunk whose next key is the largest
// (the first such chunk on a tie) gives its next element and the following
// elements of the same key.
// Returns 1; 0 when there is nothing to sort; kStlNoMemory when the copies for
// the merge cannot be had (both arrays are then unchanged).
int sort_facets_chunked(int64_t count, StlFacet* facets, FacetBounds* bounds);
