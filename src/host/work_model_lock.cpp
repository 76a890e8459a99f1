// The work model lock between the worker and the view. This file owns the
// mutex.
#include "host/work_model_lock.h"

#include <mutex>

namespace {
std::mutex g_work_model_mutex;
}  // namespace

void lock_work_model() { g_work_model_mutex.lock(); }

void unlock_work_model() { g_work_model_mutex.unlock(); }
