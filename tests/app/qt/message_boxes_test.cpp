// Message boxes with a display: a message of the user-interface thread, and
// one of another thread that waits until the user-interface thread answered
// it; a waiting message released before the user-interface thread shows it.
// The test hook answers in place of the modal box.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "app/qt/message_boxes.h"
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

// Runs this thread's events (where the boxes are shown) until the asking
// thread went on, 10 s at most.
void serve_until_asker_returned() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!g_asker_returned && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    g_boxes.clear();
    g_asker_returned = false;
    set_message_box_answerer(answer_box);
    install_message_boxes(nullptr);
  }
  void TearDown() override {
    release_message_boxes();
    install_message_services(nullptr);
    set_message_box_answerer(nullptr);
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
  QTimer presser;  // ends with the test, whatever happened
  presser.setInterval(10);
  QObject::connect(&presser, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    presser.stop();
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    box->button(QMessageBox::Ok)->click();
  });
  presser.start();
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

}  // namespace
