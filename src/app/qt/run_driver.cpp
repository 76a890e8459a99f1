// The monitor timer, the job thread and the job services on Qt (see
// run_driver.h).
#include "app/qt/run_driver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "app/command_table.h"
#include "app/job_services.h"
#include "app/macro_thread.h"
#include "app/main_window_keys.h"
#include "app/run_control.h"
#include "app/startup_job.h"
#include "app/view_key_seam.h"
#include "host/key_codes.h"
#include "host/run_idle_wait.h"
#include "host/startup_request.h"
#include "simulation/run_monitor.h"

namespace {

// Drives the run and blink timers and lets a start-up job operate the program from its own thread.
// Calls that need the user-interface thread go through run_blocking, which queues a task, posts a
// drain of the queue and waits for the task's done flag. Closing uses the same queue:
// finish_startup_job sets the cancel flag, drains the queue itself until the job and macro threads
// have ended, and then joins them.
QMainWindow* g_window = nullptr;
QTimer* g_monitor_timer = nullptr;
std::thread g_job_thread;
std::atomic<int32_t> g_job_started{0};
std::atomic<int32_t> g_job_done{0};
std::atomic<int32_t> g_job_cancelled{0};

bool on_ui_thread() { return QThread::currentThread() == qApp->thread(); }

// Work handed to the user-interface thread by the job (or another) thread,
// which waits for it. Not a blocking queued call: while the window closes,
// the user-interface thread waits for the job inside its close event, where
// Qt does not deliver the posted call, so the two would wait for each other;
// that wait runs the handed work itself (run_pending_ui_tasks).
struct UiTask {
  std::function<void()> work;
  // Guarded by g_ui_task_mutex, like the queue itself.
  bool done = false;
};

std::mutex g_ui_task_mutex;
std::condition_variable g_ui_task_done;
// Holds pointers to tasks on the stacks of the waiting threads; a task is popped before it runs,
// so it runs once.
std::deque<UiTask*> g_ui_tasks;

// User-interface thread: runs every task handed over so far.
void run_pending_ui_tasks() {
  for (;;) {
    UiTask* task = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_ui_task_mutex);
      if (g_ui_tasks.empty()) return;
      task = g_ui_tasks.front();
      g_ui_tasks.pop_front();
    }
    // Runs without the mutex, so other threads can queue tasks during long work, and the work
    // itself may drain the queue again.
    task->work();
    {
      std::lock_guard<std::mutex> lock(g_ui_task_mutex);
      task->done = true;
    }
    // Once `done` is set, the waiting thread may return and destroy the task, so nothing here
    // touches `task` any more.
    g_ui_task_done.notify_all();
  }
}

// Runs `f` on the user-interface thread and waits for it.
template <typename F>
void run_blocking(F f) {
  // Called directly here, because the user-interface thread would otherwise wait for a queue that
  // only it empties.
  if (on_ui_thread()) {
    f();
    return;
  }
  // The task can live on this stack because the function does not return before `done` is set.
  UiTask task{std::function<void()>(f)};
  {
    std::lock_guard<std::mutex> lock(g_ui_task_mutex);
    g_ui_tasks.push_back(&task);
  }
  // The posted call may find the queue already emptied by an earlier drain or by
  // finish_startup_job; it then returns at once.
  QMetaObject::invokeMethod(qApp, [] { run_pending_ui_tasks(); }, Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(g_ui_task_mutex);
  g_ui_task_done.wait(lock, [&task] { return task.done; });
}

void monitor_tick() {
  if (run_control_tick() != kRunMonitorRunning) {
    g_monitor_timer->stop();
    return;
  }
  const int period = run_monitor_period_ms();
  // Restarted only when the period changes, for example when the run switches display mode.
  if (g_monitor_timer->interval() != period) g_monitor_timer->start(period);
}

void start_monitor_timer(int32_t period_ms) {
  run_blocking([period_ms] {
    // Tested on the user-interface thread, since the timer may have been deleted by
    // install_run_driver(nullptr) before this work runs.
    if (g_monitor_timer != nullptr) g_monitor_timer->start(period_ms);
  });
}

QTimer* g_blink_timer = nullptr;

void start_blink_timer(int32_t period_ms) {
  run_blocking([period_ms] {
    if (g_blink_timer != nullptr) g_blink_timer->start(period_ms);
  });
}

void stop_blink_timer() {
  run_blocking([] {
    if (g_blink_timer != nullptr) g_blink_timer->stop();
  });
}

const RunTimerServices kTimer = {start_monitor_timer, start_blink_timer, stop_blink_timer};

int send_command(int32_t id, int64_t parameter) {
  // Checked before the hand-over, so a command already queued when the cancel comes is still
  // carried out.
  if (g_job_cancelled.load()) return kCommandRefused;
  int result = kCommandRefused;
  run_blocking([&] { result = dispatch_command(id, parameter); });
  return result;
}

void press_main_window_key(int32_t key) {
  if (!g_job_cancelled.load()) run_blocking([key] { handle_main_window_key_down(key, 0); });
}

void press_view_key(int32_t key) {
  if (!g_job_cancelled.load()) run_blocking([key] { send_key_to_view(key); });
}

void window_command(int32_t command) {
  run_blocking([command] {
    if (g_window == nullptr) return;
    if (command == kWindowMinimise) g_window->showMinimized();
    else if (command == kWindowMaximise) g_window->showMaximized();
    else if (command == kWindowRestore) g_window->showNormal();
  });
}

void end_program() {
  // Posted without waiting: closing waits for the job thread, which may be the very thread that
  // calls this.
  QMetaObject::invokeMethod(
      qApp, [] { if (g_window != nullptr) g_window->close(); }, Qt::QueuedConnection);
}

// Waits in slices, so that a cancel ends the wait even while the run is still busy.
void wait_for_run() {
  while (run_busy() && !g_job_cancelled.load()) wait_until_run_idle(100);
}

// Sleeps in steps of at most 50 ms to notice a cancel soon: 120 ms becomes 50, 50 and 20. Zero or
// a negative time returns at once.
void sleep_ms(int32_t milliseconds) {
  for (int32_t left = milliseconds; left > 0 && !g_job_cancelled.load(); left -= 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(left < 50 ? left : 50));
}

void run_on_ui_thread(void (*work)(void*), void* context) {
  run_blocking([work, context] { work(context); });
}

const JobServices kJob = {send_command, press_main_window_key, press_view_key, window_command,
                          end_program,  wait_for_run,          sleep_ms,       run_on_ui_thread,
                          nullptr};

}  // namespace

void install_run_driver(QMainWindow* window) {
  g_window = window;
  if (window == nullptr) {
    // The services go before the timers they start and stop.
    install_run_timer_services(nullptr);
    install_job_services(nullptr);
    delete g_monitor_timer;
    g_monitor_timer = nullptr;
    delete g_blink_timer;
    g_blink_timer = nullptr;
    return;
  }
  // Both timers are made together and kept when another window is installed, so each is connected
  // once.
  if (g_monitor_timer == nullptr) {
    g_monitor_timer = new QTimer();
    QObject::connect(g_monitor_timer, &QTimer::timeout, [] { monitor_tick(); });
    g_blink_timer = new QTimer();
    QObject::connect(g_blink_timer, &QTimer::timeout, [] { run_blink_tick(); });
  }
  install_run_timer_services(&kTimer);
  install_job_services(&kJob);
}

void start_startup_job_once() {
  // The request is tested first, so g_job_started stays 0 when there is nothing to do; the
  // exchange lets one caller through.
  if (!g_startup_request.any_action || g_job_started.exchange(1)) return;
  g_job_thread = std::thread([] {
    run_startup_actions();
    // Set as the last step, because a thread stays joinable after its function has ended and so
    // cannot show by that alone that it is done.
    g_job_done = 1;
  });
}

void finish_startup_job() {
  const bool job = g_job_thread.joinable();
  auto going = [job] { return (job && !g_job_done.load()) || macro_thread_running(); };
  if (going()) {
    g_job_cancelled = 1;
    request_abort_from_user();
    while (going()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // Runs tasks whose posted call Qt does not deliver here; without it the job would wait for
      // this thread forever.
      run_pending_ui_tasks();
      // Ticks the run directly as well, so that its end does not hang on the monitor timer.
      if (run_is_active()) run_control_tick();
    }
  }
  // Joined only after the loop, since a blocked join could not serve the job's last tasks.
  if (job) g_job_thread.join();
  join_macro_thread(nullptr);
}

int32_t shell_key_code(const QKeyEvent* event) {
  const int key = event->key();
  // F1 to F9 are consecutive in Qt, so F3 gives kKeyF1 + 2; F10 and above fall through to 0.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F9) return kKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Space: return 32;
    default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  return 0;
}
