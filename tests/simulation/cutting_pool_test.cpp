// The pool of cutting threads: every row of a hand-off runs once, on the
// pool's threads and the caller; a row can stop the hand-out; a thread that
// does not own the pool (the user-interface thread) cuts on one thread; the
// environment value forces one thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "simulation/cutting_pool.h"

namespace {

struct RowLog {
  std::vector<int32_t> runs;     // per row: how often it ran
  std::vector<int32_t> threads;  // per row: the thread that ran it
  int64_t stop_at = -1;
};

int log_row(void* argument, int32_t thread, int64_t row) {
  RowLog& log = *static_cast<RowLog*>(argument);
  log.runs[static_cast<size_t>(row)]++;
  log.threads[static_cast<size_t>(row)] = thread;
  return row == log.stop_at ? 1 : 0;
}

class CuttingPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("ZELMOR_CUT_THREADS")) saved_environment_ = value;
    unsetenv("ZELMOR_CUT_THREADS");
  }
  void TearDown() override {
    stop_cutting_pool();
    g_cutting_thread_request = 0;
    if (!saved_environment_.empty()) setenv("ZELMOR_CUT_THREADS", saved_environment_.c_str(), 1);
  }

  static RowLog make_log(int64_t rows) {
    RowLog log;
    log.runs.assign(static_cast<size_t>(rows), 0);
    log.threads.assign(static_cast<size_t>(rows), -1);
    return log;
  }

  std::string saved_environment_;
};

TEST_F(CuttingPoolTest, EveryRowRunsOnceOnThePoolsThreads) {
  g_cutting_thread_request = 4;
  ASSERT_EQ(start_cutting_pool(), 4);
  EXPECT_EQ(cutting_threads_for_caller(), 4);
  for (int hand_off = 0; hand_off < 50; hand_off++) {
    RowLog log = make_log(200);
    EXPECT_EQ(run_cutting_rows(CuttingRows{log_row, &log, 200}, 4), 0);
    for (size_t row = 0; row < log.runs.size(); row++) {
      ASSERT_EQ(log.runs[row], 1) << row;
      ASSERT_GE(log.threads[row], 0);
      ASSERT_LT(log.threads[row], 4);
    }
  }
  // Forced to one thread, the caller runs every row itself.
  RowLog log = make_log(30);
  EXPECT_EQ(run_cutting_rows(CuttingRows{log_row, &log, 30}, 1), 0);
  EXPECT_EQ(log.threads, std::vector<int32_t>(30, 0));
  stop_cutting_pool();
  EXPECT_EQ(cutting_threads_for_caller(), 1);
}

TEST_F(CuttingPoolTest, ARowThatStopsEndsTheHandOut) {
  g_cutting_thread_request = 3;
  ASSERT_EQ(start_cutting_pool(), 3);
  RowLog log = make_log(100000);
  log.stop_at = 10;
  EXPECT_EQ(run_cutting_rows(CuttingRows{log_row, &log, 100000}, 3), 1);
  EXPECT_EQ(log.runs[10], 1);
  int64_t ran = 0;
  for (int32_t runs : log.runs) ran += runs;
  EXPECT_LT(ran, 100000);
  // One thread stops right after the row, in row order.
  stop_cutting_pool();
  log = make_log(100);
  log.stop_at = 10;
  EXPECT_EQ(run_cutting_rows(CuttingRows{log_row, &log, 100}, 1), 1);
  for (size_t row = 0; row < 100; row++) EXPECT_EQ(log.runs[row], row <= 10 ? 1 : 0) << row;
}

TEST_F(CuttingPoolTest, OtherThreadsAndTheEnvironmentValueCutOnOneThread) {
  g_cutting_thread_request = 4;
  ASSERT_EQ(start_cutting_pool(), 4);
  int32_t other_threads = 0;
  RowLog log = make_log(20);
  std::thread other([&] {
    other_threads = cutting_threads_for_caller();
    run_cutting_rows(CuttingRows{log_row, &log, 20}, 4);
  });
  other.join();
  EXPECT_EQ(other_threads, 1);
  EXPECT_EQ(log.threads, std::vector<int32_t>(20, 0));
  stop_cutting_pool();

  setenv("ZELMOR_CUT_THREADS", "1", 1);
  EXPECT_EQ(start_cutting_pool(), 1);
  EXPECT_EQ(cutting_threads_for_caller(), 1);
  stop_cutting_pool();
  unsetenv("ZELMOR_CUT_THREADS");
  g_cutting_thread_request = 0;
  EXPECT_GE(start_cutting_pool(), 1);  // follows the machine
}

}  // namespace
