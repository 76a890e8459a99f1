// Dropped files: the pass table (the definition files in the order machine,
// controller, tool table whatever the drop order; only the first file of a
// kind; a work before its NC program, which then finds the dropped-work
// mark; Ctrl+STL as the basic model only with a work; the macro last; a
// shortcut read as its target), and the names of a text/uri-list decoded
// byte for byte as Python's urllib.parse.unquote_to_bytes decodes them.
#include "app/file_drop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/colour_values.h"
#include "app/command_table.h"
#include "host/display_settings.h"
#include "app/macro_thread.h"
#include "host/batch_run_state.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "job_test_support.h"
#include "platform/disk_audio_driver.h"
#include "shortcut_bytes.h"
#include "shell_test_support.h"

namespace {

std::vector<std::string> g_sent;

// The name a command takes from the file names.
std::string name_for(int32_t id) {
  const FileNames& f = g_file_names;
  switch (id) {
    case 32781: return f.tool_table;
    case 32782: return f.controller_definition;
    case 32783: return f.machine_definition;
    case 32784: return f.work_file;
    case 32851: return f.basic_model;
    case 32771: return f.nc_program;
    default: return "?";
  }
}

const FileDropServices kRecorder = {
    [](int32_t id, int64_t) {
      g_sent.push_back(std::to_string(id) + " " + name_for(id) + (g_preset_file_request.load() == 1 ? "" : " no preset") +
                       (g_dropped_work_mark ? " after the work" : ""));
      g_preset_file_request = 0;
      return kCommandHandled;
    },
    [](const std::string& name) {
      g_sent.push_back("macro " + name);
      return 1;
    },
};

class FileDropTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    g_sent.clear();
    install_file_drop_services(&kRecorder);
  }
  void TearDown() override {
    install_file_drop_services(nullptr);
    g_work_exists_flag = 0;
    ShellLogicTest::TearDown();
  }
  using Names = std::vector<std::string>;
};

TEST_F(FileDropTest, EachPassSendsTheFirstFileOfItsKindInThePassOrder) {
  struct Case {
    Names dropped;
    int32_t control_down;
    int32_t work_exists;
    Names sent;
  };
  const Case cases[] = {
      {{"b.TTL", "a.ctl", "m.Mtl"}, 0, 0, {"32783 m.Mtl", "32782 a.ctl", "32781 b.TTL"}},
      {{"p1.nc", "p2.nc"}, 0, 0, {"32771 p1.nc"}},
      {{"t1.ttl", "t2.ttl"}, 0, 0, {"32781 t1.ttl"}},
      {{"part.nc", "w.dme"}, 0, 0, {"32784 w.dme", "32771 part.nc after the work"}},
      {{"s.stl", "w.dmez"}, 1, 1, {"32851 s.stl"}},
      {{"s.stl", "w.dmez"}, 1, 0, {}},  // no work: nothing, and the .DMEZ is not looked at
      {{"s.stl"}, 0, 1, {"32784 s.stl"}},
      {{"x.mac", "p.nc"}, 0, 0, {"32771 p.nc", "macro x.mac"}},
      {{"a.DMFZ", "README", "c.ctc", "y.mac", "z.MAC"}, 0, 0, {"32784 a.DMFZ", "32771 README after the work", "macro y.mac"}},
      {{"x.dm", "TTL", "mac"}, 0, 0, {"32771 x.dm"}},  // short names are NC programs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped.front());
    g_sent.clear();
    g_work_exists_flag = c.work_exists;
    handle_dropped_files(c.dropped, c.control_down);
    EXPECT_EQ(g_sent, c.sent);
    EXPECT_EQ(g_dropped_work_mark, 0);
  }
}

TEST_F(FileDropTest, AShortcutIsReplacedByItsTargetBeforeItsKindIsTested) {
  const std::string target = folder_ / "base.stl";
  folder_.write("base.lnk", shortcut_bytes(target));
  g_work_exists_flag = 1;
  handle_dropped_files({folder_ / "base.lnk"}, 1);
  EXPECT_EQ(g_sent, Names{"32851 " + target});
}

TEST_F(FileDropTest, AColourFileIsReadAndAppliedWithoutACommand) {
  folder_.write("scheme.ctc", "BACKGROUND COLOR=(1,2,3)\n");
  handle_dropped_files({folder_ / "scheme.ctc", folder_ / "missing.ctc"}, 0);
  EXPECT_EQ(g_sent, Names{});
  EXPECT_EQ(g_colour_table.colours[kColourBackground], parse_color_value("(1,2,3)"));
  const uint32_t before = g_colour_table.colours[kColourBackground];
  handle_dropped_files({folder_ / "missing.ctc"}, 0);  // not read: nothing applied
  EXPECT_EQ(g_colour_table.colours[kColourBackground], before);
}

TEST_F(FileDropTest, UriListNamesDecodeAsPythonsUnquoteToBytes) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is not installed";
  const char* const paths[] = {
      "/home/user/My%20Parts/part%201.nc",
      "/tmp/100%25%20done.ttl",
      "/tmp/%E6%97%A5%E6%9C%AC%E8%AA%9E.nc",  // UTF-8 Japanese
      "/tmp/%93%fa%96%7b.NC",                 // CP932 bytes of a Windows name
      "/tmp/50%.nc",
      "/tmp/odd%2",
      "/tmp/%zz%4G%%41",
      "/tmp/plus+sign.nc",
      "/tmp/%C3%A9t%C3%A9.mac",
  };
  std::string list = "# a comment line\r\n";
  for (const char* p : paths) list += std::string("file://") + p + "\r\n";
  list += "http://example.com/not-a-file.nc\r\nfile://localhost/srv/share%20x.nc\n";
  const Names names = dropped_file_names(list);
  ASSERT_EQ(names.size(), std::size(paths) + 1);
  // One Python run decodes them all, each followed by a NUL byte.
  std::string script = "import sys, urllib.parse\nfor p in sys.argv[1:]: sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(p) + bytes(1))";
  std::string command = "python3 -c '" + script + "'";
  for (const char* p : paths) command += std::string(" '") + p + "'";
  const std::string python = command_output(command);
  size_t at = 0;
  for (size_t i = 0; i < std::size(paths); ++i) {
    SCOPED_TRACE(paths[i]);
    const size_t end = python.find('\0', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(names[i], python.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(names.back(), "/srv/share x.nc");
}

class DroppedMacroTest : public JobTest {
 protected:
  void TearDown() override {
    join_macro_thread(nullptr);
    g_run_monitor_state.active = 0;
    JobTest::TearDown();
  }
};

TEST_F(DroppedMacroTest, AMacroStartsOnlyWhenNoJobRunOrMacroIsAlive) {
  folder_.write("job.mac", "SELECT_NCDATA part.nc\n");
  g_run_monitor_state.active = 1;
  EXPECT_EQ(start_macro_thread(folder_ / "job.mac"), 0);
  g_run_monitor_state.active = 0;
  g_batch_run_state.running = 1;
  EXPECT_EQ(start_macro_thread(folder_ / "job.mac"), 0);
  g_batch_run_state.running = 0;
  EXPECT_EQ(g_file_names.macro_file, "");

  ASSERT_EQ(start_macro_thread(folder_ / "job.mac"), 1);
  join_macro_thread(nullptr);
  EXPECT_EQ(macro_thread_running(), 0);
  EXPECT_EQ(g_job_calls, Calls{"cmd 32771 0"});
  EXPECT_EQ(g_file_names.macro_file, folder_ / "job.mac");
}

}  // namespace
