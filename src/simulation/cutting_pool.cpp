// The run's pool of cutting threads: start and stop, the hand-off of one
// placement's rows and the wait for its end. This file owns `g_cutting_pool`
// and `g_cutting_thread_request`.
//
// Hand-over rule: the owner writes the rows to run (and everything the rows
// read) before it sets `open`, and a thread runs rows only after it has
// counted itself into `active` and then read `open` set; each thread counts
// itself out of `active` after its last row, and the owner, after its own
// rows, clears `open` and waits until `active` is 0. (The four are
// sequentially consistent, so a thread that comes late either is waited for
// or finds the hand-off closed and touches nothing.) So whatever the owner
// wrote before the hand-off is seen by the rows, and whatever a row wrote is
// seen by the owner after the join: values handed over this way (the
// per-thread results of the cutting kernel) need no atomics of their own.
// The owner never waits for a thread that did not come.
#include "simulation/cutting_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/numbers.h"

int32_t g_cutting_thread_request = 0;

namespace {

struct CuttingPool {
  std::vector<std::thread> threads;
  int32_t size = 1;
  CuttingRows rows;  // the hand-off in progress
  std::atomic<uint64_t> generation{0};
  std::atomic<int64_t> next_row{0};
  std::atomic<int32_t> stopped{0};
  std::atomic<int32_t> open{0};    // 1 while the hand-off takes threads
  std::atomic<int32_t> active{0};  // threads inside the hand-off
  std::atomic<int32_t> quitting{0};
  std::mutex sleep_mutex;
  std::condition_variable wake;
};

CuttingPool g_cutting_pool;
// Set on the thread that started the pool, which alone hands rows to it.
thread_local bool t_owns_pool = false;

// How long a thread waits busily for the next hand-off before it sleeps:
// longer than the checks of one step between two placements. After the
// first rounds it yields between looks, so that on a busy machine a waiting
// thread does not keep a working one from its core.
constexpr std::chrono::microseconds kSpinTime{200};
constexpr int kPauseRounds = 256;

void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Runs rows of the current hand-off until none is left or one stopped it.
int run_rows(CuttingPool& pool, int32_t thread) {
  const CuttingRows& rows = pool.rows;
  for (;;) {
    if (pool.stopped.load(std::memory_order_relaxed)) return 1;
    const int64_t row = pool.next_row.fetch_add(1, std::memory_order_relaxed);
    if (row >= rows.row_count) return 0;
    if (rows.run_row(rows.argument, thread, row) == 1) {
      pool.stopped.store(1, std::memory_order_relaxed);
      return 1;
    }
  }
}

// Waits until `generation` differs from `seen` or the pool quits: busily for
// a while, then asleep. Returns the new generation.
uint64_t wait_for_hand_off(CuttingPool& pool, uint64_t seen) {
  const auto spin_end = std::chrono::steady_clock::now() + kSpinTime;
  for (int round = 0;; round++) {
    const uint64_t now = pool.generation.load(std::memory_order_acquire);
    if (now != seen || pool.quitting.load(std::memory_order_acquire)) return now;
    if ((round & 63) == 63 && std::chrono::steady_clock::now() > spin_end) break;
    if (round < kPauseRounds) {
      pause_briefly();
    } else {
      std::this_thread::yield();
    }
  }
  std::unique_lock<std::mutex> lock(pool.sleep_mutex);
  pool.wake.wait(lock, [&] {
    return pool.generation.load(std::memory_order_acquire) != seen || pool.quitting.load(std::memory_order_acquire);
  });
  return pool.generation.load(std::memory_order_acquire);
}

void pool_thread_main(CuttingPool* pool, int32_t thread) {
  uint64_t seen = 0;
  for (;;) {
    seen = wait_for_hand_off(*pool, seen);
    if (pool->quitting.load(std::memory_order_acquire)) return;
    pool->active.fetch_add(1);
    if (pool->open.load()) run_rows(*pool, thread);
    pool->active.fetch_sub(1);
  }
}

// The pool size asked for: the environment value, else the request, else
// the machine's hardware threads.
int32_t requested_pool_size() {
  int32_t count = g_cutting_thread_request;
  if (const char* text = std::getenv("ZELMOR_CUT_THREADS")) {
    int consumed = 0;
    const int32_t value = parse_int_prefix(text, &consumed);
    if (consumed > 0 && value > 0) count = value;
  }
  if (count <= 0) count = static_cast<int32_t>(std::thread::hardware_concurrency());
  if (count < 1) count = 1;
  return std::min(count, kMaxCuttingThreads);
}

}  // namespace

int32_t cutting_threads_for_caller() { return t_owns_pool ? g_cutting_pool.size : 1; }

int32_t start_cutting_pool() {
  stop_cutting_pool();
  CuttingPool& pool = g_cutting_pool;
  const int32_t size = requested_pool_size();
  pool.quitting.store(0);
  pool.generation.store(0);
  pool.size = 1;
  t_owns_pool = true;
  try {
    for (int32_t thread = 1; thread < size; thread++) pool.threads.emplace_back(pool_thread_main, &pool, thread);
  } catch (const std::system_error&) {
    stop_cutting_pool();
    t_owns_pool = true;
    return 1;
  }
  pool.size = size;
  return size;
}

void stop_cutting_pool() {
  CuttingPool& pool = g_cutting_pool;
  {
    std::lock_guard<std::mutex> lock(pool.sleep_mutex);
    pool.quitting.store(1, std::memory_order_release);
  }
  pool.wake.notify_all();
  for (std::thread& thread : pool.threads) thread.join();
  pool.threads.clear();
  pool.size = 1;
  t_owns_pool = false;
}

int run_cutting_rows(const CuttingRows& rows, int32_t threads) {
  CuttingPool& pool = g_cutting_pool;
  if (threads <= 1 || !t_owns_pool || pool.size <= 1) {
    for (int64_t row = 0; row < rows.row_count; row++)
      if (rows.run_row(rows.argument, 0, row) == 1) return 1;
    return 0;
  }
  pool.rows = rows;
  pool.next_row.store(0, std::memory_order_relaxed);
  pool.stopped.store(0, std::memory_order_relaxed);
  pool.open.store(1);
  {
    std::lock_guard<std::mutex> lock(pool.sleep_mutex);
    pool.generation.fetch_add(1, std::memory_order_release);
  }
  pool.wake.notify_all();
  run_rows(pool, 0);
  pool.open.store(0);
  for (int round = 0; pool.active.load() != 0; round++) {
    if (round < kPauseRounds) {
      pause_briefly();
    } else {
      std::this_thread::yield();
    }
  }
  return pool.stopped.load(std::memory_order_relaxed);
}
