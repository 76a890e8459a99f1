// Tests of the ordered slab runner: slabs finished in order on the calling
// thread whatever the threads, the bound on slabs in flight, and a failing
// compute or finish stopping the job with its code.
#include "work_files/ordered_slab_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs numbered slabs through the runner with callbacks that record what happened in one shared
// struct. The compute callback counts starts and sleeps for uneven times, the finish callback
// notes order and thread, and both take the mutex because they may run at the same time. The
// recorder remembers the thread that builds it as the caller, so it must be built on the thread
// that starts the job.
struct Recorder {
  int32_t fail_compute_at = -1;
  int32_t fail_finish_at = -1;
  std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  int32_t started = 0, finished = 0, most_in_flight = 0;
  std::vector<int32_t> order;
  bool finished_elsewhere = false;
};

int compute(void* context, int32_t slab) {
  Recorder& r = *static_cast<Recorder*>(context);
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.started++;
    // The slab just started is included, so the peak counts slabs being computed and those waiting
    // to be finished.
    r.most_in_flight = std::max(r.most_in_flight, r.started - r.finished);
  }
  // Uneven sleeps make later slabs overtake earlier ones: slab 5 waits 185 microseconds, slab 6
  // only 222 % 200 = 22.
  std::this_thread::sleep_for(std::chrono::microseconds((slab * 37) % 200));
  return slab == r.fail_compute_at ? -1 : 1;
}

int finish(void* context, int32_t slab) {
  Recorder& r = *static_cast<Recorder*>(context);
  std::lock_guard<std::mutex> lock(r.mutex);
  if (std::this_thread::get_id() != r.caller) r.finished_elsewhere = true;
  // Recorded before the failure code is returned, so a slab whose finish fails still appears in
  // the order.
  r.order.push_back(slab);
  r.finished++;
  return slab == r.fail_finish_at ? -9 : 1;
}

int run(Recorder* r, int32_t count, int32_t threads, int32_t in_flight) {
  OrderedSlabJob job;
  job.count = count;
  job.compute = &compute;
  job.finish = &finish;
  job.context = r;
  return run_ordered_slabs(job, threads, in_flight);
}

TEST(OrderedSlabRunner, FinishesEverySlabInOrderOnTheCallingThreadWithinTheBound) {
  struct Case {
    int32_t threads, in_flight;
  };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 2}, Case{6, 4}}) {
    Recorder r;
    ASSERT_EQ(run(&r, 40, c.threads, c.in_flight), 1);
    ASSERT_EQ(r.order.size(), 40u);
    for (int32_t k = 0; k < 40; k++) EXPECT_EQ(r.order[static_cast<size_t>(k)], k);
    EXPECT_FALSE(r.finished_elsewhere);
    EXPECT_LE(r.most_in_flight, c.in_flight) << c.threads;
  }
}

TEST(OrderedSlabRunner, AFailureStopsTheJobWithItsCode) {
  for (int32_t threads : {0, 4}) {
    Recorder failing_compute;
    failing_compute.fail_compute_at = 9;
    EXPECT_EQ(run(&failing_compute, 30, threads, 3), -1);
    ASSERT_EQ(failing_compute.order.size(), 9u);  // slabs 0 to 8, none after
    EXPECT_EQ(failing_compute.order.back(), 8);
    // Nine slabs are finished and at most three more are in flight, the failing slab 9 among them.
    EXPECT_LE(failing_compute.started, 9 + 3);

    Recorder failing_finish;
    failing_finish.fail_finish_at = 4;
    EXPECT_EQ(run(&failing_finish, 30, threads, 3), -9);
    // Slabs 0 to 4, the failing one included.
    EXPECT_EQ(failing_finish.order.size(), 5u);
  }
}

}  // namespace
