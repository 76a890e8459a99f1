// Disused-part removal: deleting or keeping the piece of a seed among
// separate boxes, a single solid left unchanged with its message, the abort
// key, the undo of the removal, the display blocks it flags, which segments
// touch, and the refusals of bad seeds and missing memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/abort_key.h"
#include "host/messages.h"
#include "host/model_operation_busy.h"
#include "host/progress.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "solid_fixture.h"
#include "work_model/disused_part_removal.h"
#include "work_model/work_history.h"

namespace {

std::vector<std::string> g_messages;
std::vector<std::string> g_statuses;
int g_polls = 0;
int g_press_at = -1;
int32_t g_polled_key = 0;
int g_pumps = 0, g_pumps_while_idle = 0;

void record_message(const char* text, const char* caption) { g_messages.push_back(std::string(caption) + "|" + text); }
void record_status(const char* text) { g_statuses.push_back(text); }
int32_t press_after(int32_t key) {
  g_polled_key = key;
  return ++g_polls == g_press_at ? 1 : 0;
}
void check_pump() {
  g_pumps++;
  if (!model_operation_in_progress()) g_pumps_while_idle++;
}

class DisusedPartRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_exists_ = g_work_exists_flag.load();
    saved_language_ = g_ui_language.load();
    saved_pump_ = g_long_work_pump_enabled;
    saved_key_ = g_define_settings.escape_key;
    g_work_exists_flag = 1;
    g_ui_language = kUiLanguageEnglish;
    g_long_work_pump_enabled = 1;
    messages_ = MessageServices{record_status, record_message};
    install_message_services(&messages_);
    progress_.pump_messages = check_pump;
    install_progress_services(&progress_);
    install_abort_key_poll(press_after);
    g_messages.clear();
    g_statuses.clear();
    g_polls = 0;
    g_press_at = -1;
    g_pumps = g_pumps_while_idle = 0;
  }
  void TearDown() override {
    g_work_exists_flag = saved_exists_;
    g_ui_language = saved_language_;
    g_long_work_pump_enabled = saved_pump_;
    g_define_settings.escape_key = saved_key_;
    install_message_services(nullptr);
    install_progress_services(nullptr);
    install_abort_key_poll(nullptr);
  }

  // Boxes A [0, 3] x [0, 3] x [0, 3] and B [5, 9] x [0, 3] x [0, 3] on a grid
  // of 10 x 4 x 4 lines: the X rays hold both, the Y and Z rays one.
  void make_two_boxes(int32_t levels = 1) {
    const int32_t lines[3] = {10, 4, 4};
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(make_grid_model(&work_.model, lines, 1.0, origin, levels), 1);
    const double a_lo[3] = {0, 0, 0}, a_hi[3] = {3, 3, 3};
    const double b_lo[3] = {5, 0, 0}, b_hi[3] = {9, 3, 3};
    add_box(&work_.model, a_lo, a_hi, 0x20, 5);
    add_box(&work_.model, b_lo, b_hi, 0x20, 5);
  }

  // The lists a box alone leaves in a 10 x 4 x 4 grid.
  static std::vector<std::vector<double>> lists_of_boxes(bool with_a, bool with_b) {
    ScopedModel s;
    const int32_t lines[3] = {10, 4, 4};
    const double origin[3] = {0, 0, 0};
    make_grid_model(&s.model, lines, 1.0, origin);
    const double a_lo[3] = {0, 0, 0}, a_hi[3] = {3, 3, 3};
    const double b_lo[3] = {5, 0, 0}, b_hi[3] = {9, 3, 3};
    if (with_a) add_box(&s.model, a_lo, a_hi);
    if (with_b) add_box(&s.model, b_lo, b_hi);
    return all_lists(s.model);
  }

  ScopedModel work_;
  MessageServices messages_{};
  ProgressServices progress_{};
  int32_t saved_exists_ = 0, saved_language_ = 0, saved_pump_ = 0, saved_key_ = 0;
};

PieceStart seed_at(const WorkModel& work, int32_t family, int32_t a, int32_t b, int32_t segment) {
  return PieceStart{family, a, b, dexel_index(work, family, a, b), segment};
}

TEST_F(DisusedPartRemoval, DeletesOrKeepsThePieceOfTheSeed) {
  struct Case {
    int32_t family, a, b, segment, mode;
    bool a_left, b_left;
  } cases[] = {
      {kFamilyZ, 1, 1, 0, kDeletePickedPiece, false, true},
      {kFamilyZ, 1, 1, 0, kKeepPickedPiece, true, false},
      {kFamilyX, 2, 2, 1, kDeletePickedPiece, true, false},  // the X ray's second run lies in B
      {kFamilyY, 3, 7, 0, kKeepPickedPiece, false, true},
  };
  for (const Case& c : cases) {
    ScopedModel fresh;
    std::swap(work_.model, fresh.model);
    make_two_boxes();
    g_statuses.clear();
    PieceStart seed = seed_at(work_.model, c.family, c.a, c.b, c.segment);
    ASSERT_EQ(remove_disused_part(&work_.model, seed, c.mode), kPieceFound);
    EXPECT_EQ(all_lists(work_.model), lists_of_boxes(c.a_left, c.b_left)) << c.family << " mode " << c.mode;
    // Kept runs keep their marks.
    EXPECT_EQ(attributes_of(work_.model, kFamilyX, 1, 1), (std::vector<uint8_t>{0x20, 0x20}));
    EXPECT_EQ(ids_of(work_.model, kFamilyX, 1, 1), (std::vector<int32_t>{5, 5}));
    std::vector<std::string> statuses = {c.mode == kKeepPickedPiece ? "Searching Remain" : "Searching Unused",
                                         "Deleting", "Generating Facets"};
    EXPECT_EQ(g_statuses, statuses);
    // Blocks of 5 cells: x lines 0-4 and 5-9 (line 5 in both); only the
    // removed box's blocks are flagged.
    EXPECT_EQ(work_.model.changed_blocks[0], c.a_left ? (c.b_left ? 0 : 1) : 1);
    EXPECT_EQ(work_.model.changed_blocks[1], c.b_left ? 0 : 1);
  }
  EXPECT_TRUE(g_messages.empty());
  EXPECT_GT(g_pumps, 0);
  EXPECT_EQ(g_pumps_while_idle, 0);
}

TEST_F(DisusedPartRemoval, OneSolidIsTheWholeAndStaysUnchanged) {
  struct Case {
    int32_t mode, language;
    const char* message;
  } cases[] = {
      {kDeletePickedPiece, kUiLanguageEnglish, "Invalid|The Whole is selected for disused part."},
      {kKeepPickedPiece, kUiLanguageEnglish, "Invalid|The Whole is selected for used part"},
      {kDeletePickedPiece, kUiLanguageJapanese, "無効|全てが削除対象になっています。"},
  };
  for (const Case& c : cases) {
    ScopedModel fresh;
    std::swap(work_.model, fresh.model);
    ASSERT_EQ(make_test_model(&work_.model, 5, 5, 5), 1);
    const double lo[3] = {0, 0, 0}, hi[3] = {4, 4, 4};
    add_box(&work_.model, lo, hi);
    std::vector<std::vector<double>> before = all_lists(work_.model);
    g_ui_language = c.language;
    g_messages.clear();
    EXPECT_EQ(remove_disused_part(&work_.model, seed_at(work_.model, kFamilyZ, 2, 2, 0), c.mode), kPieceIsWhole);
    EXPECT_EQ(all_lists(work_.model), before);
    EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
    EXPECT_EQ(g_statuses.back(), "");
  }
}

TEST_F(DisusedPartRemoval, TheAbortKeyLeavesTheWorkUnchanged) {
  make_two_boxes();
  std::vector<std::vector<double>> before = all_lists(work_.model);
  g_define_settings.escape_key = kKeyPause;
  g_press_at = 5;
  EXPECT_EQ(remove_disused_part(&work_.model, seed_at(work_.model, kFamilyZ, 1, 1, 0), kDeletePickedPiece),
            kPieceAborted);
  EXPECT_EQ(g_polls, 5);
  EXPECT_EQ(g_polled_key, kKeyPause);
  EXPECT_EQ(all_lists(work_.model), before);
  EXPECT_EQ(g_statuses.back(), "");
}

TEST_F(DisusedPartRemoval, TheHistoryUndoesTheRemoval) {
  make_two_boxes(2);
  std::vector<std::vector<double>> before = all_lists(work_.model);
  ASSERT_EQ(remove_disused_part(&work_.model, seed_at(work_.model, kFamilyZ, 6, 2, 0), kDeletePickedPiece),
            kPieceFound);
  EXPECT_EQ(work_.model.current_level, 1);
  EXPECT_EQ(all_lists(work_.model), lists_of_boxes(true, false));
  step_back_work_history(&work_.model);
  EXPECT_EQ(all_lists(work_.model), before);
}

TEST_F(DisusedPartRemoval, SegmentsTouchWhereOneCrossesAGridPointTheOtherHolds) {
  // On a 4 x 4 x 4 grid: a Z run ending exactly on the last line covers it; one
  // ending between lines covers only the lines below; a run reaching below the
  // grid covers lines from 0 on; a run ending exactly on line 2 touches an X
  // run on that line.
  struct Case {
    std::vector<double> z_run;  // the Z ray (ix, iy) of the seed
    int32_t ix, iy;
    int32_t neighbour_family, na, nb;
    std::vector<double> neighbour;
    bool connected;
  } cases[] = {
      {{2.5, 3}, 3, 3, kFamilyY, 3, 3, {2.5, 3}, true},
      {{0.5, 2.9}, 2, 2, kFamilyY, 3, 2, {1.5, 2.5}, false},
      {{-2, 1.5}, 1, 1, kFamilyX, 1, 0, {0.5, 2}, true},
      {{0, 2}, 1, 1, kFamilyX, 1, 2, {1, 3}, true},
  };
  for (const Case& c : cases) {
    ScopedModel fresh;
    std::swap(work_.model, fresh.model);
    ASSERT_EQ(make_test_model(&work_.model, 4, 4, 4), 1);
    put_list(&work_.model, kFamilyZ, c.ix, c.iy, c.z_run);
    put_list(&work_.model, c.neighbour_family, c.na, c.nb, c.neighbour);
    put_list(&work_.model, kFamilyZ, 0, 3, {0, 1});  // a piece apart
    ASSERT_EQ(remove_disused_part(&work_.model, seed_at(work_.model, kFamilyZ, c.ix, c.iy, 0), kDeletePickedPiece),
              kPieceFound);
    EXPECT_TRUE(list_of(work_.model, kFamilyZ, c.ix, c.iy).empty());
    EXPECT_EQ(list_of(work_.model, c.neighbour_family, c.na, c.nb).empty(), c.connected) << c.z_run[1];
    EXPECT_EQ(list_of(work_.model, kFamilyZ, 0, 3), (std::vector<double>{0, 1}));
  }
}

TEST_F(DisusedPartRemoval, BadSeedsAndMissingMemoryChangeNothing) {
  make_two_boxes();
  std::vector<std::vector<double>> before = all_lists(work_.model);
  const WorkModel& w = work_.model;
  PieceStart bad[] = {
      {3, 1, 1, dexel_index(w, kFamilyZ, 1, 1), 0},            // no such family
      {kFamilyZ, 10, 1, dexel_index(w, kFamilyZ, 10, 1), 0},   // X line beyond the grid
      {kFamilyZ, 1, -1, 0, 0},                                  // Y line below it
      {kFamilyZ, 1, 1, dexel_index(w, kFamilyZ, 2, 1), 0},     // another dexel's index
      {kFamilyZ, 1, 1, dexel_index(w, kFamilyZ, 1, 1), 1},     // a run the dexel does not have
      {kFamilyZ, 4, 1, dexel_index(w, kFamilyZ, 4, 1), 0},     // an empty dexel
  };
  for (const PieceStart& seed : bad) {
    EXPECT_EQ(remove_disused_part(&work_.model, seed, kDeletePickedPiece), kPieceStartInvalid) << seed.a;
    EXPECT_EQ(all_lists(work_.model), before);
  }
  EXPECT_TRUE(g_messages.empty());
  for (int64_t fail_at : {0, 1, 3, 6}) {
    g_messages.clear();
    int code;
    {
      FailingAllocation failing(fail_at);
      code = remove_disused_part(&work_.model, seed_at(w, kFamilyZ, 1, 1, 0), kDeletePickedPiece);
    }
    EXPECT_EQ(code, kPieceMemory) << fail_at;
    EXPECT_EQ(g_messages, std::vector<std::string>{"Data size error|Memory over!"});
    EXPECT_EQ(all_lists(work_.model), before);
  }
  g_work_exists_flag = 0;
  EXPECT_EQ(remove_disused_part(&work_.model, seed_at(w, kFamilyZ, 1, 1, 0), kDeletePickedPiece), 0);
}

TEST_F(DisusedPartRemoval, AFailedRemovalIsSteppedBackSoTheWorkShowsWhatItHeld) {
  // Six slabs along X: every X ray holds 12 boundaries (a heap list), so
  // removing a slab needs a new heap list, which may fail like the copies of
  // the history push before it.
  int found = 0, failed = 0;
  for (int64_t fail_at = 0; fail_at < 40; fail_at++) {
    ScopedModel fresh;
    std::swap(work_.model, fresh.model);
    const int32_t lines[3] = {18, 3, 3};
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(make_grid_model(&work_.model, lines, 1.0, origin, 2), 1);
    for (int slab = 0; slab < 6; slab++) {
      const double lo[3] = {3.0 * slab, 0, 0}, hi[3] = {3.0 * slab + 1, 2, 2};
      add_box(&work_.model, lo, hi);
    }
    std::vector<std::vector<double>> before = all_lists(work_.model);
    int code;
    {
      FailingAllocation failing(fail_at);
      code = remove_disused_part(&work_.model, seed_at(work_.model, kFamilyZ, 6, 1, 0), kDeletePickedPiece);
    }
    if (code == kPieceFound) {
      found++;
      EXPECT_TRUE(list_of(work_.model, kFamilyZ, 6, 1).empty());
      continue;
    }
    ASSERT_EQ(code, kPieceMemory) << fail_at;
    failed++;
    EXPECT_EQ(all_lists(work_.model), before) << fail_at;
  }
  EXPECT_GT(failed, 8);  // the marks, the push's copies and the removal's lists
  EXPECT_GT(found, 0);
}

TEST_F(DisusedPartRemoval, CountsRunsAndTheirLargestNumberPerFamily) {
  make_two_boxes();
  int32_t max_x, max_y, max_z;
  // X: 4 x 4 rays of two runs; Y: 9 x lines x 4 z lines of one; Z: 9 x 4.
  EXPECT_EQ(count_dexel_runs(work_.model, &max_x, &max_y, &max_z), 32 + 36 + 36);
  EXPECT_EQ(max_x, 2);
  EXPECT_EQ(max_y, 1);
  EXPECT_EQ(max_z, 1);
}

}  // namespace
