// Store and load of single dexels, inline in the slots or in heap blocks.
// The only code that knows the slot layout and the heap-block layout.
#include "work_model/dexel_lists.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "work_model/work_model.h"

// The same start serves the value, attribute and id arrays: dexel 3 at capacity 8 starts at entry
// 24. The product is formed in 64 bits so that large families do not overflow it.
static uint64_t slot_start(const DexelFamily& family, int64_t d) {
  return static_cast<uint64_t>(d) * static_cast<uint64_t>(family.capacity);
}

static int64_t heap_index(const DexelFamily& family, int64_t d) {
  int64_t index;
  // The slot holds the bits of an integer, not a double, so they are copied rather than converted.
  // They mean an index only while the dexel's count is above the capacity.
  std::memcpy(&index, &family.value_slots[slot_start(family, d)], sizeof(index));
  return index;
}

static void set_heap_index(DexelFamily* family, int64_t d, int64_t index) {
  std::memcpy(&family->value_slots[slot_start(*family, d)], &index, sizeof(index));
}

// Layout of a heap block of n boundaries.
struct HeapView {
  double* values;
  int32_t* ids;
  uint8_t* attributes;
};

static HeapView heap_view(const HeapBoundaryBlock& block, int32_t n) {
  unsigned char* base = block.get();
  uint64_t count = static_cast<uint64_t>(n);
  // For n = 10 the values take bytes 0 to 79, the ids 80 to 119 and the attributes 120 to 129. The
  // offsets depend on n, so a block must be viewed with the count it was written with.
  return {reinterpret_cast<double*>(base), reinterpret_cast<int32_t*>(base + 8 * count),
          base + 12 * count};
}

static void release_heap_block(DexelFamily* family, int64_t index) {
  // The emptied entry stays in the vector, because removing it would shift the indices that other
  // dexels keep in their slots.
  family->heap_blocks[index].reset();
  try {
    family->free_heap_blocks.push_back(static_cast<int32_t>(index));
  } catch (const std::bad_alloc&) {
    // The entry stays unused; nothing is lost but its reuse.
  }
}

// Copies n elements. Lists are mostly short, where a plain loop beats a call
// of memcpy; long ones go to memcpy.
template <class T>
static void copy_elements(T* to, const T* from, int32_t n) {
  if (n > kInlineBoundaryCapacity) {
    std::memcpy(to, from, n * sizeof(T));
    return;
  }
  for (int32_t i = 0; i < n; i++) to[i] = from[i];
}

static void write_list(const HeapView& to, const double* values, const uint8_t* attributes, const int32_t* ids,
                       int32_t n) {
  copy_elements(to.values, values, n);
  copy_elements(to.attributes, attributes, n);
  copy_elements(to.ids, ids, n);
}

static HeapView inline_view(const DexelFamily& family, int64_t d) {
  uint64_t start = slot_start(family, d);
  return {&family.value_slots[start], &family.id_slots[start], &family.attribute_slots[start]};
}

// Where dexel d's n boundaries are, inline or on the heap.
static HeapView dexel_view(const DexelFamily& family, int64_t d, int32_t n) {
  // `n` must be the dexel's present count, since it both chooses the place and sets the layout of
  // the heap block.
  if (n <= family.capacity) return inline_view(family, d);
  return heap_view(family.heap_blocks[heap_index(family, d)], n);
}

int store_dexel_deferred(DexelFamily* family, int64_t d, const double* values, const uint8_t* attributes,
                         const int32_t* ids, int32_t n, DeferredHeapStores* pending) {
  if (n > kMaxDexelBoundaries) return kDexelTooManyBoundaries;
  if (n < 0) n = 0;
  const int32_t capacity = family->capacity;
  const int32_t present = family->counts[d];
  // A heap list of unchanged length is rewritten in its own block. Neither the count nor the heap
  // tables change, so nothing has to wait in `pending`.
  if (present > capacity && n == present) {
    write_list(heap_view(family->heap_blocks[heap_index(*family, d)], n), values, attributes, ids, n);
    return 1;
  }
  DeferredHeapStore change;
  change.dexel = d;
  change.count = n;
  // The index is read now because an inline list written further down overwrites the slot that
  // holds it.
  if (present > capacity) change.released_block = heap_index(*family, d);
  if (n > capacity) {
    // The new block is allocated and filled before the family is touched, so a failure here leaves
    // the old list whole.
    if (!change.block.allocate(13 * static_cast<uint64_t>(n))) return kDexelHeapFailure;
    write_list(heap_view(change.block, n), values, attributes, ids, n);
  }
  if (n > capacity || present > capacity) {
    try {
      // The entry is recorded before any inline write. When a list shrinks from 12 to 4 boundaries
      // and the entry finds no memory, the dexel still has its 12.
      pending->entries.push_back(std::move(change));
    } catch (const std::bad_alloc&) {
      return kDexelHeapFailure;
    }
  }
  // A new heap list leaves the count and the slot alone until it is attached; until then they
  // still describe the old list.
  if (n > capacity) return 1;
  if (n > 0) write_list(inline_view(*family, d), values, attributes, ids, n);
  family->counts[d] = n;
  return 1;
}

// Enters one deferred change. Returns false when its new list found no room.
static bool attach_heap_store(DexelFamily* family, DeferredHeapStore* change) {
  // A change without a block comes from a dexel that moved into its slots. Its count is already
  // written, and only its old block remains to be released.
  if (change->block) {
    int64_t index = -1;
    if (!family->free_heap_blocks.empty()) {
      index = family->free_heap_blocks.back();
      family->free_heap_blocks.pop_back();
      family->heap_blocks[index] = std::move(change->block);
    } else {
      try {
        family->heap_blocks.push_back(std::move(change->block));
        index = static_cast<int64_t>(family->heap_blocks.size()) - 1;
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    // Index and count are set only once the block has its entry, so a failed push_back above
    // leaves the dexel on its old list.
    set_heap_index(family, change->dexel, index);
    family->counts[change->dexel] = change->count;
  }
  // The old block goes last, after the new list is in. A dexel growing from 10 to 12 boundaries
  // therefore takes another entry, and its former one becomes free for later changes.
  if (change->released_block >= 0) release_heap_block(family, change->released_block);
  return true;
}

int32_t attach_deferred_heap_stores(DexelFamily* family, DeferredHeapStores* const* lists, int32_t list_count) {
  std::vector<DeferredHeapStore*> order;
  int32_t failures = 0;
  try {
    for (int32_t k = 0; k < list_count; k++)
      for (DeferredHeapStore& change : lists[k]->entries) order.push_back(&change);
  } catch (const std::bad_alloc&) {
    order.clear();  // entered list by list below, still in dexel order within each
  }
  if (!order.empty()) {
    // Sorting by dexel makes the numbering of the heap blocks independent of how the dexels were
    // shared out among the lists.
    std::sort(order.begin(), order.end(),
              [](const DeferredHeapStore* a, const DeferredHeapStore* b) { return a->dexel < b->dexel; });
    for (DeferredHeapStore* change : order)
      if (!attach_heap_store(family, change)) failures++;
  } else {
    for (int32_t k = 0; k < list_count; k++)
      for (DeferredHeapStore& change : lists[k]->entries)
        if (!attach_heap_store(family, &change)) failures++;
  }
  // This also discards the blocks of changes that could not be entered.
  for (int32_t k = 0; k < list_count; k++) lists[k]->entries.clear();
  return failures;
}

int store_dexel(DexelFamily* family, int64_t d, const double* values, const uint8_t* attributes,
                const int32_t* ids, int32_t n) {
  const int32_t capacity = family->capacity;
  const int32_t present = family->counts[d];
  // A list that starts and ends in the slots needs no heap bookkeeping, so it skips the deferred
  // store altogether.
  if (n <= capacity && present <= capacity) {
    if (n < 0) n = 0;
    if (n > 0) write_list(inline_view(*family, d), values, attributes, ids, n);
    family->counts[d] = n;
    return 1;
  }
  // Whatever involves a heap block, such as growing from 8 to 10 or shrinking from 10 to 6, runs
  // as a deferred store with a single list that is attached at once. An n above
  // kMaxDexelBoundaries also comes here and is turned down by store_dexel_deferred.
  DeferredHeapStores pending;
  int result = store_dexel_deferred(family, d, values, attributes, ids, n, &pending);
  if (result != 1) return result;
  DeferredHeapStores* lists[1] = {&pending};
  return attach_deferred_heap_stores(family, lists, 1) == 0 ? 1 : kDexelHeapFailure;
}

int store_dexel_in_family(WorkModel* model, int family, int32_t a, int32_t b, const BoundaryBuffer& list) {
  int64_t d = dexel_index(*model, family, a, b);
  return store_dexel(current_family(model, family), d, list.values, list.attributes, list.ids, list.count);
}

// Each output that is not null needs room for the dexel's whole count, so a caller that has not
// checked the count must provide kMaxDexelBoundaries entries.
int32_t load_dexel(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes, int32_t* ids) {
  int32_t n = family.counts[d];
  if (n <= 0) return 0;
  HeapView from = dexel_view(family, d, n);
  if (values) copy_elements(values, from.values, n);
  if (attributes) copy_elements(attributes, from.attributes, n);
  if (ids) copy_elements(ids, from.ids, n);
  return n;
}

int32_t load_dexel_values(const DexelFamily& family, int64_t d, double* values) {
  return load_dexel(family, d, values, nullptr, nullptr);
}

int32_t load_dexel_values_ids(const DexelFamily& family, int64_t d, double* values, int32_t* ids) {
  return load_dexel(family, d, values, nullptr, ids);
}

int32_t load_dexel_values_attrs(const DexelFamily& family, int64_t d, double* values, uint8_t* attributes) {
  return load_dexel(family, d, values, attributes, nullptr);
}

DexelListView view_dexel_list(const DexelFamily& family, int64_t d) {
  int32_t n = family.counts[d];
  if (n <= 0) return {};
  HeapView from = dexel_view(family, d, n);
  return {n, from.values, from.attributes};
}

void load_dexel_into_buffer(const DexelFamily& family, int64_t d, BoundaryBuffer* list) {
  list->count = load_dexel(family, d, list->values, list->attributes, list->ids);
}

// For a dexel on the heap this fetches only the slot with the block's index, not the block. The
// ids are not fetched either.
void prefetch_dexel(const DexelFamily& family, int64_t d) {
  uint64_t start = slot_start(family, d);
  __builtin_prefetch(&family.counts[d]);
  __builtin_prefetch(&family.value_slots[start]);
  __builtin_prefetch(&family.attribute_slots[start]);
}

void put_dexel_attributes(DexelFamily* family, int64_t d, const uint8_t* attributes) {
  // The stored count decides how many bytes are read from `attributes`, so the caller must have
  // built them for the list as it now stands.
  int32_t n = family->counts[d];
  if (n <= 0) return;
  copy_elements(dexel_view(*family, d, n).attributes, attributes, n);
}

int32_t get_dexel_attributes(const DexelFamily& family, int64_t d, uint8_t* attributes) {
  return load_dexel(family, d, nullptr, attributes, nullptr);
}
