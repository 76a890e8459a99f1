// Message boxes and questions with a display: a box of the user-interface
// thread, and one of another thread that waits until the user-interface
// thread answered it; a waiting box released before the user-interface thread
// shows it (a released question answers No). The test hooks answer in place
// of the modal box.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/qt/message_boxes.h"
#include "host/batch_run_state.h"
#include "host/messages.h"
#include "qt_test_application.h"

namespace {

struct AnsweredBox {
  std::string text;
  std::string caption;
  bool on_ui_thread;
  bool asker_returned;  // whether the asking thread had gone on already
};

std::vector<AnsweredBox> g_boxes;
std::atomic<bool> g_asker_returned{false};

void answer_box(const char* text, const char* caption) {
  g_boxes.push_back({text, caption, QThread::currentThread() == application()->thread(), g_asker_returned.load()});
}

// The answer the question hook gives.
std::atomic<int> g_hook_answer{kQuestionYes};

int answer_question(const char* text, const char* caption) {
  answer_box(text, caption);
  return g_hook_answer.load();
}

// Runs this thread's events (where the boxes are shown) until the asking
// thread went on, 10 s at most.
void serve_until_asker_returned() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!g_asker_returned && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Starts `presser` (kept by the caller, so that it ends with the test
// whatever happened) to hand the next modal box shown on this thread to
// `act`, once.
void act_on_next_modal_box(QTimer& presser, std::function<void(QMessageBox*)> act) {
  presser.setInterval(10);
  QObject::connect(&presser, &QTimer::timeout, [&presser, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    presser.stop();
    act(box);
  });
  presser.start();
}

class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    g_boxes.clear();
    g_asker_returned = false;
    set_message_box_answerer(answer_box);
    set_question_box_answerer(answer_question);
    install_message_boxes(nullptr);
  }
  void TearDown() override {
    release_message_boxes();
    install_message_services(nullptr);
    install_question_asker(nullptr);
    set_message_box_answerer(nullptr);
    set_question_box_answerer(nullptr);
    QCoreApplication::processEvents();
    g_boxes.clear();
  }
};

TEST_F(MessageBoxesTest, UiThreadMessageIsAnsweredAtOnce) {
  show_message("Cannot open the file: a.mtl", "ZELMORVEGA");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "Cannot open the file: a.mtl");
  EXPECT_EQ(g_boxes[0].caption, "ZELMORVEGA");
  EXPECT_TRUE(g_boxes[0].on_ui_thread);
}

TEST_F(MessageBoxesTest, WorkerMessageArrivesOnUiThreadAndWorkerWaitsForTheAnswer) {
  std::thread worker([] {
    show_message("/nc/a.nc", "The NC data does not exist.");
    g_asker_returned = true;
  });
  serve_until_asker_returned();
  worker.join();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, "/nc/a.nc");
  EXPECT_EQ(g_boxes[0].caption, "The NC data does not exist.");
  EXPECT_TRUE(g_boxes[0].on_ui_thread);
  EXPECT_FALSE(g_boxes[0].asker_returned);
}

// The real modal box: a timer on this thread reads it and presses its button.
TEST_F(MessageBoxesTest, WorkerMessageShowsAModalBoxWithCaptionAndText) {
  set_message_box_answerer(nullptr);
  std::string title, text;
  QTimer presser;
  act_on_next_modal_box(presser, [&](QMessageBox* box) {
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    box->button(QMessageBox::Ok)->click();
  });
  std::thread worker([] {
    show_message("Write protect", "/out/zelmor.log");
    g_asker_returned = true;
  });
  serve_until_asker_returned();
  release_message_boxes();
  worker.join();
  EXPECT_EQ(title, "/out/zelmor.log");
  EXPECT_EQ(text, "Write protect");
}

TEST_F(MessageBoxesTest, ReleasedMessageLetsTheWorkerGoWithoutABox) {
  std::atomic<bool> asking{false};
  std::thread worker([&] {
    asking = true;
    show_message("text", "caption");
    g_asker_returned = true;
  });
  while (!asking) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // This thread shows no box meanwhile; joining is safe once released.
  release_message_boxes();
  worker.join();
  EXPECT_TRUE(g_asker_returned);
  QCoreApplication::processEvents();
  EXPECT_TRUE(g_boxes.empty());
  show_message("after release", "caption");  // standard error, no box
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(MessageBoxesTest, UiThreadQuestionIsAnsweredAtOnceWithTheBoxsAnswer) {
  const int answers[] = {kQuestionYes, kQuestionNo, 5};
  for (int answer : answers) {
    g_hook_answer = answer;
    EXPECT_EQ(ask_question("/nc/a.nc", "Do you update the work?"), answer == kQuestionYes ? kQuestionYes : kQuestionNo);
  }
  ASSERT_EQ(g_boxes.size(), 3u);
  EXPECT_EQ(g_boxes[0].text, "/nc/a.nc");
  EXPECT_EQ(g_boxes[0].caption, "Do you update the work?");
  EXPECT_TRUE(g_boxes[0].on_ui_thread);
  g_hook_answer = kQuestionYes;
}

TEST_F(MessageBoxesTest, WorkerQuestionWaitsForTheUiThreadsAnswer) {
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    answer = ask_question("/nc/a.nc", "Is the one of the program side folder acceptable?");
    g_asker_returned = true;
  });
  serve_until_asker_returned();
  worker.join();
  EXPECT_EQ(answer.load(), kQuestionYes);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].caption, "Is the one of the program side folder acceptable?");
  EXPECT_TRUE(g_boxes[0].on_ui_thread);
  EXPECT_FALSE(g_boxes[0].asker_returned);
}

// The real modal question: a timer on this thread reads it, then presses Yes
// or closes it (which is No).
TEST_F(MessageBoxesTest, QuestionShowsYesAndNoWithYesTheDefaultAndClosingIsNo) {
  set_question_box_answerer(nullptr);
  struct Case {
    bool press_yes;
    int answer;
  };
  const Case cases[] = {{true, kQuestionYes}, {false, kQuestionNo}};
  for (const Case& c : cases) {
    std::string title, text;
    bool question_icon = false, yes_is_default = false, two_buttons = false;
    QTimer presser;
    act_on_next_modal_box(presser, [&](QMessageBox* box) {
      title = box->windowTitle().toStdString();
      text = box->text().toStdString();
      question_icon = box->icon() == QMessageBox::Question;
      yes_is_default = box->defaultButton() == box->button(QMessageBox::Yes);
      two_buttons = box->buttons().size() == 2 && box->button(QMessageBox::No) != nullptr;
      if (c.press_yes) {
        box->button(QMessageBox::Yes)->click();
      } else {
        box->close();
      }
    });
    EXPECT_EQ(ask_question("/nc/a.nc", "Do you update the work?"), c.answer) << c.press_yes;
    EXPECT_EQ(title, "Do you update the work?");
    EXPECT_EQ(text, "/nc/a.nc");
    EXPECT_TRUE(question_icon);
    EXPECT_TRUE(yes_is_default);
    EXPECT_TRUE(two_buttons);
  }
}

TEST_F(MessageBoxesTest, ReleasedQuestionAnswersNoWithoutABox) {
  std::atomic<bool> asking{false};
  std::atomic<int> answer{-1};
  testing::internal::CaptureStderr();
  std::thread worker([&] {
    asking = true;
    answer = ask_question("/nc/a.nc", "Do you update the work?");
    g_asker_returned = true;
  });
  while (!asking) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  release_message_boxes();
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(answer.load(), kQuestionNo);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(ask_question("/nc/b.nc", "Do you update the work?"), kQuestionNo);  // no box after release
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Do you update the work?: /nc/a.nc (いいえ)\nDo you update the work?: /nc/b.nc (いいえ)\n");
}

// An unattended macro runs with nobody to close a box: the message becomes a
// line on standard error and the call returns (a box would wait for ever).
TEST_F(MessageBoxesTest, AnUnattendedMacroGetsNoModalBox) {
  set_message_box_answerer(nullptr);
  g_batch_run_state.unattended = 1;
  show_message("Save error", "view.png");
  g_batch_run_state.unattended = 0;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
