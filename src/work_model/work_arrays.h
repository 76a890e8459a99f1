// Heap arrays of the work model: every array a model owns (dexel slots, counts,
// grid-line coordinates, display-block tables, heap boundary lists) is a
// WorkArray taken through this file, so that a test can make any single
// allocation fail and can see that nothing stays allocated afterwards.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "platform/huge_pages.h"

// Test hook: when set, it is asked before every work-model allocation and a
// false answer makes that allocation fail as if memory had run out. Set and
// cleared by tests on one thread while no other thread allocates.
using WorkAllocationHook = bool (*)(uint64_t bytes);
extern WorkAllocationHook g_work_allocation_hook;

// Number of WorkArrays that currently hold memory, all threads together.
extern std::atomic<int64_t> g_work_arrays_live;

// An owned array of `T` whose contents start undefined. Moves, never copies.
template <class T>
class WorkArray {
 public:
  WorkArray() = default;
  WorkArray(WorkArray&& other) noexcept : data_(std::move(other.data_)), size_(other.size_) { other.size_ = 0; }
  WorkArray& operator=(WorkArray&& other) noexcept {
    if (this != &other) {
      reset();
      data_ = std::move(other.data_);
      size_ = other.size_;
      other.size_ = 0;
    }
    return *this;
  }
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;
  ~WorkArray() { reset(); }

  // Replaces the contents by `count` undefined elements (at least one is
  // allocated, so an empty request still yields a valid address).
  // Returns true, or false when the memory cannot be had (the array is then
  // left empty).
  bool allocate(uint64_t count) {
    reset();
    uint64_t elements = count == 0 ? 1 : count;
    if (elements > UINT64_MAX / sizeof(T)) return false;
    if (g_work_allocation_hook && !g_work_allocation_hook(elements * sizeof(T))) return false;
    try {
      data_ = std::make_unique_for_overwrite<T[]>(elements);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Dexel slots are read far apart (a row of cells reads Y dexels nz
    // apart): huge pages keep those reads from missing the TLB each time.
    if (elements * sizeof(T) >= kHugePageAdviceBytes) advise_huge_pages(data_.get(), elements * sizeof(T));
    size_ = count;
    g_work_arrays_live.fetch_add(1, std::memory_order_relaxed);
    return true;
  }

  // Releases the memory; the array is then empty.
  void reset() noexcept {
    if (!data_) return;
    data_.reset();
    size_ = 0;
    g_work_arrays_live.fetch_sub(1, std::memory_order_relaxed);
  }

  T* get() const noexcept { return data_.get(); }
  T& operator[](uint64_t i) const noexcept { return data_[i]; }
  uint64_t size() const noexcept { return size_; }
  explicit operator bool() const noexcept { return static_cast<bool>(data_); }

 private:
  std::unique_ptr<T[]> data_;
  uint64_t size_ = 0;
};
