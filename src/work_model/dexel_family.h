// The storage of one dexel family: per dexel a boundary count and fixed slots
// for up to `capacity` boundaries; longer lists live in heap blocks kept by the
// family itself. Owned by the WorkModel history level that holds the family;
// dexel_lists.cpp is the only file that reads or writes the slots.
#pragma once

#include <cstdint>
#include <vector>

#include "work_model/work_arrays.h"

constexpr int32_t kInlineBoundaryCapacity = 8;
// The most boundaries one dexel may hold; also the size of every working
// buffer that copies whole lists.
constexpr int32_t kMaxDexelBoundaries = 10000;

// One heap list: n values (double), then n ids (int32), then n attribute bytes,
// in one block of 13·n bytes.
using HeapBoundaryBlock = WorkArray<unsigned char>;

// Dexels of one ray direction. A dexel whose count is at most `capacity`
// keeps its boundaries in its slots (entries d·capacity …); a longer one keeps
// them in `heap_blocks`, and the first 8 bytes of its value slot hold the index
// of its block. Whether a dexel is inline or on the heap follows from its count
// alone.
struct DexelFamily {
  int32_t capacity = kInlineBoundaryCapacity;
  int32_t dexel_count = 0;
  WorkArray<int32_t> counts;
  WorkArray<double> value_slots;
  WorkArray<uint8_t> attribute_slots;
  WorkArray<int32_t> id_slots;
  std::vector<HeapBoundaryBlock> heap_blocks;
  std::vector<int32_t> free_heap_blocks;  // indices of empty heap_blocks entries
};

// Codes of the allocation of one family's four arrays, in the order
// counts, value slots, attribute slots, id slots.
struct DexelFamilyAllocationCodes {
  int32_t counts, values, attributes, ids;
};

// Allocates the four arrays of a family of `dexel_count` dexels with every
// dexel empty. Returns 1, or the code of the first array that cannot be had
// (the family is then left holding nothing).
int allocate_dexel_family(DexelFamily* family, int32_t dexel_count, const DexelFamilyAllocationCodes& codes);

// Releases the heap lists of every dexel, then the four arrays. The family is
// empty afterwards (dexel_count 0).
void free_dexel_family(DexelFamily* family);

// Releases the heap lists only, leaving every dexel's count as it was: used
// before the slots are overwritten wholesale.
void release_heap_lists(DexelFamily* family);

// Deep copies of a family's heap lists, made before a family is overwritten so
// that the overwrite itself cannot fail.
struct HeapListCopy {
  std::vector<HeapBoundaryBlock> blocks;
  std::vector<int32_t> free_blocks;
};

// Copies every heap list of `source` into `out`. Returns 1, or -1 when memory
// runs out (`out` then holds nothing useful and `source` is unchanged).
int copy_heap_lists(const DexelFamily& source, HeapListCopy* out);

// Makes `target` (allocated for the same dexel count) a copy of `source`:
// counts and slots in bulk, and the heap lists taken from `heap_copy` (made by
// copy_heap_lists from the same source). The old heap lists of `target` are
// released. Cannot fail; the two families share no memory afterwards.
void overwrite_dexel_family(DexelFamily* target, const DexelFamily& source, HeapListCopy* heap_copy);

// Bytes of the heap lists: 13 per boundary of every dexel over the capacity.
uint64_t measure_heap_lists(const DexelFamily& family);
