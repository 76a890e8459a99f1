// Tests of the run log, the output file opener and the unattended questions
// that the run log records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/batch_log.h"
#include "app/unattended_questions.h"
#include "app_test_support.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/ui_language.h"

namespace {

// Checks the run log, the output file opener and the unattended question answer through what they
// leave behind: zelmor.log in the temporary folder, a recorded message or captured standard error.
// A log test opens the log, writes through one or more of the log functions, and closes it before
// reading the file back. The log stream, the message services, the question asker and the
// interface language are global, so the fixture puts them back after each test. It does so before
// the base class leaves the temporary folder, and also when an ASSERT has ended a test early.
class BatchLogTest : public ShellRecordsTest {
 protected:
  void TearDown() override {
    close_batch_log();
    install_message_services(nullptr);
    install_question_asker(nullptr);
    g_ui_language.store(kUiLanguageJapanese);
    ShellRecordsTest::TearDown();
  }
};

// The time of a record head "YYYY/MM/DD hh:mm:ss" read as local time.
std::time_t record_time(const std::string& record) {
  std::tm local{};
  if (std::sscanf(record.c_str(), "%4d/%2d/%2d %2d:%2d:%2d", &local.tm_year, &local.tm_mon, &local.tm_mday,
                  &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
    return -1;
  // std::tm counts years from 1900 and months from 0, so 2024/03/05 becomes 124 and 2.
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  // A negative value lets mktime work out whether daylight saving applies; 0 would put summer
  // records an hour off.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST_F(BatchLogTest, RecordsAppendWithTheirTimeAndPath) {
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(open_batch_log(), 1);
    // The two clock readings enclose only the call that writes the time stamp, so the stamp must
    // lie between them, both ends included.
    const std::time_t before = std::time(nullptr);
    write_batch_log_line("/data/a.nc");
    const std::time_t after = std::time(nullptr);
    write_run_log("(12) - Tool interference");  // an alarm of the run
    write_batch_log_text("\n");
    close_batch_log();
    const std::string log = TempFolder::read(folder_ / "zelmor.log");
    // The second run's record starts after the first line end. If opening truncated the file,
    // there would be no such second record.
    const std::string record = log.substr(run == 0 ? 0 : log.find('\n') + 1);
    const std::time_t stamp = record_time(record);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // The stamp takes 19 characters. The alarm follows the path directly, so the log functions add
    // neither a blank nor a line end of their own.
    EXPECT_EQ(record.substr(19), "\xEF\xBC\x9A/data/a.nc(12) - Tool interference\n");
  }
  const std::string log = TempFolder::read(folder_ / "zelmor.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  EXPECT_FALSE(batch_log_is_open());
}

TEST_F(BatchLogTest, NamesCannotForgeARecordAndAreWrittenAsUtf8) {
  ASSERT_EQ(open_batch_log(), 1);
  // Line feed, carriage return and byte 1 each become one question mark. The test writes no line
  // end itself, so any found in the log would come from a name.
  write_batch_log_line("a\nb\r\x01.nc");
  write_batch_log_text(" | ");
  write_batch_log_line("\x83\x65.nc");  // code page 932
  close_batch_log();
  const std::string log = TempFolder::read(folder_ / "zelmor.log");
  EXPECT_EQ(log.find('\n'), std::string::npos);
  EXPECT_NE(log.find("a?b??.nc"), std::string::npos);
  EXPECT_NE(log.find("テ.nc"), std::string::npos);
}

TEST_F(BatchLogTest, AMissingLogFolderIsCreatedOneLevelDeep) {
  g_output_file_settings.log_folder = folder_ / "logs";
  ASSERT_EQ(open_batch_log(), 1);
  write_batch_log_line("x.nc");
  close_batch_log();
  EXPECT_FALSE(TempFolder::read(folder_ / "logs/zelmor.log").empty());

  g_output_file_settings.log_folder = folder_ / "deep/er";
  // "deep/er" would need two new folders. The open fails and must not leave the first of them
  // behind.
  EXPECT_EQ(open_batch_log(), 0);
  write_batch_log_line("lost.nc");  // skipped without a stream
  EXPECT_FALSE(std::filesystem::exists(folder_ / "deep"));
}

// The message callback captures nothing, so it reports through these two variables.
std::string g_shown_caption;
int g_shown_count = 0;

TEST_F(BatchLogTest, AnOutputFileThatCannotBeWrittenIsReportedOnce) {
  // Static, so that its address stays valid until TearDown installs null after the test body has
  // ended.
  static const MessageServices services = {nullptr, [](const char* text, const char* caption) {
                                             ++g_shown_count;
                                             g_shown_caption = std::string(caption) + "|" + text;
                                           }};
  g_shown_count = 0;
  install_message_services(&services);
  // A path below a plain file cannot be opened by any user, whereas permission bits would not stop
  // root.
  folder_.write("plain", "a file, not a folder");
  const std::string path = folder_ / "plain/report.txt";
  EXPECT_EQ(open_output_file(0, path, folder_ / "plain", 1), nullptr);
  EXPECT_EQ(g_shown_count, 1);
  EXPECT_EQ(g_shown_caption, path + "|書き込み保護されています");
  g_ui_language.store(kUiLanguageEnglish);
  EXPECT_EQ(open_output_file(1, path, "", 1), nullptr);
  EXPECT_EQ(g_shown_caption, path + "|Write protect");
  // The last argument 0 keeps the failure silent, so the count stays at the 2 of the reported
  // calls.
  EXPECT_EQ(open_output_file(1, path, "", 0), nullptr);
  EXPECT_EQ(g_shown_count, 2);

  // The folder "out" does not exist yet; the opener makes it, and the caller closes the returned
  // file.
  std::FILE* file = open_output_file(0, folder_ / "out/r.txt", folder_ / "out", 1);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
}

// Without a display a question is answered No; the answer is said on
// standard error always and in the run log only while it is open.
TEST_F(BatchLogTest, UnattendedQuestionIsAnsweredNoAndRecordedWhileTheLogIsOpen) {
  install_unattended_questions();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ask_question("/nc/a.nc", "Do you update the work?"), kQuestionNo);  // log closed
  ASSERT_EQ(open_batch_log(), 1);
  g_ui_language.store(kUiLanguageEnglish);
  EXPECT_EQ(ask_question("/nc/b.nc", "Is the one of the program side folder acceptable?"), kQuestionNo);
  close_batch_log();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Do you update the work?: /nc/a.nc (いいえ)\n"
            "Is the one of the program side folder acceptable?: /nc/b.nc (No)\n");
  const std::string log = TempFolder::read(folder_ / "zelmor.log");
  // substr(19) throws on a shorter string, so the size is asserted first. The exact comparison
  // also shows that the question asked before the log was opened is absent.
  ASSERT_GE(log.size(), 19u);
  EXPECT_EQ(log.substr(19), "\xEF\xBC\x9A/nc/b.nc - Is the one of the program side folder acceptable? (No)\n");
}

}  // namespace
