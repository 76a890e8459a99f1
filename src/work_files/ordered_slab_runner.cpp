// The ordered slab runner: worker threads compute slabs as long as few enough
// are waiting to be finished; the calling thread finishes them in order.
#include "work_files/ordered_slab_runner.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Worker threads claim slab numbers from one shared queue and run the job's compute outside the
// lock, while the calling thread waits for each slab in turn and runs its finish. The mutex guards
// the counters, codes and flags, and one condition variable wakes both sides. Slabs from finished
// up to next are claimed but not finished, and in_flight bounds their number.
struct SlabQueue {
  const OrderedSlabJob* job = nullptr;
  int32_t in_flight = 1;
  std::mutex mutex;
  std::condition_variable changed;
  int32_t next = 0;      // next slab to compute
  int32_t finished = 0;  // slabs finished so far
  bool stop = false;
  std::vector<int> codes;   // per slab: the compute's code
  std::vector<char> done;   // per slab: 1 when its compute returned
};

void compute_slabs(SlabQueue* q) {
  std::unique_lock<std::mutex> lock(q->mutex);
  for (;;) {
    // With in_flight 2 and finished 3, slabs 3 and 4 may be claimed; slab 5 waits until finished
    // becomes 4.
    q->changed.wait(lock, [q] { return q->stop || q->next >= q->job->count || q->next - q->finished < q->in_flight; });
    if (q->stop || q->next >= q->job->count) return;
    int32_t slab = q->next++;
    lock.unlock();
    int code = q->job->compute(q->job->context, slab);
    lock.lock();
    q->codes[static_cast<size_t>(slab)] = code;
    q->done[static_cast<size_t>(slab)] = 1;
    q->changed.notify_all();
  }
}

int run_on_calling_thread(const OrderedSlabJob& job) {
  for (int32_t slab = 0; slab < job.count; slab++) {
    int code = job.compute(job.context, slab);
    if (code != 1) return code;
    code = job.finish(job.context, slab);
    if (code != 1) return code;
  }
  return 1;
}

}  // namespace

int run_ordered_slabs(const OrderedSlabJob& job, int32_t threads, int32_t in_flight) {
  if (threads <= 0 || job.count <= 1) return run_on_calling_thread(job);
  SlabQueue q;
  q.job = &job;
  q.in_flight = in_flight < 1 ? 1 : in_flight;
  std::vector<std::thread> workers;
  try {
    // Both lists get their full size before a thread starts, so no worker meets a reallocation.
    q.codes.assign(static_cast<size_t>(job.count), 0);
    q.done.assign(static_cast<size_t>(job.count), 0);
    for (int32_t t = 0; t < threads; t++) workers.emplace_back(compute_slabs, &q);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
  if (workers.empty()) return run_on_calling_thread(job);
  int result = 1;
  for (int32_t slab = 0; slab < job.count && result == 1; slab++) {
    int code;
    {
      std::unique_lock<std::mutex> lock(q.mutex);
      q.changed.wait(lock, [&q, slab] { return q.done[static_cast<size_t>(slab)] != 0; });
      code = q.codes[static_cast<size_t>(slab)];
    }
    if (code == 1) code = job.finish(job.context, slab);
    if (code != 1) result = code;
    std::lock_guard<std::mutex> lock(q.mutex);
    q.finished = slab + 1;
    // Set under the same lock as finished, so no worker sees the freed room without also seeing
    // the stop.
    if (result != 1) q.stop = true;
    q.changed.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.stop = true;
    q.changed.notify_all();
  }
  // Workers still inside a compute use q and job, so both must outlive the join.
  for (std::thread& worker : workers) worker.join();
  return result;
}

int32_t slab_thread_count(int32_t forced, int64_t work) {
  if (forced > 0) return forced;
  unsigned machine = std::thread::hardware_concurrency();
  int64_t threads = machine == 0 ? 1 : machine;
  // On 8 processors, 1,000,000 items give 1 + 3 = 4 threads; on 2 processors, 2.
  return static_cast<int32_t>(std::clamp<int64_t>(1 + work / (int64_t{1} << 18), 1, threads));
}
