// Tests of the settings write-back at exit: exactly the specified keys
// change (checked with diff), a standard INI reader reads them back, the
// save flags choose what is written, a failed write keeps the old file, and
// the work-definition texts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "app/colour_values.h"
#include "app/profile_file.h"
#include "app/settings_file.h"
#include "app/settings_write_back.h"
#include "app_test_support.h"

namespace {

// Returns what the command prints to standard output. Its exit status is dropped, which suits
// diff: it exits with 1 when the files differ, the expected outcome here. If the pipe cannot be
// opened the result is empty, and the caller's check for empty output catches that.
std::string run_command(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 0x7F become where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Each test installs a settings file, changes records as the running program would, calls
// write_ini_settings_at_exit and examines the file. The installing read must come first, because
// it sets the path and the save flags that the write-back goes by.
class SettingsWriteBackTest : public ShellRecordsTest {
 protected:
  // Puts `content` in place as the settings file and reads it.
  std::string install_settings(const std::string& content) {
    std::string path = folder_.write("zelmor.ini", content);
    // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
    EXPECT_EQ(read_ini_settings(), 0);
    EXPECT_EQ(g_file_names.settings_path, path);
    return path;
  }
  // A window given by its edges. The file stores sizes, so these numbers must come out as WIDE 810
  // - 10 = 800 and HEIGHT 620 - 20 = 600.
  static MainWindowPlacement placement() {
    MainWindowPlacement p;
    p.show = 3;
    p.left = 10;
    p.top = 20;
    p.right = 810;
    p.bottom = 620;
    return p;
  }
  // The keys and values of `path` in section `section` by our own reader.
  static std::string value_of(const std::string& path, const char* section, const char* key) {
    // A missing file, section or key gives an empty string, the same as a key with no value. A
    // test that must tell these apart calls find_profile_value and looks at its result.
    ProfileFile profile;
    load_profile_file(&profile, path);
    std::string value;
    find_profile_value(profile, section, key, &value);
    return value;
  }
};

// The keys the write-back sets with all save flags at 1, by section.
std::map<std::string, std::set<std::string>> keys_written_with_every_flag() {
  // Sections and keys are in upper case so they can be compared with the diff lines and the Python
  // listing, which are both raised to upper case.
  std::map<std::string, std::set<std::string>> keys;
  keys["SAVE"] = {"DISPLAY", "SHOW", "X", "Y", "HEIGHT", "WIDE", "VIEW_P", "VIEW_T", "WORK COLOR",
                  "TOOL COLOR", "MACHINE COLOR", "LINE COLOR", "BACKGROUND"};
  for (int entry = 0; entry < kColourEntryCount; ++entry) keys["DEFINE"].insert(kColourSettingKeys[entry].key);
  for (const char* key : {"TOOL-TOP COLOR MODE", "WORK ALPHA", "TOOL ALPHA", "MACHINE ALPHA"}) keys["DEFINE"].insert(key);
  keys["DMEDATA"] = {"INITIAL SIZE", "INITIAL SIZE2", "CYLINDER"};
  return keys;
}

TEST_F(SettingsWriteBackTest, OnlyTheWrittenKeysChangeAndAStandardReaderReadsThemBack) {
  const std::string path = install_settings(fixture("writeback.ini"));
  // A copy taken before the write-back, because the write replaces the settings file and diff
  // needs both states.
  const std::string before = folder_.write("before.ini", TempFolder::read(path));
  g_colour_table.colours[kColourPen1 + 2] = make_colour(1, 2, 3);
  // Alphas are written with one decimal. 0.35f is stored slightly below 0.35, so it must come out
  // as 0.3 and not 0.4.
  g_colour_table.tool_alpha = 0.35f;
  g_initial_work_definition.box_min[0] = 12.5;
  g_initial_work_definition.box_min[1] = 0.125;
  g_initial_work_definition.box_max[2] = 7.0;
  g_window_startup_settings.tool_panel = 1;
  const MainWindowPlacement window = placement();
  ASSERT_EQ(write_ini_settings_at_exit(&window), 1);

  // diff: every line it shows is a line of a written key.
  const auto written = keys_written_with_every_flag();
  std::set<std::string> every_key;
  for (const auto& [section, keys] : written) every_key.insert(keys.begin(), keys.end());
  const std::string diff = run_command("diff " + before + " " + path);
  ASSERT_FALSE(diff.empty());
  size_t start = 0;
  // Walks the diff output line by line. Lines that begin with "< " or "> " carry file content; the
  // position lines and separators are passed over.
  while (start < diff.size()) {
    size_t end = diff.find('\n', start);
    std::string line = diff.substr(start, end - start);
    start = end == std::string::npos ? diff.size() : end + 1;
    if (line.rfind("< ", 0) != 0 && line.rfind("> ", 0) != 0) continue;
    // The key is the text between the two-character diff mark and the equals sign. A line without
    // an equals sign is taken whole and so fails the lookup.
    std::string key = upper(line.substr(2, line.find('=') - 2));
    EXPECT_TRUE(every_key.count(key)) << "changed line: " << line;
  }
  // These keys are outside the written set and must keep their fixture values. BASE ALPHA is among
  // them, although the other three alphas are written.
  EXPECT_EQ(value_of(path, "Define", "SKIP BLOCK"), "5");
  EXPECT_EQ(value_of(path, "Define", "BASE ALPHA"), "0.5");
  EXPECT_EQ(value_of(path, "ExecEditor", "EXEC_PROGRAM"), "notepad");

  // The comparison by diff has already run at this point, so without Python only the second
  // reader's half is skipped.
  if (system("python3 -c 'import configparser' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is missing";
  // strict=False lets repeated keys and sections through, and interpolation=None keeps percent
  // signs as plain text. The parser lowers the case of keys, so the script raises it again before
  // printing section, key and value with tabs between.
  const std::string listing = run_command(
      "python3 -c \"import configparser,sys\n"
      "c=configparser.ConfigParser(strict=False, interpolation=None, allow_no_value=True)\n"
      "c.read(sys.argv[1])\n"
      "for s in c.sections():\n"
      "  for k,v in c.items(s): print(s.upper()+'\\t'+k.upper()+'\\t'+(v or ''))\" " + path);
  std::map<std::string, std::string> read_back;
  start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    std::string line = listing.substr(start, end - start);
    start = end == std::string::npos ? listing.size() : end + 1;
    size_t tab = line.find('\t');
    size_t tab2 = line.find('\t', tab + 1);
    // Without any tab, find gives npos, and npos + 1 wraps to 0, so the second search also finds
    // nothing and the line is skipped.
    if (tab2 == std::string::npos) continue;
    read_back[line.substr(0, tab2)] = line.substr(tab2 + 1);
  }
  for (const auto& [section, keys] : written)
    for (const std::string& key : keys) {
      const char* section_name = section == "SAVE" ? "Save" : section == "DEFINE" ? "Define" : "DMEdata";
      // Checked before the lookup below, because operator[] would insert an empty value for a
      // missing key.
      ASSERT_TRUE(read_back.count(section + "\t" + key)) << section << " " << key;
      EXPECT_EQ(read_back[section + "\t" + key], value_of(path, section_name, key.c_str())) << key;
    }
  // Fixed texts for the values set above, so that both readers agreeing on a wrong value would
  // still fail. The box shows the number format: 12.5 and 0.125 keep their decimals, and 7.0 is
  // written as 7.
  const struct {
    const char* key;
    const char* expected;
  } values[] = {
      {"SAVE\tX", "10"}, {"SAVE\tHEIGHT", "600"}, {"SAVE\tWIDE", "800"}, {"SAVE\tSHOW", "3"}, {"SAVE\tVIEW_T", "1"},
      {"DEFINE\tPEN3 COLOR", "(1,2,3)"}, {"DEFINE\tTOOL ALPHA", "0.3"}, {"DEFINE\tWORK ALPHA", "0.5"},
      {"DEFINE\tTOOL-TOP COLOR MODE", "SPECIFIED"}, {"DEFINE\tBACKGROUND", "(0,0,0)"},
      {"DMEDATA\tINITIAL SIZE", "(12.5,0.125,0,100,100,7)"},
      {"DMEDATA\tINITIAL SIZE2", "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)"},
      {"DMEDATA\tCYLINDER", "X(-80,0,0,80,100,40)"},
  };
  for (const auto& v : values) EXPECT_EQ(read_back[v.key], v.expected) << v.key;
}

TEST_F(SettingsWriteBackTest, TheEdgeCaseFileKeepsItsOtherLinesAndReadsBackWithOurReader) {
  const std::string original = fixture("writeback_edge.ini");
  const std::string path = install_settings(original);
  // WORK COLOR stands twice in the file. The reader takes the first, so the write-back must change
  // that one and leave the second at (2,2,2).
  g_colour_table.colours[kColourWork] = make_colour(9, 9, 9);
  g_colour_table.tool_alpha = 0.75f;
  ASSERT_EQ(write_ini_settings_at_exit(nullptr), 1);
  const std::string after = TempFolder::read(path);
  EXPECT_EQ(value_of(path, "Define", "WORK COLOR"), "(9,9,9)");  // the first of the two
  EXPECT_NE(after.find("WORK COLOR=(2,2,2)\r\n"), std::string::npos);
  // The blanks around the key survive and only the value changes; 0.75 rounds to 0.8.
  EXPECT_NE(after.find("   TOOL ALPHA =0.8\r\n"), std::string::npos);
  EXPECT_NE(after.find("PROGRESS NAME=\x83\x65\x83\x58\x83\x67\r\n"), std::string::npos);
  EXPECT_NE(after.find("X=1\r\nDISPLAY=1\r\n"), std::string::npos);  // added after the last key, CRLF
  EXPECT_EQ(after.rfind("; Keys that", 0), 0u);
}

TEST_F(SettingsWriteBackTest, TheSaveFlagsChooseWhatIsWritten) {
  struct Case {
    const char* save;
    const char* key;
    const char* section;
    bool written;
  };
  // A flag of 2 is not treated alike for all groups: it writes the line colours but not the tool
  // colours. BASE ALPHA stays out even with DISPLAY=1.
  const Case cases[] = {
      {"LINE COLOR=2", "TOP-PATH COLOR", "Define", true},
      {"LINE COLOR=0", "CONSTRUCTION COLOR", "Define", false},
      {"TOOL COLOR=2", "TOOL-SIDE COLOR", "Define", false},
      {"TOOL COLOR=0", "TOOL ALPHA", "Define", false},
      {"MACHINE COLOR=0", "VICE COLOR", "Define", false},
      {"WORK COLOR=0", "PEN15 COLOR", "Define", false},
      {"BACKGROUND=0", "BACKGROUND", "Define", false},
      {"DISPLAY=0", "X", "Save", false},
      {"DISPLAY=1", "X", "Save", true},
      {"DISPLAY=1", "BASE ALPHA", "Define", false},
  };
  for (const Case& c : cases) {
    reset_every_shell_record();
    // The file holds nothing but the one flag, so a key found afterwards must have been added by
    // the write-back.
    const std::string path = install_settings(std::string("[Save]\n") + c.save + "\n");
    const MainWindowPlacement window = placement();
    ASSERT_EQ(write_ini_settings_at_exit(&window), 1);
    std::string value;
    ProfileFile profile;
    load_profile_file(&profile, path);
    EXPECT_EQ(find_profile_value(profile, c.section, c.key, &value) == 1, c.written) << c.save << " " << c.key;
  }
}

TEST_F(SettingsWriteBackTest, AMinimisedWindowKeepsThePlacementOfThePreviousStart) {
  const std::string path = install_settings("[Save]\nX=5\nY=6\n");
  MainWindowPlacement window = placement();
  // The rectangle still says left 10, but a minimised window must not store it. X keeps the 5 that
  // was read, and WIDE, which the file did not give, stays empty.
  window.minimised = 1;
  ASSERT_EQ(write_ini_settings_at_exit(&window), 1);
  EXPECT_EQ(value_of(path, "Save", "X"), "5");
  EXPECT_EQ(value_of(path, "Save", "WIDE"), "");
}

TEST_F(SettingsWriteBackTest, AFailedWriteLeavesTheOldFile) {
  const std::string path = install_settings(fixture("writeback.ini"));
  const std::string before = TempFolder::read(path);
  g_colour_table.colours[kColourWork] = make_colour(1, 1, 1);
  // A file size limit below the file's size makes the write fail, also as
  // root; the child reports the write-back's result.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the write-back can report as -1.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit ends the child without running the exit handlers and destructors it shares with the
    // test process. The limit applies to the child alone, so the parent can go on writing.
    _exit(write_ini_settings_at_exit(nullptr) == -1 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(TempFolder::read(path), before);
  // The folder must hold just the settings file, so a failed write leaves no temporary file
  // behind.
  EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"zelmor.ini"}));
}

TEST_F(SettingsWriteBackTest, WorkDefinitionNumbersAreWholeOrTrimmed) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers in the 32-bit range, down to -2147483648, are written without a point. Others
  // are written as decimals with their closing zeros trimmed but the point kept, which gives
  // "10000000000." for 1e10 and "0." for 1e-7.
  const Case cases[] = {{12.5, "12.5"}, {0.125, "0.125"}, {7.0, "7"}, {-3.0, "-3"}, {1e10, "10000000000."},
                        {-2147483648.0, "-2147483648"}, {1e-7, "0."}, {2.5e15, "2500000000000000."}};
  for (const Case& c : cases) EXPECT_EQ(format_work_setting_number(c.value), c.text) << c.value;
  // Sides 1, 0 and 1 must give RIGHT, CENTER and TOP, and axis 1 the letter Y; the remaining
  // numbers are the defaults.
  g_initial_work_definition.aligned_side[0] = 1;
  g_initial_work_definition.aligned_side[1] = 0;
  g_initial_work_definition.aligned_side[2] = 1;
  g_initial_work_definition.cylinder_axis = 1;
  EXPECT_EQ(format_aligned_work_setting(), "(RIGHT,100,0,0,CENTER,200,0,0,TOP,50,0,0)");
  EXPECT_EQ(format_cylinder_work_setting(), "Y(-80,0,0,80,100,40)");
  EXPECT_EQ(format_block_work_setting(), "(0,0,0,100,100,30)");
}

}  // namespace
