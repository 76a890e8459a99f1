// The abort-key poll: forwards to the installed poll, or answers "not
// pressed". This file owns the installed poll pointer.
#include "host/abort_key.h"

#include <atomic>

namespace {

std::atomic<AbortKeyPoll> g_installed_abort_key_poll{nullptr};

}  // namespace

void install_abort_key_poll(AbortKeyPoll poll) { g_installed_abort_key_poll.store(poll, std::memory_order_release); }

int32_t abort_key_pressed(int32_t virtual_key) {
  AbortKeyPoll poll = g_installed_abort_key_poll.load(std::memory_order_acquire);
  if (!poll) return 0;
  return poll(virtual_key) != 0 ? 1 : 0;
}
