// The work file commands through the dispatcher with preset names: the
// initial work, saves in the four modes read back (admesh for the STL
// forms), reloads that give the same work, compressed works, the view fit
// and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../work_files/admesh_test_support.h"
#include "app/menu_model.h"
#include "app/new_work_steps.h"
#include "host/model_operation_busy.h"
#include "host/simulation_run_state.h"
#include "platform/file_size_limit.h"
#include "platform/numbers.h"
#include "view/view_state.h"
#include "work_model/dexel_lists.h"
#include "work_model/pens_paint_peel.h"
#include "work_commands_test_support.h"

namespace {

const double kOrigin[3] = {0, 0, 0};
const double kBoxTop[3] = {100, 100, 30};

// The numbers of admesh's "Min X = a, Max X = b" line for axis `letter`.
void admesh_range(const std::string& report, char letter, double* minimum, double* maximum) {
  std::string label = std::string("Min ") + letter + " = ";
  size_t at = report.find(label);
  ASSERT_NE(at, std::string::npos) << report;
  int used = 0;
  *minimum = parse_double_prefix(report.c_str() + at + label.size(), &used);
  std::string max_label = std::string("Max ") + letter + " = ";
  at = report.find(max_label, at);
  ASSERT_NE(at, std::string::npos);
  *maximum = parse_double_prefix(report.c_str() + at + max_label.size(), &used);
}

double admesh_volume(const std::string& report) {
  size_t at = report.find("Volume");
  if (at == std::string::npos) return -1;
  at = report.find(':', at);
  int used = 0;
  return parse_double_prefix(report.c_str() + at + 1, &used);
}

class WorkFileCommands : public WorkCommandTest {};

TEST_F(WorkFileCommands, TheInitialBoxIsMadeFittedAndPlacedUnderTheTool) {
  ASSERT_EQ(define_box(kOrigin, kBoxTop), kCommandHandled);
  ASSERT_GT(work().nx, 0);
  EXPECT_EQ(work().nx, 101);
  EXPECT_EQ(work().nz, 31);
  EXPECT_EQ(g_work_exists_flag.load(), 1);
  EXPECT_EQ(work().level_count, g_define_settings.undo + 1);
  EXPECT_EQ(g_preset_file_request.load(), 0);
  // The fit of a 100 x 100 x 30 box at the origin ("FULL VIEW" ALL).
  EXPECT_EQ(g_view_state.scale_divisor, 100.0);
  EXPECT_NEAR(g_view_state.fit_zoom, 50.0 / 30.0, 1e-12);
  EXPECT_NEAR(g_work_view_fit.table_size, 35.35533905932738, 1e-9);
  // BOX-TOP: the tool above the minimum X and Y corner, at the box top.
  double position[5];
  get_program_position(position);
  EXPECT_EQ(position[0], 0.0);
  EXPECT_EQ(position[1], 0.0);
  EXPECT_EQ(position[2], 30.0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32786)->greyed, 0);
}

TEST_F(WorkFileCommands, AReversedCommandLineBoxIsRefusedWithItsAxisMessage) {
  const double low[3] = {0, 50, 0}, high[3] = {100, 50, 30};
  ASSERT_EQ(define_box(low, high), kCommandHandled);
  EXPECT_EQ(work().nx, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Y値の最大最小が逆転しています");
  EXPECT_EQ(messages_[0].caption, "ZELMORVEGA");
}

// Saved in every mode and read back: the .DME reloads into the same work
// (the same bytes saved again), the STL forms are one closed solid of the
// box's volume for admesh, and the binary forms have the same facets.
TEST_F(WorkFileCommands, SavesInTheFourModesReloadToTheSameWork) {
  ASSERT_EQ(define_box(kOrigin, kBoxTop), kCommandHandled);
  ASSERT_EQ(save("first.DME", 1), kCommandHandled);
  ASSERT_EQ(save("text.STL", 2), kCommandHandled);
  ASSERT_EQ(save("little.STL", 3), kCommandHandled);
  ASSERT_EQ(save("big.STL", 4), kCommandHandled);
  ASSERT_EQ(save("packed.DMEZ", 1), kCommandHandled);
  ASSERT_EQ(save("lower.dmez", 1), kCommandHandled);
  EXPECT_TRUE(messages_.empty());
  std::string first = TempFolder::read("first.DME");
  ASSERT_GT(first.size(), 100u);
  std::string little = TempFolder::read("little.STL"), big = TempFolder::read("big.STL");
  ASSERT_EQ(little.size(), big.size());
  ASSERT_GT(little.size(), 84u);
  for (size_t i = 84; i + 4 <= little.size() - 2; i += 50)
    for (size_t word = 0; word < 12; word++)
      for (int b = 0; b < 4; b++) ASSERT_EQ(little[i + 4 * word + b], big[i + 4 * word + 3 - b]) << i;

  for (const char* name : {"first.DME", "packed.DMEZ", "lower.dmez"}) {
    ASSERT_EQ(load(name), kCommandHandled) << name;
    ASSERT_EQ(work().nx, 101) << name;
    EXPECT_EQ(g_work_exists_flag.load(), 1);
    ASSERT_EQ(save("again.DME", 1), kCommandHandled);
    EXPECT_EQ(TempFolder::read("again.DME"), first) << name;
  }
  EXPECT_EQ(g_pitch_settings.work_pitch, 1.0);
  EXPECT_EQ(g_initial_work_definition.box_max[2], 30.0);
  EXPECT_EQ(g_work_command_names.image_base_name, "lower");
  for (const std::string& entry : folder_.entries()) EXPECT_EQ(entry.find("tmp"), std::string::npos) << entry;

  if (!admesh_on_path()) GTEST_SKIP() << "admesh is not on PATH";
  for (const char* name : {"text.STL", "little.STL"}) {
    std::string report = run_admesh(name, "report.txt");
    ASSERT_FALSE(report.empty()) << name;
    EXPECT_NEAR(admesh_volume(report), 300000.0, 30.0) << name;
    EXPECT_EQ(admesh_open_facets(report), 0) << name;
    double lo = 0, hi = 0;
    admesh_range(report, 'Z', &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 30.0);
  }
}

// Moving by (10, 0, 0) and turning a 100 x 50 box by 90 degrees about Z
// change the bounding box of the saved STL exactly so.
TEST_F(WorkFileCommands, MoveAndRotateChangeTheSavedBoundingBox) {
  if (!admesh_on_path()) GTEST_SKIP() << "admesh is not on PATH";
  const double top[3] = {100, 50, 30};
  struct Case {
    int32_t command;
    double x[2], y[2];
  } cases[] = {{32827, {10, 110}, {0, 50}}, {32826, {-50, 0}, {0, 100}}};
  for (const Case& c : cases) {
    ASSERT_EQ(define_box(kOrigin, top), kCommandHandled);
    g_work_edit_settings.move_vector[0] = 10;
    g_work_edit_settings.rotate_axis = 2;
    g_work_edit_settings.rotate_angle = 90;
    ASSERT_EQ(dispatch_command(c.command, 0), kCommandHandled);
    ASSERT_EQ(save("turned.STL", 3), kCommandHandled);
    std::string report = run_admesh("turned.STL", "report.txt");
    double lo = 0, hi = 0;
    admesh_range(report, 'X', &lo, &hi);
    EXPECT_EQ(lo, c.x[0]) << c.command;
    EXPECT_EQ(hi, c.x[1]) << c.command;
    admesh_range(report, 'Y', &lo, &hi);
    EXPECT_EQ(lo, c.y[0]) << c.command;
    EXPECT_EQ(hi, c.y[1]) << c.command;
    EXPECT_NEAR(admesh_volume(report), 150000.0, 15.0);
    EXPECT_EQ(g_initial_work_definition.box_min[0], c.x[0]);
    EXPECT_EQ(g_initial_work_definition.box_max[1], c.y[1]);
  }
}

TEST_F(WorkFileCommands, ATurnOfThirtyDegreesWidensTheBoxAndTheFit) {
  const double top[3] = {100, 50, 30};
  ASSERT_EQ(define_box(kOrigin, top), kCommandHandled);
  g_work_edit_settings.rotate_axis = 2;
  g_work_edit_settings.rotate_angle = 30;
  ASSERT_EQ(dispatch_command(32826, 0), kCommandHandled);
  EXPECT_NEAR(work().box_max[0] - work().box_min[0], 111.6025403784, 1e-9);
  EXPECT_NEAR(work().box_max[1] - work().box_min[1], 93.3012701892, 1e-9);
  EXPECT_EQ(work().not_identity, 1);
  // A whole turn back to the start snaps to the identity placement.
  g_work_edit_settings.rotate_angle = 330;
  ASSERT_EQ(dispatch_command(32826, 0), kCommandHandled);
  EXPECT_EQ(work().not_identity, 0);
  EXPECT_EQ(work().box_max[0], 100.0);
}

TEST_F(WorkFileCommands, AFailedSaveKeepsTheOldFileAndReports) {
  ASSERT_EQ(define_box(kOrigin, kBoxTop), kCommandHandled);
  for (const char* name : {"kept.DME", "kept.STL"}) {
    folder_.write(name, "old content");
    messages_.clear();
    {
      FileSizeLimit limit(1024);
      if (!limit.ok()) GTEST_SKIP() << "the file size limit cannot be lowered";
      ASSERT_EQ(save(name, name[5] == 'D' ? 1 : 2), kCommandHandled);
    }
    EXPECT_EQ(TempFolder::read(name), "old content") << name;
    EXPECT_EQ(messages_.size(), 1u) << name;
    EXPECT_EQ(g_command_outcome.output_not_written.load(), 1) << name;
    clear_command_outcome();
  }
  ASSERT_EQ(save("kept.DME", 1), kCommandHandled);
  EXPECT_EQ(g_command_outcome.output_not_written.load(), 0);
}

TEST_F(WorkFileCommands, AFailedLoadKeepsTheWorkAndAMissingNameIsReported) {
  folder_.write("broken.DME", "not a work");
  ASSERT_EQ(load("broken.DME"), kCommandHandled);  // no work before: the work commands stay greyed
  EXPECT_EQ(work().nx, 0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32786)->greyed, 1);
  messages_.clear();
  ASSERT_EQ(define_box(kOrigin, kBoxTop), kCommandHandled);
  clear_command_outcome();
  ASSERT_EQ(load("broken.DME"), kCommandHandled);
  EXPECT_EQ(g_command_outcome.work_file_not_opened.load(), 1);
  EXPECT_EQ(work().nx, 101);
  EXPECT_EQ(g_work_exists_flag.load(), 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Data Destroyed!");
  // A command-line name that is nowhere: the caption names the missing work.
  messages_.clear();
  g_file_names.work_file = "nowhere.DME";
  g_startup_request.work_given = 1;
  clear_command_outcome();
  ASSERT_EQ(dispatch_command(32784, 0), kCommandHandled);
  EXPECT_EQ(g_command_outcome.work_file_not_opened.load(), 1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "nowhere.DME");
  EXPECT_EQ(messages_[0].caption, "被切削材データが存在しません");
  EXPECT_EQ(work().nx, 101);
}

TEST_F(WorkFileCommands, WorkCommandsAreRefusedDuringARunAndAModelOperation) {
  g_simulation_run_state.run_mode = kRunModeRealCut;
  for (int32_t id : {32784, 32786, 32787, 32788, 32826, 32827, 32851, 32781, 32782, 32783})
    EXPECT_EQ(dispatch_command(id, 1), kCommandRefused) << id;
  g_simulation_run_state.run_mode = kRunModeIdle;
  ModelOperationScope busy;
  EXPECT_EQ(define_box(kOrigin, kBoxTop), kCommandRefused);
  EXPECT_EQ(work().nx, 0);
}

// The basic model from an STL of a smaller box, then the difference
// painting of the command line: a level is pushed first and the faces of the
// work outside the basic model are painted.
TEST_F(WorkFileCommands, TheBasicModelIsLoadedAndTheDifferencePainted) {
  const double small[3] = {0, 0, 0}, top[3] = {5, 10, 10}, whole[3] = {10, 10, 10};
  ASSERT_EQ(define_box(small, top), kCommandHandled);
  ASSERT_EQ(save("basic.STL", 3), kCommandHandled);
  ASSERT_EQ(define_box(small, whole), kCommandHandled);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 1);
  g_file_names.basic_model = "basic.STL";
  g_preset_file_request = 1;
  ASSERT_EQ(dispatch_command(32851, 0), kCommandHandled);
  ASSERT_GT(g_basic_model.nx, 0);
  EXPECT_EQ(g_file_names.basic_model_title, "basic.STL");
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 0);
  g_startup_request.difference_request = 1;
  ASSERT_EQ(dispatch_command(32893, 0), kCommandHandled);
  EXPECT_EQ(work().current_level, 1);
  // Z dexel (8, 0) lies outside the basic model, (2, 0) inside it.
  uint8_t outside[4] = {}, inside[4] = {};
  get_dexel_attributes(*work().z_family, dexel_index(work(), kFamilyZ, 8, 0), outside);
  get_dexel_attributes(*work().z_family, dexel_index(work(), kFamilyZ, 2, 0), inside);
  EXPECT_EQ(outside[1] & kPaintMark, kPaintMark);
  EXPECT_EQ(inside[1] & kPaintMark, 0);
  // A move makes the basic model stale: it is cleared with its notice.
  g_work_edit_settings.move_vector[2] = 1;
  messages_.clear();
  ASSERT_EQ(dispatch_command(32827, 0), kCommandHandled);
  EXPECT_EQ(g_basic_model.nx, 0);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 1);
}

}  // namespace
