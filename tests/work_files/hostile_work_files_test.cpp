// Hostile work files of a few hundred bytes that ask for gigabytes (the
// reproducers kept in the fuzz corpora; a packed one declares them): each is
// refused with a message before anything big is allocated, the old work
// stays, and the process's peak memory stays under 200 MB. Also the pitch a
// work file may bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "work_files/compressed_work_files.h"
#include "work_files/dme_file.h"
#include "work_files/work_file_loading.h"
#include "work_files/work_file_test_support.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_memory_budget.h"
#include "work_model/work_model.h"

namespace {

constexpr uint64_t kMegabyte = 1024ull * 1024ull;

// AddressSanitizer keeps freed memory resident in its quarantine, so there
// the process stands above 200 MB before these tests begin; only the growth
// of the peak is then measured.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainAllocator = false;
#else
constexpr bool kPlainAllocator = true;
#endif

// A figure of /proc/self/status in bytes: "VmHWM:" the peak resident memory
// since the last reset_peak_memory(), "VmRSS:" the resident memory now; 0
// when it cannot be read.
uint64_t status_bytes(const std::string& wanted) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      uint64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// Writing 5 to clear_refs resets the peak to the current resident size.
bool reset_peak_memory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

class HostileWorkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_work_memory_budget(128 * kMegabyte);
    g_pitch_settings = PitchSettings{};
    const double box[6] = {0, 0, 0, 4, 4, 2};
    ASSERT_EQ(create_box_work_identity(&work_, box, 1.0), 1);
  }
  void TearDown() override {
    free_work_model(&work_);
    set_work_memory_budget(0);
    g_pitch_settings = PitchSettings{};
  }
  // The old box is still the work.
  void expect_box_kept(const std::string& what) {
    EXPECT_EQ(work_.nx, 5) << what;
    EXPECT_EQ(work_.nz, 3) << what;
    EXPECT_EQ(work_.pitch, 1.0) << what;
    ASSERT_NE(work_.z_family, nullptr) << what;
    EXPECT_EQ(work_.z_family->counts[0], 2) << what;
  }
  WorkModel work_;
};

TEST_F(HostileWorkFilesTest, FilesThatAskForGigabytesAreRefusedWithAMessage) {
  struct Case {
    const char* file;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"../fuzz/corpus/dmf/hostile_subnormal_pitch.dmf", kWorkFileRefused, kDataDestroyedText},
      {"../fuzz/corpus/dmf/hostile_uniform_8000.dmf", kWorkOverMemoryBudget, kWorkOverMemoryBudgetText},
      {"../fuzz/corpus/dmf/hostile_point_5e6_high.dmf", kWorkOverMemoryBudget, kWorkOverMemoryBudgetText},
      {"../fuzz/corpus/stl/hostile_facet_5e7_long.stl", kWorkOverMemoryBudget, kWorkOverMemoryBudgetText},
      // 104 bytes whose container declares 4 GB of plain data in chunks of 1 GB.
      {"../fuzz/corpus/compressed_work/hostile_declares_4gb.dmez", kWorkOverMemoryBudget, kWorkOverMemoryBudgetText},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(std::ifstream(c.file).good()) << c.file;
    MessageRecorder messages;
    ASSERT_TRUE(reset_peak_memory());
    const uint64_t before = status_bytes("VmRSS:");
    WorkLoadRequest request;
    EXPECT_EQ(load_routed_work_file(&work_, c.file, request), c.code) << c.file;
    const uint64_t peak = status_bytes("VmHWM:");
    ASSERT_GT(peak, 0u);
    EXPECT_LT(peak - std::min(peak, before), 200 * kMegabyte) << c.file;
    if (kPlainAllocator) {
      EXPECT_LT(peak, 200 * kMegabyte) << c.file;
    }
    ASSERT_EQ(messages.texts.size(), 1u) << c.file;
    EXPECT_EQ(messages.last_text(), c.text) << c.file;
    expect_box_kept(c.file);
  }
}

// The kind letter of a packed .DMEZ is read before any dialog: a container
// that declares more than the budget is not unpacked for it either.
TEST_F(HostileWorkFilesTest, TheKindLetterOfAPackedFileOverTheBudgetIsNotUnpacked) {
  ASSERT_TRUE(reset_peak_memory());
  const uint64_t before = status_bytes("VmRSS:");
  EXPECT_EQ(read_work_file_dme_kind("../fuzz/corpus/compressed_work/hostile_declares_4gb.dmez"), kDmeKindNone);
  const uint64_t peak = status_bytes("VmHWM:");
  ASSERT_GT(peak, 0u);
  EXPECT_LT(peak - std::min(peak, before), 200 * kMegabyte);
}

// A work file's pitch must be a normal number not below the minimum work
// pitch: a .DME saved at 0.005 loads only once the minimum allows it.
TEST_F(HostileWorkFilesTest, APitchBelowTheMinimumWorkPitchIsRefused) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  WorkModel fine;
  const double box[6] = {0, 0, 0, 0.02, 0.02, 0.01};
  ASSERT_EQ(create_box_work_identity(&fine, box, 0.005), 1);
  const std::string name = folder / "fine.dme";
  ASSERT_EQ(save_work_model(fine, name.c_str(), WorkSaveRequest{}), 1);
  free_work_model(&fine);
  {
    MessageRecorder messages;
    EXPECT_EQ(load_routed_work_file(&work_, name.c_str(), WorkLoadRequest{}), kWorkFileRefused);
    EXPECT_EQ(messages.last_text(), kDataDestroyedText);
    expect_box_kept("0.005 under the minimum 0.01");
  }
  g_pitch_settings.minimum_work_pitch = 0.005;
  EXPECT_EQ(load_routed_work_file(&work_, name.c_str(), WorkLoadRequest{}), 1);
  EXPECT_EQ(work_.pitch, 0.005);
  // The rule itself: normal, positive, not below the minimum.
  for (double pitch : {0.0, -1.0, 5e-324, 1e-310, 0.001}) EXPECT_FALSE(work_file_pitch_allowed(pitch)) << pitch;
  EXPECT_TRUE(work_file_pitch_allowed(0.005));
  EXPECT_TRUE(work_file_pitch_allowed(2.5));
}

}  // namespace
