// How much work the structure checks did: the box tests (a triangle's box or
// a placed head's or tool's box against another box) and the triangle tests
// (triangle pairs, segments against triangles, head triangles against the
// dexel lines) of the head, tool and holder checks. This file owns
// `g_structure_check_counts`; the checks add to it, a benchmark or a test
// reads it between runs.
//
// Threads: the checks run on the one thread that drives the run (the
// worker), which is the only writer; others read after the run has ended.
// The counts are atomics so that a read during a run is still defined, and
// they are added without a locked instruction, which a second writer would
// need.
#pragma once

#include <atomic>
#include <cstdint>

struct StructureCheckCounts {
  std::atomic<int64_t> box_tests{0};
  std::atomic<int64_t> triangle_tests{0};
};

extern StructureCheckCounts g_structure_check_counts;

// Adds `count` tests to `counter` (the writer's add; see the threads note).
inline void add_structure_check_count(std::atomic<int64_t>& counter, int64_t count) {
  counter.store(counter.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
}

inline void count_box_tests(int64_t count) { add_structure_check_count(g_structure_check_counts.box_tests, count); }

inline void count_triangle_tests(int64_t count) {
  add_structure_check_count(g_structure_check_counts.triangle_tests, count);
}

// Sets both counts to 0. Never fails.
void reset_structure_check_counts();
