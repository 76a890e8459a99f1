// The machine's physical memory through sysinfo.
#include "platform/physical_memory.h"

#include <sys/sysinfo.h>

// Multiplies the kernel's total RAM by its unit, taking a zero unit as 1 and saturating at
// UINT64_MAX instead of wrapping.
uint64_t physical_memory_bytes() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  uint64_t total = static_cast<uint64_t>(info.totalram);
  if (total > UINT64_MAX / unit) return UINT64_MAX;
  return total * unit;
}
