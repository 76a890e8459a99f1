// Huge-page advice through madvise(MADV_HUGEPAGE).
#include "platform/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

void advise_huge_pages(void* data, uint64_t bytes) {
  if (!data || bytes == 0) return;
  long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  uintptr_t size = static_cast<uintptr_t>(page);
  uintptr_t start = reinterpret_cast<uintptr_t>(data);
  // An end address that would wrap around is refused here, before the sum is formed.
  if (bytes > UINTPTR_MAX - start) return;
  uintptr_t end = start + static_cast<uintptr_t>(bytes);
  // Rounds the start up and the end down to whole pages: with 4096-byte pages, 10000 bytes at
  // address 5000 give 8192 to 12288, one page.
  uintptr_t first = (start + size - 1) / size * size;
  uintptr_t last = end / size * size;
  if (last <= first) return;
  // madvise takes whole pages only; its refusal changes nothing.
  (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
