// Advice to the kernel on how a large array is used: back it with huge pages
// where the system allows it (transparent huge pages), so that walks that
// stride through the array, a row of cells reading dexels far apart, miss the
// address translation caches far less. Stateless.
#pragma once

#include <cstdint>

// Arrays at least this large are worth the advice.
constexpr uint64_t kHugePageAdviceBytes = uint64_t{4} << 20;

// Asks that the whole 2 MiB pages inside [data, data + bytes) be backed by
// huge pages, best before the memory is first touched. A hint: the contents
// and the meaning of the memory do not change, and nothing happens when the
// kernel declines (huge pages off, range too small, null data).
void advise_huge_pages(void* data, uint64_t bytes);
