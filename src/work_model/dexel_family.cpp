// Allocation, release and copying of whole dexel families (the four arrays
// and the family's heap lists). The slots of single dexels are handled in
// dexel_lists.cpp.
#include "work_model/dexel_family.h"

#include <cstring>
#include <new>

int allocate_dexel_family(DexelFamily* family, int32_t dexel_count, const DexelFamilyAllocationCodes& codes) {
  free_dexel_family(family);
  // A zero or negative count asks for empty arrays. For 100 dexels, n is 100 and slots is 800, as
  // each dexel gets kInlineBoundaryCapacity (8) entries in each slot array.
  uint64_t n = dexel_count > 0 ? static_cast<uint64_t>(dexel_count) : 0;
  uint64_t slots = n * static_cast<uint64_t>(kInlineBoundaryCapacity);
  int code = 1;
  if (!family->counts.allocate(n)) code = codes.counts;
  else if (!family->value_slots.allocate(slots)) code = codes.values;
  else if (!family->attribute_slots.allocate(slots)) code = codes.attributes;
  else if (!family->id_slots.allocate(slots)) code = codes.ids;
  if (code != 1) {
    free_dexel_family(family);
    return code;
  }
  family->capacity = kInlineBoundaryCapacity;
  family->dexel_count = dexel_count;
  // Only the counts need a starting value: a count of 0 keeps the loaders from reading the dexel's
  // slots.
  if (n > 0) std::memset(family->counts.get(), 0, n * sizeof(int32_t));
  return 1;
}

void release_heap_lists(DexelFamily* family) {
  family->heap_blocks.clear();
  family->free_heap_blocks.clear();
}

void free_dexel_family(DexelFamily* family) {
  release_heap_lists(family);
  family->counts.reset();
  family->value_slots.reset();
  family->attribute_slots.reset();
  family->id_slots.reset();
  family->dexel_count = 0;
}

int copy_heap_lists(const DexelFamily& source, HeapListCopy* out) {
  try {
    out->blocks.clear();
    // The resize after the clear gives every entry an empty block, so nothing from an earlier use
    // of `out` remains.
    out->blocks.resize(source.heap_blocks.size());
    out->free_blocks = source.free_heap_blocks;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Index for index, so that the indices in copied value slots stay valid.
  for (size_t i = 0; i < source.heap_blocks.size(); i++) {
    const HeapBoundaryBlock& block = source.heap_blocks[i];
    // Entries given up earlier are empty; they stay empty in the copy, where the copied free list
    // still names them.
    if (!block) continue;
    if (!out->blocks[i].allocate(block.size())) return -1;
    std::memcpy(out->blocks[i].get(), block.get(), block.size());
  }
  return 1;
}

void overwrite_dexel_family(DexelFamily* target, const DexelFamily& source, HeapListCopy* heap_copy) {
  // The sizes come from `source` alone, so `target` must have the same capacity as well as the
  // same dexel count.
  uint64_t n = static_cast<uint64_t>(source.dexel_count);
  uint64_t slots = n * static_cast<uint64_t>(source.capacity);
  std::memcpy(target->counts.get(), source.counts.get(), n * sizeof(int32_t));
  std::memcpy(target->value_slots.get(), source.value_slots.get(), slots * sizeof(double));
  std::memcpy(target->attribute_slots.get(), source.attribute_slots.get(), slots * sizeof(uint8_t));
  std::memcpy(target->id_slots.get(), source.id_slots.get(), slots * sizeof(int32_t));
  // Swapping allocates nothing and leaves the old heap lists of `target` in `heap_copy`, where the
  // clears below release them.
  target->heap_blocks.swap(heap_copy->blocks);
  target->free_heap_blocks.swap(heap_copy->free_blocks);
  heap_copy->blocks.clear();
  heap_copy->free_blocks.clear();
}

uint64_t measure_heap_lists(const DexelFamily& family) {
  uint64_t bytes = 0;
  for (int64_t d = 0; d < family.dexel_count; d++) {
    int32_t n = family.counts[d];
    // A dexel of 10 boundaries adds 130 bytes; one of 8 lies in its slots and adds nothing.
    if (n > family.capacity) bytes += 13 * static_cast<uint64_t>(n);
  }
  return bytes;
}
