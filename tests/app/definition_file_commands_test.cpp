// The definition-file, settings and display commands through the
// dispatcher: the reading orders of the three reloads, the preset request,
// SAVE_IMAGE's file name, the mesh mode steps, the pitch dialog's rule, the
// tool centre point modes, help and the editor command.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "app/definition_file_commands.h"
#include "app/menu_model.h"
#include "app/nccom_plugin_link.h"
#include "app/view_area_services.h"
#include "app/work_command_records.h"
#include "host/display_settings.h"
#include "host/document_opener.h"
#include "host/reader_plugin.h"
#include "app/external_editor.h"
#include "app/program_starter.h"
#include "host/editor_link.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "recording_definition_readers.h"
#include "work_commands_test_support.h"
#include "work_model/automatic_pitch.h"

namespace {

// Drives the reload, image, display, pitch, help and editor commands through dispatch_command,
// with recording or fake services in place of the real readers, view, dialogs and document opener.
// A test sets up globals such as g_preset_file_request, dispatches the id, then compares the
// recorded calls, the files in the temporary folder and the messages shown. The preset request is
// used up by the command that reads it, so it must be set again before each dispatch that needs
// it.
class DefinitionFileCommands : public WorkCommandTest {
 protected:
  void SetUp() override {
    WorkCommandTest::SetUp();
    // The recording readers append to this global string, so marks left by an earlier test would
    // spoil the comparison.
    g_reads.clear();
    install_definition_file_readers(&kRecordingReaders);
  }
};

TEST_F(DefinitionFileCommands, ReloadsReadTheirFilesInOrder) {
  struct Case {
    int32_t command;
    // One string holds both which readers ran and their order. The two longer reloads differ in
    // the digit, 0 for 32782 and 1 for 32783, and in the S; all three end with T.
    const char* reads;
  } cases[] = {{32781, "T"}, {32782, "CM0T"}, {32783, "CM1ST"}};
  for (const Case& c : cases) {
    g_reads.clear();
    // Set on every pass, because the command before has put it back to 0.
    g_preset_file_request = 1;
    ASSERT_EQ(dispatch_command(c.command, 0), kCommandHandled);
    EXPECT_EQ(g_reads, c.reads) << c.command;
    EXPECT_EQ(g_preset_file_request.load(), 0);
  }
  // Without a preset name the file dialog opens (Cancel here); a request
  // other than 1 reads nothing and is cleared.
  g_reads.clear();
  ASSERT_EQ(dispatch_command(32782, 0), kCommandHandled);
  g_preset_file_request = 2;
  ASSERT_EQ(dispatch_command(32783, 0), kCommandHandled);
  // g_reads is not cleared between the two dispatches, so this one check covers both the cancelled
  // dialog and the request of 2.
  EXPECT_EQ(g_reads, "");
  EXPECT_EQ(g_preset_file_request.load(), 0);
}

int32_t g_capture_width = 0;
// Stands in for the view's picture: two grey rows of g_capture_width pixels, or a failure when the
// width is 0. The stride rounds three bytes per pixel up to a multiple of four, so a width of 3
// gives 9 bytes of pixels and a stride of 12.
int32_t fake_capture(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height) {
  if (g_capture_width == 0) return 0;
  *width = g_capture_width;
  *height = 2;
  *stride = 4 * ((*width * 3 + 3) / 4);
  pixels->assign(static_cast<size_t>(*stride) * 2, 0x80);
  return 1;
}
const ViewAreaServices kFakeView = {nullptr, nullptr, fake_capture};

TEST_F(DefinitionFileCommands, SaveImageTwiceWritesTheSameFile) {
  install_view_area_services(&kFakeView);
  g_capture_width = 3;
  g_work_command_names.image_base_name = "shot";
  ASSERT_EQ(dispatch_command(32889, 0), kCommandHandled);  // without the request: nothing
  EXPECT_EQ(folder_.entries(), std::vector<std::string>());
  // The second pass finds shot.PNG already there and must overwrite it rather than choose another
  // name.
  for (int i = 0; i < 2; i++) {
    g_preset_file_request = 1;
    ASSERT_EQ(dispatch_command(32889, 0), kCommandHandled);
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"shot.PNG"}) << i;
    EXPECT_EQ(g_preset_file_request.load(), 0);
  }
  // The first byte of the PNG signature is not a letter, so the comparison starts at the second.
  EXPECT_EQ(TempFolder::read(folder_ / "shot.PNG").substr(1, 3), "PNG");
  g_work_command_names.image_base_name = "lower.png";
  g_preset_file_request = 1;
  ASSERT_EQ(dispatch_command(32889, 0), kCommandHandled);
  // A base name without an extension gets .PNG, while one that already ends in .png in lower case
  // is kept as it is.
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"lower.png", "shot.PNG"}));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(g_command_outcome.output_not_written.load(), 0);
  // No picture: nothing written, and said so.
  g_capture_width = 0;
  g_work_command_names.image_base_name = "none";
  g_preset_file_request = 1;
  ASSERT_EQ(dispatch_command(32889, 0), kCommandHandled);
  // The count stays at two, so the failed capture has not left an empty file behind.
  EXPECT_EQ(folder_.entries().size(), 2u);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(g_command_outcome.output_not_written.load(), 1);
}

TEST_F(DefinitionFileCommands, MeshModeStepsRoundAndTheCentrePointModesSetBothCopies) {
  // Relies on the mode being 0 at the start: six steps go through 1 to 5 and wrap back to 0.
  for (int32_t expected : {1, 2, 3, 4, 5, 0}) {
    ASSERT_EQ(dispatch_command(32872, 0), kCommandHandled);
    EXPECT_EQ(g_display_switches.mesh_mode, expected);
  }
  ASSERT_EQ(dispatch_command(32899, 0), kCommandHandled);
  EXPECT_EQ(g_nc_modal_state.tcp_mode, 2);
  EXPECT_EQ(g_controller_settings.tool_centre_control, 2);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32899)->checked, 1);
  // The centre point modes share one check mark, so choosing 32899 must leave 32897 unchecked.
  EXPECT_EQ(find_menu_item(&g_main_menu, 32897)->checked, 0);
  // The NC-communication data switch flips the plug-in's enable flag.
  ASSERT_EQ(dispatch_command(32931, 0), kCommandHandled);
  EXPECT_EQ(nccom_plugin_enabled(), 0);
  ASSERT_EQ(dispatch_command(32931, 0), kCommandHandled);
  EXPECT_EQ(nccom_plugin_enabled(), 1);
}

// Answers every dialog with 1, as if the user had confirmed it, so the pitch command goes on with
// the setting that the test has stored.
int32_t accept_dialog(int32_t) { return 1; }
const DialogServices kAcceptingDialogs = {nullptr, nullptr, nullptr, accept_dialog};

TEST_F(DefinitionFileCommands, AChosenPitchWaitsForTheNextWorkWhileOneExists) {
  install_dialog_services(&kAcceptingDialogs);
  g_pitch_settings.work_pitch_setting = 0.5;
  ASSERT_EQ(dispatch_command(138, 0), kCommandHandled);
  EXPECT_EQ(g_pitch_settings.work_pitch, 0.5);  // no work: taken at once
  const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
  // From here on a work exists, so the next confirmed pitch of 2.0 stays in work_pitch_setting
  // while work_pitch keeps 0.5.
  ASSERT_EQ(define_box(low, high), kCommandHandled);
  g_pitch_settings.work_pitch_setting = 2.0;
  ASSERT_EQ(dispatch_command(138, 0), kCommandHandled);
  EXPECT_EQ(g_pitch_settings.work_pitch, 0.5);
  ASSERT_EQ(messages_.size(), 1u);
  // The text tells the user that the precision of the work takes effect when the work is defined
  // again.
  EXPECT_EQ(messages_[0].text, "被切削材の精度は、再定義時に反映されます。");
}

// A reader without any entry points; having it installed is enough to make the editor command
// leave the program alone.
const ReaderPluginEntries kReader = {nullptr, nullptr, nullptr, 0, nullptr};

TEST_F(DefinitionFileCommands, HelpHomePageAndTheEditorCommand) {
  // Static so that the lambda can reach it without a capture, and cleared because it outlives a
  // single run of the test.
  static std::vector<std::string> opened;
  opened.clear();
  install_document_opener([](const char* path) { opened.push_back(path); });
  g_file_names.help_path = "/opt/zelmor/HELP/index.htm";
  ASSERT_EQ(dispatch_command(801, 0), kCommandHandled);
  ASSERT_EQ(dispatch_command(32821, 0), kCommandHandled);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], g_file_names.help_path);
  // The editor (a recorder script of the tests) gets the program only once
  // one is selected and the built-in interpreter reads it.
  std::string record = folder_ / "record.txt";
  // Must be set before the editor starts, since a child process gets its copy of the environment
  // at that moment.
  setenv("ZELMOR_EDITOR_RECORD", record.c_str(), 1);
  g_editor_link.program = app_test_source_folder() + "/editor_recorder.sh";
  g_editor_link.option_template = "%1";
  g_file_names.nc_program = folder_.write("main.nc", "G00 X0\n");
  ASSERT_EQ(dispatch_command(32813, 0), kCommandHandled);  // no program selected yet
  g_nc_selection_state = 1;
  install_reader_plugin(0, &kReader);
  ASSERT_EQ(dispatch_command(32813, 0), kCommandHandled);  // a reader plug-in reads it
  install_reader_plugin(kBuiltInNcReading, nullptr);
  // Waiting first gives an editor started by mistake the time to write its record, so the empty
  // record below proves that none was started.
  EXPECT_EQ(wait_for_started_programs(5000), 0);
  EXPECT_EQ(TempFolder::read(record), "");
  ASSERT_EQ(dispatch_command(32813, 0), kCommandHandled);
  EXPECT_EQ(wait_for_started_programs(5000), 0);
  // The recorder writes one argument per line, so the template %1 gives the path alone.
  EXPECT_EQ(TempFolder::read(record), g_file_names.nc_program + "\n");
  // The environment variable and the editor link belong to the whole process and would otherwise
  // reach later tests.
  unsetenv("ZELMOR_EDITOR_RECORD");
  reset_editor_link_to_defaults();
  reset_editor_link_state();
}

}  // namespace
