// Which read settings dialog the load-work command opens for which file:
// STL by "STL SELECT", .DMF by "DMF SELECT" while the work coordinates
// differ, .DME by "DME SELECT" while they differ and the file carries a
// kind letter, which presets the coordinate choice; Cancel loads nothing,
// and the choice made in the dialog is the one the file is read with.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "app/app_settings.h"
#include "app/dialog_services.h"
#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "work_commands_test_support.h"
#include "work_files/work_file_records.h"

namespace {

struct DialogCall {
  int32_t template_id = 0;
  int32_t import_coordinate = -1;  // "IMPORT COORDINATE" when it opened
};

DialogCall g_dialog_call;
int32_t g_dialog_answer = 0;
int32_t g_choice_in_dialog = -1;  // what the dialog sets before it answers (-1 nothing)

int32_t recording_dialog(int32_t template_id) {
  g_dialog_call = {template_id, g_work_file_settings.import_coordinate};
  if (g_choice_in_dialog >= 0) g_work_file_settings.import_coordinate = g_choice_in_dialog;
  return g_dialog_answer;
}

const DialogServices kRecordingDialogs = {nullptr, nullptr, nullptr, recording_dialog};

class WorkReadOptions : public WorkCommandTest {
 protected:
  void SetUp() override {
    WorkCommandTest::SetUp();
    restore();
    install_dialog_services(&kRecordingDialogs);
  }
  void TearDown() override {
    install_dialog_services(nullptr);
    restore();
    WorkCommandTest::TearDown();
  }
  void restore() {
    g_dme_data_shell_settings = DmeDataShellSettings();
    g_work_file_settings = WorkFileSettings();
    reset_offset_memories();
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    compute_work_offset_frame();
    g_dialog_call = DialogCall();
    g_dialog_answer = 0;
    g_choice_in_dialog = -1;
  }
  // Shifts the work coordinate system by 100 along X.
  static void shift_work_coordinates() {
    g_work_offset_table.entries[0][0] = 100.0;
    compute_work_offset_frame();
  }
  void write(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }
};

TEST_F(WorkReadOptions, TheDialogOfEachFileKindAndSwitch) {
  struct Case {
    const char* file;
    bool shifted;
    int32_t dme_select, dmf_select, stl_select;
    int32_t dialog;  // 0: none
  } cases[] = {
      {"part.STL", false, 0, 1, 1, 282},   {"part.STL", true, 0, 1, 0, 0},
      {"part.DMF", true, 0, 1, 1, 288},    {"part.DMF", false, 0, 1, 1, 0},
      {"part.DMF", true, 0, 0, 1, 0},      {"lettered.DME", true, 1, 1, 1, 288},
      {"lettered.DME", true, 0, 1, 1, 0},  {"lettered.DME", false, 1, 1, 1, 0},
      {"unlettered.DME", true, 1, 1, 1, 0},
  };
  write("part.STL", "solid nothing\n");
  write("part.DMF", "not a height map");
  write("lettered.DME", std::string("V1.0W") + std::string(200, '\0'));
  write("unlettered.DME", std::string("V1.0?") + std::string(200, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.shifted ? " shifted" : " unshifted"));
    restore();
    if (c.shifted) shift_work_coordinates();
    DmeDataShellSettings& s = g_dme_data_shell_settings;
    s.dme_select = c.dme_select;
    s.dmf_select = c.dmf_select;
    s.stl_select = c.stl_select;
    ASSERT_EQ(load(c.file), kCommandHandled);
    EXPECT_EQ(g_dialog_call.template_id, c.dialog);
  }
}

TEST_F(WorkReadOptions, TheKindLetterPresetsTheChoiceAndCancelLoadsNothing) {
  write("lettered.DME", std::string("V1.0W") + std::string(200, '\0'));
  shift_work_coordinates();
  g_dme_data_shell_settings.dme_select = 1;
  messages_.clear();
  ASSERT_EQ(load("lettered.DME"), kCommandHandled);
  EXPECT_EQ(g_dialog_call.template_id, 288);
  EXPECT_EQ(g_dialog_call.import_coordinate, kCoordinateWork) << "W presets work coordinates";
  EXPECT_TRUE(messages_.empty()) << "nothing was read";
  EXPECT_EQ(work().nx, 0);
  EXPECT_EQ(g_preset_file_request, 0) << "a later load asks for its file again";
}

// The dialog's choice stands: reading the file no longer sets the choice
// from its letter again.
TEST_F(WorkReadOptions, TheFileIsReadWithTheChoiceMadeInTheDialog) {
  const double minimum[3] = {0, 0, 0}, maximum[3] = {20, 20, 10};
  ASSERT_EQ(define_box(minimum, maximum), kCommandHandled);
  ASSERT_EQ(save("made.DME", 1), kCommandHandled);
  const std::string path = folder_ / "made.DME";
  ASSERT_FALSE(TempFolder::read(path).empty());
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4);
    file.put('W');
  }
  shift_work_coordinates();
  g_dme_data_shell_settings.dme_select = 1;
  g_dialog_answer = 1;
  g_choice_in_dialog = kCoordinateMachine;
  ASSERT_EQ(load(path), kCommandHandled);
  EXPECT_EQ(g_dialog_call.import_coordinate, kCoordinateWork);
  EXPECT_EQ(g_work_file_settings.import_coordinate, kCoordinateMachine);
  EXPECT_GT(work().nx, 0);
}

}  // namespace
