// Message boxes and questions on Qt (see message_boxes.h). A request of
// another thread is a shared record: the user-interface thread shows the box,
// stores its answer and marks it answered; release_message_boxes marks the
// waiting ones answered without a box, so that the user-interface thread
// never waits for a thread that waits for it.
#include "app/qt/message_boxes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "app/shell_view.h"
#include "app/unattended_questions.h"
#include "host/batch_run_state.h"
#include "host/messages.h"

namespace {

enum BoxKind { kMessageBox, kQuestionBox };

struct BoxRequest {
  BoxKind kind = kMessageBox;
  std::string text;
  std::string caption;
  int answer = kQuestionNo;
  bool answered = false;
  bool shown = false;  // false when released without a box
};

std::mutex g_requests_mutex;
std::condition_variable g_answered;
std::vector<std::shared_ptr<BoxRequest>> g_waiting;
bool g_accepting = false;  // guarded by g_requests_mutex
QPointer<QWidget> g_owner;
std::atomic<void (*)(const char*, const char*)> g_answerer{nullptr};
std::atomic<int (*)(const char*, const char*)> g_question_answerer{nullptr};

void show_message_here(const std::string& text, const std::string& caption) {
  if (auto answer = g_answerer.load()) {
    answer(text.c_str(), caption.c_str());
    return;
  }
  // An unattended macro must not wait for a box that nobody closes.
  if (g_batch_run_state.unattended.load()) {
    write_message_line_to_stderr(text.c_str(), caption.c_str());
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, g_owner.data());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

int ask_here(const std::string& text, const std::string& caption) {
  if (auto answer = g_question_answerer.load())
    return answer(text.c_str(), caption.c_str()) == kQuestionYes ? kQuestionYes : kQuestionNo;
  // Nobody answers during an unattended macro: the safe answer, said so.
  if (g_batch_run_state.unattended.load()) return answer_question_unattended(text.c_str(), caption.c_str());
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, g_owner.data());
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return box.exec() == QMessageBox::Yes ? kQuestionYes : kQuestionNo;
}

// On the user-interface thread: the box, or the test hook in its place.
// Returns the answer (kQuestionNo for a message).
int show_box_here(BoxKind kind, const std::string& text, const std::string& caption) {
  if (kind == kQuestionBox) return ask_here(text, caption);
  show_message_here(text, caption);
  return kQuestionNo;
}

// What a box that no one shows answers.
int answer_without_box(BoxKind kind, const char* text, const char* caption) {
  if (kind == kQuestionBox) return answer_question_unattended(text, caption);
  write_message_line_to_stderr(text, caption);
  return kQuestionNo;
}

void answer_request(const std::shared_ptr<BoxRequest>& request) {
  {
    std::lock_guard<std::mutex> lock(g_requests_mutex);
    if (request->answered) return;  // released meanwhile
  }
  const int answer = show_box_here(request->kind, request->text, request->caption);
  std::lock_guard<std::mutex> lock(g_requests_mutex);
  if (!request->answered) {
    request->answered = true;
    request->shown = true;
    request->answer = answer;
  }
  g_answered.notify_all();
}

// Another thread: queue the request to the user-interface thread and wait for
// its answer or its release. Returns the answer.
int hand_to_ui_thread(BoxKind kind, const char* text, const char* caption) {
  auto request = std::make_shared<BoxRequest>();
  request->kind = kind;
  request->text = text;
  request->caption = caption;
  std::unique_lock<std::mutex> lock(g_requests_mutex);
  QCoreApplication* app = QCoreApplication::instance();
  if (!g_accepting || app == nullptr) {
    lock.unlock();
    return answer_without_box(kind, request->text.c_str(), request->caption.c_str());
  }
  g_waiting.push_back(request);
  QMetaObject::invokeMethod(app, [request] { answer_request(request); }, Qt::QueuedConnection);
  g_answered.wait(lock, [&] { return request->answered; });
  std::erase(g_waiting, request);
  const bool shown = request->shown;
  const int answer = request->answer;
  lock.unlock();
  if (!shown) return answer_without_box(kind, request->text.c_str(), request->caption.c_str());
  return answer;
}

int show_box(BoxKind kind, const char* text, const char* caption) {
  QCoreApplication* app = QCoreApplication::instance();
  bool accepting;
  {
    std::lock_guard<std::mutex> lock(g_requests_mutex);
    accepting = g_accepting && app != nullptr;
  }
  if (!accepting) return answer_without_box(kind, text, caption);
  if (QThread::currentThread() == app->thread()) return show_box_here(kind, text, caption);
  return hand_to_ui_thread(kind, text, caption);
}

void show_message_box(const char* text, const char* caption) { show_box(kMessageBox, text, caption); }

int ask_question_box(const char* text, const char* caption) { return show_box(kQuestionBox, text, caption); }

void show_status_text(const char* text) { set_status_part(0, text != nullptr ? text : ""); }

const MessageServices kBoxServices = {show_status_text, show_message_box};

}  // namespace

void install_message_boxes(QWidget* owner) {
  g_owner = owner;
  {
    std::lock_guard<std::mutex> lock(g_requests_mutex);
    g_accepting = true;
  }
  install_message_services(&kBoxServices);
  install_question_asker(ask_question_box);
}

void release_message_boxes() {
  std::lock_guard<std::mutex> lock(g_requests_mutex);
  g_accepting = false;
  for (const std::shared_ptr<BoxRequest>& request : g_waiting) request->answered = true;
  g_answered.notify_all();
}

void set_message_box_answerer(void (*answer)(const char* text, const char* caption)) { g_answerer.store(answer); }

void set_question_box_answerer(int (*answer)(const char* text, const char* caption)) {
  g_question_answerer.store(answer);
}
