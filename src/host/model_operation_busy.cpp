// The busy state of the long work-model operations: a nesting depth raised
// and lowered by ModelOperationScope. This file owns the depth.
#include "host/model_operation_busy.h"

#include <atomic>

namespace {

// Read by the shell's pump, which may run on another thread than a test's
// operation; hence an atomic.
std::atomic<int32_t> g_model_operation_depth{0};

}  // namespace

int32_t model_operation_in_progress() {
  return g_model_operation_depth.load(std::memory_order_acquire) > 0 ? 1 : 0;
}

ModelOperationScope::ModelOperationScope() { g_model_operation_depth.fetch_add(1, std::memory_order_acq_rel); }

ModelOperationScope::~ModelOperationScope() { g_model_operation_depth.fetch_sub(1, std::memory_order_acq_rel); }
