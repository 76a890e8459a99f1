// The main window's drop and watcher events (see main_window_events.h).
#include "app/qt/main_window_events.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>

#include <string>
#include <vector>

#include "app/definition_file_watcher.h"
#include "app/file_drop.h"

namespace {

// An event filter on the main window turns drops of URI lists into file names and passes them,
// with the state of the Ctrl key, to the drop handler; it also turns activation, move and paint
// events into definition-file checks. Both kinds of work run from zero-delay timers. Drag and drop
// events end in the filter, while other events go on to the window.
constexpr const char* kUriListType = "text/uri-list";

class MainWindowEvents : public QObject {
 public:
  explicit MainWindowEvents(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() != nullptr && drag->mimeData()->hasFormat(kUriListType)) drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop:
        take_drop(static_cast<QDropEvent*>(event));
        return true;
      case QEvent::WindowActivate:
      case QEvent::Move:
        queue_watcher(kWatchOnActivation);
        break;
      case QEvent::Paint:
        queue_watcher(kWatchOnPaint);
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void take_drop(QDropEvent* drop) {
    const QMimeData* data = drop->mimeData();
    if (data == nullptr || !data->hasFormat(kUriListType)) return;
    const QByteArray list = data->data(kUriListType);
    std::vector<std::string> names = dropped_file_names(std::string(list.constData(), static_cast<size_t>(list.size())));
    const Qt::KeyboardModifiers keys = drop->modifiers() | QGuiApplication::queryKeyboardModifiers();
    const int32_t control_down = (keys & Qt::ControlModifier) ? 1 : 0;
    drop->acceptProposedAction();
    if (names.empty()) return;
    // The names are captured by copy because the drop event and its data are gone when the timer
    // fires. With `this` as context, Qt discards the call if the filter dies first.
    QTimer::singleShot(0, this, [names, control_down] { handle_dropped_files(names, control_down); });
  }

  // One watcher call waits at a time; the events of its own message boxes
  // find the watcher busy.
  void queue_watcher(int32_t event) {
    // The first event decides what is reported: a paint followed by an activation runs as
    // kWatchOnPaint.
    if (watcher_queued_) return;
    watcher_queued_ = true;
    QTimer::singleShot(0, this, [this, event] {
      // Cleared before the call, so events raised while the watcher runs can queue another one.
      watcher_queued_ = false;
      watch_definition_files_on(event);
    });
  }

  bool watcher_queued_ = false;
};

}  // namespace

void install_main_window_events(QMainWindow* window) {
  window->setAcceptDrops(true);
  window->installEventFilter(new MainWindowEvents(window));
}
