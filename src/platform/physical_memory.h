// The machine's physical memory, as the kernel reports it. Stateless.
#pragma once

#include <cstdint>

// Bytes of physical memory (sysinfo's total RAM times its unit); 0 when the
// kernel does not say. Never fails.
uint64_t physical_memory_bytes();
