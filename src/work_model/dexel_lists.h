// Store and load of single dexels: the round trip between a family's slots (or
// heap lists) and a caller-owned working buffer. Every change of material goes
// load, edit in the buffer, store.
#pragma once

#include <cstdint>
#include <vector>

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
// A heap-list change of one dexel that store_dexel_deferred made ready but
// did not yet enter in the family's heap tables: the new list in a block of
// its own (empty when the dexel only gives up its heap block), its count,
// and the heap block the dexel held before (-1 when none).
struct DeferredHeapStore {
  int64_t dexel = 0;
  int32_t count = 0;
  int64_t released_block = -1;
  HeapBoundaryBlock block;
};

// The heap-list changes one thread collected for one family.
struct DeferredHeapStores {
  std::vector<DeferredHeapStore> entries;
};

// store_dexel for threads that store different dexels of one family at the
// same time: it never touches the family's heap tables. A list that fits the
// slots, or a heap list whose length stays, is written at once; a list that
// needs a new heap block is written into a block of its own and waits in
// `pending` (the dexel keeps its old list until then), and a heap block that
// the dexel gives up is released only then. The dexel must not be loaded or
// stored again before attach_deferred_heap_stores has run.
// Returns 1, -1 or -2 as store_dexel (the dexel is left as it was).
int store_dexel_deferred(DexelFamily* family, int64_t d, const double* values, const uint8_t* attributes,
                         const int32_t* ids, int32_t n, DeferredHeapStores* pending);

// Enters the changes of the `list_count` lists `lists` into `family`, in
// ascending dexel order whatever list they are in, and empties the lists. Returns how many
// new lists could not be entered for want of memory (those dexels keep the
// list they had before the deferred store; 0 when all went in).
int32_t attach_deferred_heap_stores(DexelFamily* family, DeferredHeapStores* const* lists, int32_t list_count);

int store_dexel_in_family(WorkModel* model, int family, int32_t a, int32_t b, const BoundaryBuffer& list);

// Copies dexel `d`'s whole list out and returns its count (0 copies nothing).
// Any output may be null to skip that part.
int32_t load_dexel(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes, int32_t* ids);
int32_t load_dexel_values(const DexelFamily& family, int64_t d, double* values);
int32_t load_dexel_values_ids(const DexelFamily& family, int64_t d, double* values, int32_t* ids);
int32_t load_dexel_values_attrs(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes);

// Dexel `d`'s list where it lies (the slots or its heap block), for reading
// without a copy: count, values and attributes. Valid while the dexel is not
// stored again; values and attributes are null when the count is 0.
struct DexelListView {
  int32_t count = 0;
  const double* values = nullptr;
  const uint8_t* attributes = nullptr;
};
DexelListView view_dexel_list(const DexelFamily& family, int64_t d);

// Loads dexel `d` into `list` (count, values, attributes and ids).
void load_dexel_into_buffer(const DexelFamily& family, int64_t d, BoundaryBuffer* list);

// Asks the processor to fetch the count and the slots of dexel `d` into its
// caches ahead of a load (a walk that reads dexels far apart in memory).
// Changes nothing.
void prefetch_dexel(const DexelFamily& family, int64_t d);

// Overwrites the attribute bytes of dexel `d` in place, its count unchanged;
// `attributes` holds one byte per boundary.
void put_dexel_attributes(DexelFamily* family, int64_t d, const uint8_t* attributes);

// Copies the attribute bytes of dexel `d` out and returns its count.
int32_t get_dexel_attributes(const DexelFamily& family, int64_t d, uint8_t* attributes);

// The boundary count of dexel `d`.
inline int32_t dexel_boundary_count(const DexelFamily& family, int64_t d) { return family.counts[d]; }
