// The request bytes of the work display, one per history level.
#include "view/work_display_requests.h"

#include <atomic>
#include <memory>

#include "work_model/work_model.h"

namespace {

// Keeps one atomic flag per history level, so that setting and taking a request need no lock.
// Levels outside the sized range are ignored by setters and read as 0.
constexpr int32_t kMaxRequestLevels = 1000;
std::atomic<uint8_t> g_requests[kMaxRequestLevels];
int32_t g_request_levels = 1;

void mark_every_block(WorkModel* model) {
  if (model->nx == 0 || !model->changed_blocks) return;
  for (int32_t b = 0; b < model->display_blocks.block_total; b++) model->changed_blocks[static_cast<uint64_t>(b)] = 1;
}

}  // namespace

int size_work_display_requests(int32_t levels) {
  if (levels < 1 || levels > kMaxRequestLevels) return 0;
  g_request_levels = levels;
  // Clears the whole array, so levels brought into use by a later, larger size start clear.
  for (auto& r : g_requests) r.store(0);
  return 1;
}

void request_work_display(int32_t level) {
  if (level >= 0 && level < g_request_levels) g_requests[level].store(1);
}

int take_work_display_request(int32_t level) {
  if (level < 0 || level >= g_request_levels) return 0;
  // Reading and clearing are one step; a request set between separate steps would be lost.
  return g_requests[level].exchange(0);
}

int work_display_requested(int32_t level) {
  if (level < 0 || level >= g_request_levels) return 0;
  return g_requests[level].load();
}

void request_work_display_everywhere() {
  mark_every_block(&g_work_models[0]);
  mark_every_block(&g_basic_model);
  for (int32_t level = 0; level < g_request_levels; level++) g_requests[level].store(1);
}
