// The editor link: the command line of the editor built without a shell (a
// recorder script stands in for the editor), the option template and the
// line it names, the editor recognition, the macro file and command, the
// window title test, the editor plug-in's entries and the line notices that
// the interpreter's thread posts.
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/external_editor.h"
#include "app/plugin_test_support.h"
#include "app/program_starter.h"
#include "host/editor_link.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "nc/nc_run_status.h"

namespace {

// Exercises the link to an external editor from the option template up to the started process, the
// window titles and the calls into an editor plug-in. A shell script takes the editor's place and
// writes its arguments to record_path, and the test plug-in logs its calls for calls() to return.
// The link lives in globals that recognising an editor rewrites, so reset() runs before and after
// each test and also between table cases. Results of a started editor may be read only after
// wait_for_started_programs.
class EditorLinkTest : public ::testing::Test, public PluginFolder {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folders_ok());
    reset();
    g_plugin_test_run_log.clear();
    install_run_log_writer([](const char* text) { g_plugin_test_run_log += text; });
    record_path = work / "record.txt";
    setenv("ZELMOR_EDITOR_RECORD", record_path.c_str(), 1);
  }
  void TearDown() override {
    // A recorder that is still running writes into the test's folder, so it has to end before the
    // rest is taken down.
    wait_for_started_programs(5000);
    unsetenv("ZELMOR_EDITOR_RECORD");
    install_run_log_writer(nullptr);
    unload_plugins();
    reset();
  }
  static void reset() {
    reset_editor_link_to_defaults();
    reset_editor_link_state();
    install_editor_services(nullptr);
    g_nc_run_status.line_counter = 0;
    g_file_names.nc_program.clear();
    g_file_names.settings_path.clear();
  }
  static std::string recorder() { return std::string(ZELMOR_APP_TEST_FOLDER) + "/editor_recorder.sh"; }
  // What the recorder wrote once it has ended.
  std::string recorded() {
    // Reading before the recorder has ended could give an empty or half-written record.
    EXPECT_EQ(wait_for_started_programs(5000), 0);
    return TempFolder::read(record_path);
  }
  std::string record_path;
};

TEST_F(EditorLinkTest, TheEditorGetsTheLineAndTheAbsolutePathAsTwoArgumentsWithoutAShell) {
  // The space, quote, semicolon and $( would each split or change the argument if a shell ever saw
  // this name.
  const std::string name = "a b\"c;$(x).nc";
  work.write(name, "G00 X0\n");
  g_file_names.nc_program = work / name;
  g_editor_link.program = recorder();
  // %2 is the line and %1 the path, so a line counter of 12 gives the two arguments +12 and the
  // path, each on its own line of the record.
  g_editor_link.option_template = "+%2 %1";
  g_nc_run_status.line_counter = 12;
  ASSERT_EQ(open_nc_file_in_editor(), 1);
  EXPECT_EQ(recorded(), "+12\n" + (work / name) + "\n");
  EXPECT_NE(g_plugin_test_run_log.find("EXEC " + recorder() + "\n"), std::string::npos);
  EXPECT_NE(g_plugin_test_run_log.find(" exited with 0\n"), std::string::npos);
  EXPECT_EQ(g_editor_link.linked.load(), 0);         // an editor of kind 0 is not followed
  EXPECT_EQ(g_editor_link.follows_jumps.load(), 0);
}

// TeraPad is followed, so its window is looked for; without a display (or a
// window manager) the wait ends at once and nothing is linked.
TEST_F(EditorLinkTest, ATeraPadTwoCharacterTemplateBecomesTheLineJumpAndTheWaitIsBounded) {
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because the pointer from getenv need not stay valid once the variable is
  // removed.
  const std::string saved_display = display ? display : "";
  unsetenv("DISPLAY");
  const std::string program = work / "terapad.exe";
  // The recorder gets TeraPad's file name, so the link recognises it as that editor while it still
  // records its arguments.
  std::filesystem::copy_file(recorder(), program);
  work.write("part one.nc", "G00 X0\n");
  g_file_names.nc_program = work / "part one.nc";
  g_editor_link.program = program;
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(open_nc_file_in_editor(), 1);
  const auto waited = std::chrono::steady_clock::now() - before;
  if (!saved_display.empty()) setenv("DISPLAY", saved_display.c_str(), 1);
  EXPECT_LT(waited, std::chrono::seconds(2));
  // The line counter is 0 after reset(), and the template line is never below 1, hence /j=1.
  EXPECT_EQ(recorded(), "/j=1\n" + (work / "part one.nc") + "\n");
  EXPECT_EQ(g_editor_link.editor_kind.load(), kEditorTeraPad);
  EXPECT_EQ(g_editor_link.follows_jumps.load(), 1);
  EXPECT_EQ(g_editor_link.linked.load(), 0);
  EXPECT_EQ(g_editor_link_state.titles[0], "part one.nc - TeraPad");
}

// A picked line wins over the line counter and counts without its sign, so -7 gives 7. A picked
// line of 0 means none, and the counter then decides, raised to 1 if it is 0.
TEST_F(EditorLinkTest, TheTemplateLineIsThePickedLineElseTheCurrentLineAtLeastOne) {
  struct Case {
    int32_t picked, counter, expected;
  } cases[] = {{-7, 30, 7}, {9, 30, 9}, {0, 30, 30}, {0, 0, 1}};
  for (const Case& c : cases) {
    g_editor_link_state.picked_line = c.picked;
    g_nc_run_status.line_counter = c.counter;
    EXPECT_EQ(editor_template_line(), c.expected) << c.picked << " " << c.counter;
  }
}

// Splitting first keeps a path with a space in one argument. In %%1 the first percent sign stays
// as text and %1 is replaced; an unknown %x and a percent sign at the end also stay.
TEST_F(EditorLinkTest, TemplateWordsAreSplitBeforeTheNamesAreSubstituted) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* option_template;
    Words expected;
  } cases[] = {
      {"%1", {"/w/a b.nc"}},
      {"/j=%2 %1", {"/j=42", "/w/a b.nc"}},
      {"  -l%2\t%1  ", {"-l42", "/w/a b.nc"}},
      {"%%1 %x 100%", {"%/w/a b.nc", "%x", "100%"}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expand_editor_option_template(c.option_template, "/w/a b.nc", 42), c.expected) << c.option_template;
}

// For a known editor a template of two characters is replaced whatever it holds, even ab, while a
// longer one is the user's own and stays. The case and the extension of the program name do not
// matter.
TEST_F(EditorLinkTest, KnownEditorsAreRecognisedAndTheirShortTemplatesReplaced) {
  struct Case {
    const char* program;
    const char* option_template;
    int32_t kind;
    const char* expanded_template;
    int32_t quote_at_end;
  } cases[] = {
      {"/opt/TeraPad.exe", "%1", kEditorTeraPad, "/j=%2 %1", 0},
      {"/opt/hidemaru", "ab", kEditorHidemaru, "/j%2 %1", 0},
      {"/opt/maruo.exe", "%1", kEditorHidemaru, "/j%2 %1", 0},
      {"/opt/K2Editor.exe", "%1", kEditorK2Editor, "/j%2 %1", 0},
      {"/opt/terapad", "-l %1", kEditorTeraPad, "-l %1", 0},  // a longer template stays
      {"/opt/MIW.exe", "%1", kEditorOther, "%1", 1},
      {"/usr/bin/gedit", "%1", kEditorOther, "%1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // recognise_editor rewrites the template and the link state, so each case has to start from
    // the defaults.
    reset();
    g_editor_link.program = c.program;
    g_editor_link.option_template = c.option_template;
    g_editor_link.macro_name = work / "JUMP.MAC";  // keeps the macro file out of /opt
    EXPECT_EQ(recognise_editor("/w/part.nc"), c.kind);
    EXPECT_EQ(g_editor_link.option_template, c.expanded_template);
    EXPECT_EQ(g_editor_link_state.quote_at_end, c.quote_at_end);
  }
  reset();
  g_editor_link.program = "C:/tools/terapad.exe";
  recognise_editor("/w/part.nc");
  EXPECT_EQ(g_editor_link_state.titles[0], "part.nc - TeraPad");
  // Titles come in pairs, for an unchanged and for a changed document: TeraPad adds an asterisk,
  // and K2Editor puts a Japanese mark for changed in front.
  EXPECT_EQ(g_editor_link_state.titles[1], "part.nc * - TeraPad");
  g_editor_link.program = "k2editor";
  recognise_editor("/w/part.nc");
  EXPECT_EQ(g_editor_link_state.titles[2], "part.nc[/w/] - K2Editor");
  EXPECT_EQ(g_editor_link_state.titles[3], "[変更]part.nc[/w/] - K2Editor");
}

// The ids run in three blocks: 0 to 15 start at 145, 16 to 30 at 205 and 31 to 80 at 234, so 80
// gives 234 + 49 = 283. The number -1 gives that last id too.
TEST_F(EditorLinkTest, MacroCommandIdsAndTheMacroFile) {
  struct Case {
    int32_t number, id;
  } cases[] = {{-1, 283}, {0, 145}, {15, 160}, {16, 205}, {30, 219}, {31, 234}, {80, 283}};
  for (const Case& c : cases) {
    g_editor_link.macro_number = c.number;
    EXPECT_EQ(choose_editor_macro_command(), c.id) << c.number;
  }
  // 7 lies outside the three blocks, so finding it again shows that the id was not touched.
  g_editor_link_state.macro_command_id = 7;
  g_editor_link.macro_number = 81;
  EXPECT_EQ(choose_editor_macro_command(), 7);  // 81 or more leaves the id

  g_editor_link.program = work / "Hidemaru.exe";
  // Without a macro name of its own, the macro file goes into the folder of the editor program.
  EXPECT_EQ(editor_macro_file_path(), work / "ZELMORJUMP.MAC");
  EXPECT_EQ(write_editor_line_macro(kEditorHidemaru, 1), 1);
  EXPECT_EQ(TempFolder::read(work / "ZELMORJUMP.MAC"), "moveto 0,0;\n");
  EXPECT_EQ(write_editor_line_macro(kEditorHidemaru, 25), 1);
  EXPECT_EQ(TempFolder::read(work / "ZELMORJUMP.MAC"), "moveto 0,24;\n");
  EXPECT_EQ(write_editor_line_macro(kEditorTeraPad, 25), 0);
  g_editor_link.program = "/opt/maruo";
  EXPECT_EQ(editor_macro_file_path(), "/opt/ZELMORJUMP.MAC");
}

// The result 2 means that the title names this document, by path or by file name, and ends in the
// editor's suffix. The result 1 is given for the editor's bare name, even cut short as Mar, and 0
// for another document, another editor or an empty title.
TEST_F(EditorLinkTest, MaruoWindowTitlesMatchByPathOrNameAndTheSuffix) {
  g_editor_link.program = "/opt/maruo";
  g_editor_link.macro_name = work / "JUMP.MAC";
  const std::string path = "/w/part.nc";
  recognise_editor(path);
  struct Case {
    const char* title;
    int expected;
  } cases[] = {
      {"/w/part.nc - Maruo", 2}, {"part.nc - Maruo", 2}, {"part.nc - Other", 0},
      {"Maruo", 1},              {"Mar", 1},             {"", 0}, {"notes.txt - Maruo", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(match_editor_window(c.title, path), c.expected) << c.title;
  // The editor shortens a long path in its title to dots and the tail, so the tail alone must
  // match. The same title must not match /w/part.nc, although the file name is equal.
  const std::string long_path = "/" + std::string(70, 'd') + "/part.nc";
  recognise_editor(long_path);
  EXPECT_EQ(match_editor_window("...ddd/part.nc - Maruo", long_path), 2);
  EXPECT_EQ(match_editor_window("...ddd/part.nc - Maruo", path), 0);
}

TEST_F(EditorLinkTest, TheEditorPluginFindsTheWindowAndTakesEveryMove) {
  install("tp_editor", "zmeditor");
  ASSERT_EQ(load(), 1);
  std::string program = "notepad";
  // The string goes in as the configured program and comes back as the plug-in's choice, here
  // filling all 255 characters.
  ASSERT_EQ(call_editor_plugin_exec_program(&program), 1);
  EXPECT_EQ(program, std::string(255, 'p'));  // terminated by the system
  work.write("p.nc", "G00 X0\n");
  g_file_names.nc_program = work / "p.nc";
  g_editor_link.program = recorder();
  ASSERT_EQ(open_nc_file_in_editor(), 1);
  EXPECT_EQ(g_editor_link.linked.load(), 1);
  EXPECT_EQ(g_editor_link.follows_jumps.load(), 1);
  jump_external_editor_to_line(kEditorPlugin, 5, 0);
  move_external_editor_line(kEditorPlugin, 1);
  move_external_editor_line(kEditorPlugin, 3);
  close_external_editor(kEditorPlugin);
  const auto lines = calls();
  // The log must match call for call. EXECPROGRAM appears once, from the direct call above, so
  // opening the file adds only FINDWINDOW.
  const std::vector<std::string> expected = {"zmeditor.so EXECPROGRAM", "zmeditor.so FINDWINDOW " + (work / "p.nc"),
                                             "zmeditor.so JUMP 5", "zmeditor.so TOP 1", "zmeditor.so DOWN 3",
                                             "zmeditor.so EXIT 99"};
  EXPECT_EQ(lines, expected);
}

TEST_F(EditorLinkTest, AKnownEditorUnloadsTheEditorPluginAndReadsTheOptionAgain) {
  install("tp_editor", "zmeditor");
  ASSERT_EQ(load(), 1);
  // The settings path must be set before the editor is recognised, because the template is read
  // again from this file once the plug-in is unloaded.
  g_file_names.settings_path = work.write("zelmor.ini", "[ExecEditor]\nEXEC_OPTION=-n %1\n");
  g_editor_link.program = "/opt/notepad";
  g_editor_link.option_template = "plug-in's";
  EXPECT_EQ(recognise_editor("/w/p.nc"), kEditorOther);
  EXPECT_EQ(plugin_slot(kPluginEditor).library, nullptr);
  EXPECT_EQ(g_editor_link.option_template, "-n %1");
  std::string program = "x";
  // With the slot empty the call reports 0, and the caller keeps its own program.
  EXPECT_EQ(call_editor_plugin_exec_program(&program), 0);
}

TEST_F(EditorLinkTest, LineNoticesFromTheRunAreCoalescedAndAJumpWins) {
  install("tp_editor", "zmeditor");
  ASSERT_EQ(load(), 1);
  install_editor_line_notices();
  std::thread worker([] {
    for (int line = 2; line <= 40; line++) move_editor_line(kEditorPlugin, line);
  });
  // Joining first makes sure that all 39 notices are posted before any is served; otherwise more
  // than one DOWN could be logged.
  worker.join();
  serve_editor_line_notices();
  serve_editor_line_notices();  // nothing left
  jump_editor_to_line(kEditorPlugin, 17, 0);
  move_editor_line(kEditorPlugin, 41);
  serve_editor_line_notices();
  EXPECT_EQ(calls(), (std::vector<std::string>{"zmeditor.so DOWN 40", "zmeditor.so JUMP 41"}));
}

}  // namespace
