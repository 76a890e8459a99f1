// The verify report: every template keyword against a golden report, the
// keyword edge cases, the report's name, its create modes and the fixed
// report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/messages.h"
#include "platform/temp_folder.h"
#include "host/ui_language.h"
#include "simulation/check_run_figures.h"
#include "simulation/verify_report.h"
#include "simulation/verify_template.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held; the stream closes on return, so the text is on disk before the
// caller goes on.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

double fake_volume() { return 1234.5678; }

// Globals because the message hook is a plain function pointer and cannot carry the fixture with
// it; SetUp empties them for each test.
std::string g_shown_text, g_shown_caption;
void record_message(const char* text, const char* caption) {
  g_shown_text = text;
  g_shown_caption = caption;
}
const MessageServices kRecordingMessages = {nullptr, record_message};

// The sources in s_ mostly point at the fixture's arrays and the global figures, so a test can
// change those after SetUp and the next report sees it. It works both ways: a report can also
// change g_usage_.
class VerifyReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    folder_ = temp_.path();
    install_message_services(&kRecordingMessages);
    g_shown_text.clear();
    g_shown_caption.clear();
    // Must come before the figures are filled in, since it puts them back to their start values.
    ASSERT_EQ(reset_check_run_figures(200), 1);
    CheckRunFigures& f = figures();
    f.all_machine = {{110.5, 220.25, 30}, {-10, -20.125, -5}};
    f.all_program = {{10.5, 20.25, 30}, {-110, -220.125, -5}};
    f.cut_machine = {{105, 210, 0}, {-5, -10, -5}};
    f.cut_program = {{5, 10, 0}, {-105, -210, -5}};
    f.max_feed = 1200.9;
    f.max_feed_below_rapid = 800.7;
    f.min_feed = 100.2;
    f.max_spindle_speed = 12000;
    f.tool_count = 3;
    f.tool_pots[0] = 3;
    f.tool_pots[1] = 12;
    f.tool_pots[2] = 105;
    f.line_count = 57;
    f.d_used[1] = f.d_used[12] = 1;
    f.t_used[3] = f.t_used[12] = f.t_used[105] = 1;
    for (int g : {0, 1, 2, 54, 56, 90}) g_usage_[g] = 1;
    for (int m : {3, 6, 30}) m_usage_[m] = 1;
    offsets_[0][0] = 1; offsets_[0][1] = 2; offsets_[0][2] = 3;
    offsets_[1][0] = 100; offsets_[1][1] = 200;
    offsets_[4][0] = -1.5; offsets_[4][3] = 90;
    offsets_[150][0] = 7; offsets_[150][1] = 8; offsets_[150][2] = 9;

    s_.figures = &g_check_run_figures;
    // Both splits of the path add up to the same total: 1234.5 + 200.4 and 1000.6 + 434.3 are
    // 1434.9, printed as 1435.
    s_.fast_length = 1234.5; s_.slow_length = 200.4; s_.rapid_length = 1000.6; s_.feed_length = 434.3;
    // The two time splits give 3630.7 and 3631.0, which both round to 3631.
    s_.fast_time = 30.5; s_.slow_time = 3600.2; s_.rapid_time = 10.4; s_.feed_time = 3620.6;
    s_.tool_times = tool_times_;
    s_.offsets = offsets_;
    // Equal to the number of rows in offsets_; the two must change together.
    s_.offset_count = 201;
    s_.g_code_usage = g_usage_;
    s_.m_code_usage = m_usage_;
    s_.max_magazine = 200;
    s_.machine_rapid[0] = 48000; s_.machine_rapid[1] = 48000; s_.machine_rapid[2] = 36000;
    s_.nc_path = "dir/PART1.NC";
    s_.tool_table_name = "tools.tol";
    s_.controller_name = "ctrl.def";
    s_.machine_name = "mach.def";
    s_.nc_file_size = 4321;
    s_.removed_volume = fake_volume;
  }
  // The message services and the language are process-wide, so they are put back for the tests
  // that follow.
  void TearDown() override {
    install_message_services(nullptr);
    g_ui_language = kUiLanguageJapanese;
  }
  static CheckRunFigures& figures() { return g_check_run_figures; }

  // One template line expanded into a string.
  std::string expand(const std::string& line) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    expand_verify_template_line(out, line, s_);
    // The stream's buffer and size are only final after the close, so the string is built
    // afterwards. The buffer then belongs to the caller and has to be freed.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
  }

  TempFolder temp_;
  fs::path folder_;
  VerifyReportSources s_;
  double tool_times_[3] = {65.4, 3723, 360000};
  double offsets_[201][5] = {};
  uint8_t g_usage_[200] = {};
  uint8_t m_usage_[200] = {};
};

TEST_F(VerifyReportTest, EveryKeywordOfATemplateGivesTheGoldenReport) {
  fs::path report = folder_ / "verify.txt";
  // The template and the golden file are given by relative paths, so the test depends on the
  // working directory it is started in.
  ASSERT_EQ(save_verify_report(report.string(), 0, "", "verify/full.def", s_), 1);
  EXPECT_EQ(read_file(report), read_file("verify/full.expected"));
  // Writing the report clears the usage marks of G54 to G59 as a side effect. SetUp marked 54 and
  // 56, so those two show the clearing; G90 shows that it stops at that range.
  for (int g = 54; g <= 59; ++g) EXPECT_EQ(g_usage_[g], 0) << g;
  EXPECT_EQ(g_usage_[90], 1);
}

TEST_F(VerifyReportTest, KeywordEdgeCases) {
  struct Case { const char* line; const char* expected; };
  const Case cases[] = {
      {"$TCODE\n", "03,12,105\n"},
      {"$EXOFSx\n", "(    1.000,    2.000,    3.000,    0.000,    0.000)x\n"},
      {"$LEN", "   1435\n"},           // a keyword at the end of a line without line end
      {"a$", "a\n"},                  // a lone "$" at the end
      {"$$MAXS|\n", "MAXS|\n"},       // "$$" dropped, then the text goes on
      {"$WK12$WK0\n",
       "(    0.000,    0.000,    0.000,    0.000,    0.000)"
       "(    1.000,    2.000,    3.000,    0.000,    0.000)\n"},
      {"$G5x\n", "\n"},               // no number: nothing, scan 5 past the "$"
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.line), c.expected) << c.line;
}

TEST_F(VerifyReportTest, FiguresAtTheirStartValuesAndOtherProductCodes) {
  // Discards the figures from SetUp, so the keywords meet a run that recorded nothing.
  ASSERT_EQ(reset_check_run_figures(0), 1);
  s_.max_magazine = 0;
  // With no feed recorded the minimum still shows its high start value and the maximum its low
  // one, while empty D and T lists print None.
  EXPECT_EQ(expand("$MINF|$MAXF|$DCODE|$TCODE\n"), "9999999|-9999999|None|None\n");
  s_.rapid_feedrate = 5000.0;
  EXPECT_EQ(expand("$RAPIDFEEDRATE\n"), "   5000\n");
  s_.product_code = 2;
  EXPECT_EQ(expand("$GCODEW\n"), "00,01,02,54,56,90W\n");
  EXPECT_EQ(g_usage_[54], 1);  // left alone under this product code
}

TEST_F(VerifyReportTest, DurationsInHoursMinutesAndSeconds) {
  struct Case { double seconds; const char* text; };
  // Seconds are rounded before they are split, so 59.5 carries into the minute. Hours take a third
  // digit from 360000 s (100 h) on, and negative or NaN input prints as zero.
  const Case cases[] = {{0, " 00:00:00"},         {59.4, " 00:00:59"}, {59.5, " 00:01:00"},
                        {359999, " 99:59:59"},    {360000, " 100:00:00"},
                        {-5, " 00:00:00"},        {NAN, " 00:00:00"}};
  for (const Case& c : cases) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    print_duration_hms(out, c.seconds);
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.text) << c.seconds;
    std::free(text);
  }
}

TEST(VerifyReportNameTest, NamingModes) {
  struct Case { const char* nc; int32_t mode; const char* folder; const char* suffix; const char* path; };
  // Mode 1 ignores the NC path and puts a fixed name in the given folder. Mode 2 ignores the
  // folder and writes beside the NC file, replacing only the last extension; a dot in a folder
  // name does not count, with either kind of slash.
  const Case cases[] = {
      {"dir/PART1.NC", 1, "", "txt", "verify.txt"},
      {"dir/PART1.NC", 1, "reports", "txt", "reports/verify.txt"},
      {"dir/PART1.NC", 2, "reports", "txt", "dir/PART1_verify.txt"},
      {"dir/a.b.NC", 2, "", "csv", "dir/a.b_verify.csv"},
      {"dir.x/PROG", 2, "", "txt", "dir.x/PROG_verify.txt"},
      {"dir.x\\PROG", 2, "", "txt", "dir.x\\PROG_verify.txt"},
      {"PROG", 2, "", "txt", "PROG_verify.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(verify_report_path(c.nc, c.mode, c.folder, c.suffix), c.path) << c.nc;
}

TEST_F(VerifyReportTest, CreateModesAndAMissingFolder) {
  fs::path report = folder_ / "verify.txt";
  // Old content is there first, so that create mode 0 is seen to replace it and mode 1 further
  // down to append.
  write_file(report, "old report\n");
  write_file(folder_ / "one.def", "T $TCODE\n");
  ASSERT_EQ(save_verify_report(report.string(), 0, "", (folder_ / "one.def").string(), s_), 1);
  EXPECT_EQ(read_file(report), "T 03,12,105\n");
  ASSERT_EQ(save_verify_report(report.string(), 1, "", (folder_ / "one.def").string(), s_), 1);
  EXPECT_EQ(read_file(report), "T 03,12,105\nT 03,12,105\n");

  fs::path in_new_folder = folder_ / "reports" / "verify.txt";
  // The folder passed as the third argument does not exist yet and is created by the save.
  ASSERT_EQ(save_verify_report(in_new_folder.string(), 0, (folder_ / "reports").string(),
                               (folder_ / "one.def").string(), s_), 1);
  EXPECT_EQ(read_file(in_new_folder), "T 03,12,105\n");
  // Has to stand before the failing save below, which fills the recorded message.
  EXPECT_TRUE(g_shown_text.empty());

  // No folder is passed here, so nothing creates the missing parents: the save returns -1 and
  // shows a message with the path as its caption.
  fs::path unreachable = folder_ / "missing" / "deeper" / "verify.txt";
  EXPECT_EQ(save_verify_report(unreachable.string(), 0, "", (folder_ / "one.def").string(), s_), -1);
  EXPECT_EQ(g_shown_caption, unreachable.string());
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(VerifyReportTest, FixedReportWithoutTemplateInBothLanguages) {
  fs::path report = folder_ / "verify.txt";
  // With the first two axes swapped, the machine maximum (110.5, 220.25, 30) is printed as X
  // 220.250, Y 110.500.
  s_.axis_triple[0] = 1;  // the program's X on the machine's Y
  s_.axis_triple[1] = 0;
  s_.japanese = 0;
  ASSERT_EQ(save_verify_report(report.string(), 0, "", (folder_ / "none.def").string(), s_), 1);
  EXPECT_EQ(read_file(report),
            "<<< \"dir/PART1.NC\" Cutting Information >>>\n"
            "※:\"verify_form.def\" is not found.\n"
            "Length of Rapid Path:   1001\n"
            "Length of Feed Path:    434\n"
            "Time:   3631\n"
            "Maximum X:  220.250 ,Y:  110.500 ,Z:   30.000\n"
            "Minimum X:  -20.125 ,Y:  -10.000 ,Z:   -5.000\n");
  s_.japanese = 1;
  // An empty template path leads to the fixed report just as a missing file does.
  ASSERT_EQ(save_verify_report(report.string(), 0, "", "", s_), 1);
  std::string text = read_file(report);
  // Without any line end, npos + 1 wraps to 0 and the empty substring fails the comparison.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "<<< \"dir/PART1.NC\" の加工情報出力 >>>\n");
  // The searched text spans a line end, so it also checks that the maximum follows directly after
  // the time.
  EXPECT_NE(text.find("全加工時間:   3631\n最大 X:  220.250 ,Y:"), std::string::npos);
}

}  // namespace
