// Store and load of single dexels: the round trip between a family's slots (or
// heap lists) and a caller-owned working buffer. Every change of material goes
// load, edit in the buffer, store.
#pragma once

#include <cstdint>

#include "work_model/dexel_family.h"

struct WorkModel;

// A caller-owned working copy of one dexel's list, with room for the most
// boundaries a dexel may hold. About 130 KB: keep it off the stack.
struct BoundaryBuffer {
  int32_t count = 0;
  double values[kMaxDexelBoundaries];
  uint8_t attributes[kMaxDexelBoundaries];
  int32_t ids[kMaxDexelBoundaries];
};

constexpr int kDexelHeapFailure = -1;
constexpr int kDexelTooManyBoundaries = -2;

// Makes dexel `d` hold the `n` boundaries given (n even, values ascending).
// Lists of up to `capacity` boundaries live in the slots, longer ones in a heap
// block; a heap block is reused when the length does not change. n of 0 or
// less empties the dexel.
// Returns 1; -1 when a heap block cannot be allocated, -2 when n exceeds
// kMaxDexelBoundaries (in both cases the dexel is left as it was).
int store_dexel(DexelFamily* family, int64_t d, const double* values, const uint8_t* attributes,
                const int32_t* ids, int32_t n);

// `store_dexel` on the current history level of `model`. Family 0 is X (dexel
// a + b·ny, a the Y line, b the Z line), 1 is Y (a + b·nz, a the Z line, b the
// X line), 2 is Z (a + b·nx, a the X line, b the Y line). Same results.
int store_dexel_in_family(WorkModel* model, int family, int32_t a, int32_t b, const BoundaryBuffer& list);

// Copies dexel `d`'s whole list out and returns its count (0 copies nothing).
// Any output may be null to skip that part.
int32_t load_dexel(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes, int32_t* ids);
int32_t load_dexel_values(const DexelFamily& family, int64_t d, double* values);
int32_t load_dexel_values_ids(const DexelFamily& family, int64_t d, double* values, int32_t* ids);
int32_t load_dexel_values_attrs(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes);

// Loads dexel `d` into `list` (count, values, attributes and ids).
void load_dexel_into_buffer(const DexelFamily& family, int64_t d, BoundaryBuffer* list);

// Asks the processor to fetch the slots of dexel `d` into its caches ahead of
// a load (a walk that reads dexels far apart in memory). Changes nothing.
void prefetch_dexel(const DexelFamily& family, int64_t d);

// Overwrites the attribute bytes of dexel `d` in place, its count unchanged;
// `attributes` holds one byte per boundary.
void put_dexel_attributes(DexelFamily* family, int64_t d, const uint8_t* attributes);

// Copies the attribute bytes of dexel `d` out and returns its count.
int32_t get_dexel_attributes(const DexelFamily& family, int64_t d, uint8_t* attributes);

// The boundary count of dexel `d`.
inline int32_t dexel_boundary_count(const DexelFamily& family, int64_t d) { return family.counts[d]; }
