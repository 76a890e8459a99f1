// Globals of the work-model allocation: the test hook and the live count.
#include "work_model/work_arrays.h"

WorkAllocationHook g_work_allocation_hook = nullptr;
std::atomic<int64_t> g_work_arrays_live{0};
