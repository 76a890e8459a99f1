// Message boxes on Qt (see message_boxes.h). A request of another thread is
// a shared record: the user-interface thread shows the box and marks it
// answered; release_message_boxes marks the waiting ones answered without a
// box, so that the user-interface thread never waits for a thread that waits
// for it.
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
#include "host/messages.h"

namespace {

struct BoxRequest {
  std::string text;
  std::string caption;
  bool answered = false;
  bool shown = false;  // false when released without a box
};

std::mutex g_requests_mutex;
std::condition_variable g_answered;
std::vector<std::shared_ptr<BoxRequest>> g_waiting;
bool g_accepting = false;  // guarded by g_requests_mutex
QPointer<QWidget> g_owner;
std::atomic<void (*)(const char*, const char*)> g_answerer{nullptr};

// On the user-interface thread: the box, or the test hook in its place.
void show_box_here(const std::string& text, const std::string& caption) {
  if (auto answer = g_answerer.load()) {
    answer(text.c_str(), caption.c_str());
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, g_owner.data());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void answer_request(const std::shared_ptr<BoxRequest>& request) {
  {
    std::lock_guard<std::mutex> lock(g_requests_mutex);
    if (request->answered) return;  // released meanwhile
  }
  show_box_here(request->text, request->caption);
  std::lock_guard<std::mutex> lock(g_requests_mutex);
  if (!request->answered) {
    request->answered = true;
    request->shown = true;
  }
  g_answered.notify_all();
}

// Another thread: queue the request to the user-interface thread and wait for
// its answer or its release.
void hand_to_ui_thread(const char* text, const char* caption) {
  auto request = std::make_shared<BoxRequest>();
  request->text = text;
  request->caption = caption;
  std::unique_lock<std::mutex> lock(g_requests_mutex);
  QCoreApplication* app = QCoreApplication::instance();
  if (!g_accepting || app == nullptr) {
    lock.unlock();
    write_message_line_to_stderr(request->text.c_str(), request->caption.c_str());
    return;
  }
  g_waiting.push_back(request);
  QMetaObject::invokeMethod(app, [request] { answer_request(request); }, Qt::QueuedConnection);
  g_answered.wait(lock, [&] { return request->answered; });
  std::erase(g_waiting, request);
  bool shown = request->shown;
  lock.unlock();
  if (!shown) write_message_line_to_stderr(request->text.c_str(), request->caption.c_str());
}

void show_message_box(const char* text, const char* caption) {
  QCoreApplication* app = QCoreApplication::instance();
  bool accepting;
  {
    std::lock_guard<std::mutex> lock(g_requests_mutex);
    accepting = g_accepting && app != nullptr;
  }
  if (!accepting) {
    write_message_line_to_stderr(text, caption);
  } else if (QThread::currentThread() == app->thread()) {
    show_box_here(text, caption);
  } else {
    hand_to_ui_thread(text, caption);
  }
}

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
}

void release_message_boxes() {
  std::lock_guard<std::mutex> lock(g_requests_mutex);
  g_accepting = false;
  for (const std::shared_ptr<BoxRequest>& request : g_waiting) request->answered = true;
  g_answered.notify_all();
}

void set_message_box_answerer(void (*answer)(const char* text, const char* caption)) { g_answerer.store(answer); }
