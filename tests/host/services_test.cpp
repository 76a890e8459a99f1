// Tests of the progress, message and question services: the counters, the
// defaults and the forwarding to installed fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/messages.h"
#include "host/progress.h"
#include "host/ui_language.h"

namespace {

// Every call a fake receives, as one line of text.
std::vector<std::string> g_calls;

void record(const std::string& line) { g_calls.push_back(line); }

// Building a std::string from a null pointer is undefined, so arguments that may be null pass
// through here before they are joined.
std::string text_or_null(const char* text) { return text ? text : "(null)"; }

// The entries follow the member order of ProgressServices, and lambdas without captures convert to
// plain function pointers. The captions are joined without a null check, so tests that install
// this record must pass real captions to begin_progress.
const ProgressServices kFakeProgress = {
    [](int32_t kind, int64_t total, const char* file_name, double factor, const char* caption_ja,
       const char* caption_en) {
      // The counters are already up to date when the display hears of a call.
      record("begin " + std::to_string(kind) + " " + std::to_string(total) + " " +
             text_or_null(file_name) + " " + std::to_string(factor) + " " + caption_ja + " " +
             caption_en + " counter " + std::to_string(g_progress_counters.counter.load()));
    },
    [](int64_t n) {
      record("add " + std::to_string(n) + " counter " +
             std::to_string(g_progress_counters.counter.load()));
    },
    [](int32_t force) { record("update " + std::to_string(force)); },
    [] { record("end"); },
    [](const char* path) { record("begin sub " + text_or_null(path)); },
    [](int64_t n) { record("add sub " + std::to_string(n)); },
    [] { record("update sub"); },
    [] { record("end sub"); },
    [] { record("pump"); },
};

// Neither entry checks for null. The test that passes a null status text therefore relies on
// set_status_text handing on an empty string.
const MessageServices kFakeMessages = {
    [](const char* text) { record(std::string("status ") + text); },
    [](const char* text, const char* caption) {
      // The caption is written first although it arrives second, so expected lines read "message
      // caption | text".
      record(std::string("message ") + caption + " | " + text);
    },
};

// The progress counters are not reset between tests, so each test that checks them calls
// begin_progress first.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Installing null brings back the default behaviour. The language is restored because one test
  // switches it to English, which changes the printed answer.
  void TearDown() override {
    install_progress_services(nullptr);
    install_message_services(nullptr);
    install_question_asker(nullptr);
    g_ui_language.store(kUiLanguageJapanese);
  }
};

// Shared by the tests with and without a display, so both expect the same numbers: 40 + 1 = 41 of
// 300, and 7 in the sub counter. The begin must come first because it restarts the counter; the
// end leaves the counters readable.
void run_every_progress_call() {
  begin_progress(1, 300, "prog.nc", 2.5, "切削", "Cut");
  add_progress(40);
  step_progress();
  update_progress_display(0);
  update_progress_display(1);
  begin_sub_progress("sub/O1000.nc");
  add_sub_progress(7);
  update_sub_progress_display();
  end_sub_progress();
  pump_messages();
  end_progress();
}

TEST_F(ServicesTest, InstalledProgressDisplayReceivesEveryCallInOrder) {
  install_progress_services(&kFakeProgress);
  run_every_progress_call();
  // The record has no entry of its own for step_progress, which arrives as "add 1". Comparing the
  // whole list makes a missing, extra or reordered call fail.
  const std::vector<std::string> expected = {
      "begin 1 300 prog.nc 2.500000 切削 Cut counter 0",
      "add 40 counter 40",
      "add 1 counter 41",
      "update 0",
      "update 1",
      "begin sub sub/O1000.nc",
      "add sub 7",
      "update sub",
      "end sub",
      "pump",
      "end",
  };
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(g_progress_counters.counter.load(), 41);
  EXPECT_EQ(g_progress_counters.total.load(), 300);
  EXPECT_EQ(g_progress_counters.sub_counter.load(), 7);
}

TEST_F(ServicesTest, DefaultsKeepTheCountersAndCallNothingAfterUninstalling) {
  // Installing the fake first shows that null really detaches it; a fake that was never installed
  // would also stay silent.
  install_progress_services(&kFakeProgress);
  install_progress_services(nullptr);
  run_every_progress_call();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(g_progress_counters.kind.load(), 1);
  EXPECT_EQ(g_progress_counters.counter.load(), 41);
  EXPECT_EQ(g_progress_counters.total.load(), 300);
  EXPECT_EQ(g_progress_counters.factor.load(), 2.5);
  EXPECT_EQ(g_progress_counters.sub_counter.load(), 7);
}

TEST_F(ServicesTest, BeginProgressRestartsTheCounterAndKeepsTheTotalAboveZero) {
  struct Case {
    int64_t total;
    int64_t stored;
  };
  // Totals below 1 are stored as 1, and 2^40 checks that a total is not cut to 32 bits.
  const Case cases[] = {{5, 5}, {1, 1}, {0, 1}, {-3, 1}, {int64_t(1) << 40, int64_t(1) << 40}};
  for (const Case& c : cases) {
    // Puts 9 on the counter, so the 0 expected after the begin must come from the restart.
    add_progress(9);
    begin_progress(1, c.total, nullptr, 0.0, "", "");
    EXPECT_EQ(g_progress_counters.counter.load(), 0) << c.total;
    EXPECT_EQ(g_progress_counters.total.load(), c.stored) << c.total;
  }
  // The value is 25769803776, whose low 32 bits are all zero, so a counter cut to 32 bits would
  // show 0.
  add_progress(int64_t(3) << 33);  // counts beyond 32 bits
  EXPECT_EQ(g_progress_counters.counter.load(), int64_t(3) << 33);
}

TEST_F(ServicesTest, PartlyFilledRecordLeavesTheOtherCallsAtTheirDefaults) {
  // The empty braces set every entry to null, and a null entry falls back to the default for that
  // call alone.
  ProgressServices pump_only{};
  pump_only.pump_messages = [] { record("pump"); };
  install_progress_services(&pump_only);
  MessageServices status_only{};
  status_only.set_status_text = [](const char* text) { record(std::string("status ") + text); };
  install_message_services(&status_only);

  begin_progress(1, 10, nullptr, 0.0, nullptr, nullptr);
  add_progress(2);
  pump_messages();
  set_status_text("Backup(C-Key=UNDO)");
  testing::internal::CaptureStderr();
  // This entry is null although the status entry is filled, so the text goes to standard error as
  // caption, colon, text.
  show_message("Write protect", "out/report.txt");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "out/report.txt: Write protect\n");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pump", "status Backup(C-Key=UNDO)"}));
  EXPECT_EQ(g_progress_counters.counter.load(), 2);
}

TEST_F(ServicesTest, InstalledMessageServicesReceiveTheTextsAsGiven) {
  install_message_services(&kFakeMessages);
  set_status_text("バックアップ中(C-Key=UNDO)");
  set_status_text(nullptr);
  testing::internal::CaptureStderr();
  show_message("Memory over!", "ZELMOR");
  // The empty capture shows that an installed message entry replaces the output on standard error
  // and does not add to it.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"status バックアップ中(C-Key=UNDO)", "status ",
                                               "message ZELMOR | Memory over!"}));
}

TEST_F(ServicesTest, DefaultMessagesGoToStandardErrorAndStatusTextIsDropped) {
  install_message_services(&kFakeMessages);
  install_message_services(nullptr);
  set_status_text("Read End");
  testing::internal::CaptureStderr();
  show_message("The CTL-file is not found.", "ｴﾗｰ");
  // Null text and null caption both print as empty, which leaves only the colon, the space and the
  // line end.
  show_message(nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ｴﾗｰ: The CTL-file is not found.\n: \n");
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(ServicesTest, UnansweredQuestionTakesNoAndSaysSoOnStandardError) {
  testing::internal::CaptureStderr();
  // The question is passed as the caption and the file name as the text, and the output puts the
  // caption first. The answer in brackets follows the interface language: いいえ here, No after the
  // switch below.
  EXPECT_EQ(ask_question("/nc/a.nc", "Do you update the work?"), kQuestionNo);
  g_ui_language.store(kUiLanguageEnglish);
  EXPECT_EQ(ask_question(nullptr, nullptr), kQuestionNo);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Do you update the work?: /nc/a.nc (いいえ)\n:  (No)\n");
}

TEST_F(ServicesTest, InstalledAskerDecidesAndOnlyItsYesIsYes) {
  struct Case {
    int asker_answer;
    int answer;
  };
  // Static, because a lambda that captures a local could not convert to a function pointer; a
  // static local needs no capture.
  static int s_asker_answer = 0;
  install_question_asker([](const char* text, const char* caption) {
    record(std::string("question ") + caption + " | " + text);
    return s_asker_answer;
  });
  // The answers 2 and -1 show that non-zero is not enough: whatever differs from kQuestionYes is
  // turned into kQuestionNo.
  const Case cases[] = {{kQuestionYes, kQuestionYes}, {kQuestionNo, kQuestionNo}, {2, kQuestionNo}, {-1, kQuestionNo}};
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    s_asker_answer = c.asker_answer;
    EXPECT_EQ(ask_question("/nc/a.nc", "Is the one of the program side folder acceptable?"), c.answer)
        << c.asker_answer;
  }
  // Null texts reach the asker as empty strings, hence the two spaces in the last expected line.
  ask_question(nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Four cases and the null call make 5; an assertion, because the checks below index the list up
  // to 4.
  ASSERT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(g_calls[0], "question Is the one of the program side folder acceptable? | /nc/a.nc");
  EXPECT_EQ(g_calls[4], "question  | ");
}

}  // namespace
