// The Qt main window (see main_window.h).
#include "app/qt/main_window.h"

#include "app/qt/cursor_images.h"
#include "app/qt/main_window_events.h"
#include "app/qt/message_boxes.h"
#include "app/qt/run_driver.h"
#include "app/qt/view_widget.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

#include "app/command_table.h"
#include "app/cursors.h"
#include "app/floating_panels.h"
#include "app/main_window_keys.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/program_startup.h"
#include "app/progress_display.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "app/app_settings.h"
#include "app/panel_follow_settings.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "view/view_images.h"

namespace {

// Joins the shell to Qt. Shell notices are queued as calls on the one installed window, which then
// fetches the current title, status part, menu or cursor and shows it. In the other direction,
// resize, move, key and close events update the shared layout record or go to the shell's
// handlers. install_main_window sets this pointer together with the hooks, and both must be taken
// back before the window is gone. The start-up job waits for the first paint, or for the first
// show when the window is minimised.
MainWindow* g_window = nullptr;

// The information panel's column width and NC band height, in pixels.
constexpr int kPanelColumnWidth = 140;
constexpr int kNcBandHeight = 15;

// Runs `f` on the user-interface thread, queued, whichever thread calls.
template <typename F>
void queue_to_window(F f) {
  // Queued even when called on the window's own thread, so a notice never re-enters the window in
  // the middle of the caller's work. The window is the context object, so Qt discards calls still
  // waiting when it is destroyed.
  if (g_window != nullptr) QMetaObject::invokeMethod(g_window, f, Qt::QueuedConnection);
}

void caption_changed() { queue_to_window([] { g_window->refresh_caption(); }); }
void status_part_changed(int part) { queue_to_window([part] { g_window->refresh_status_part(part); }); }
void menu_changed() { queue_to_window([] { g_window->refresh_menu(); }); }
void close_requested() { queue_to_window([] { g_window->close(); }); }
void cursor_changed(int32_t) { queue_to_window([] { g_window->refresh_cursor(); }); }
void floating_changed() { queue_to_window([] { g_window->refresh_floating_panels(); }); }
// Unlike the notices above, this acts at once instead of being queued, so it must be called on the
// user-interface thread.
void show_floating(int show) {
  if (g_window != nullptr) g_window->show_floating_panels_now(show);
}

int32_t floating_setting(int which) {
  return which == kFloatingCommandBar ? g_window_startup_settings.command_bar : g_window_startup_settings.tool_panel;
}

const ShellView kView = {caption_changed, status_part_changed, menu_changed, close_requested, cursor_changed};

// The limit of 50 ms hands control back to the long work even when new events keep arriving.
void handle_pending_events() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

uint32_t tick_now() {
  return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

void add_entries(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    if (m.kind == kMenuSeparator) {
      menu->addSeparator();
    } else if (m.kind == kMenuPopup) {
      QMenu* sub = menu->addMenu(QString::fromStdString(m.text));
      add_entries(sub, m.items);
    } else {
      QAction* action = menu->addAction(QString::fromStdString(m.text));
      action->setEnabled(m.greyed == 0);
      // An entry is checkable only while its mark is set, so unmarked entries do not show an empty
      // box.
      action->setCheckable(m.checked != 0);
      action->setChecked(m.checked != 0);
      action->setData(m.command_id);
      // The id is copied for the lambda, because the model's item may be changed or gone by the
      // time the entry is chosen.
      int32_t id = m.command_id;
      QObject::connect(action, &QAction::triggered, [id] { dispatch_command(id, 0); });
    }
  }
}

}  // namespace

// The bars are created after the labels, which puts them on top of the parts they share space
// with.
StatusBarParts::StatusBarParts(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < 10; ++i) {
    parts_[i] = new QLabel(this);
    parts_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    parts_[i]->setObjectName(QString("StatusPart%1").arg(i));
  }
  bar1_ = new QProgressBar(this);
  bar1_->setObjectName("ProgressBar");
  bar2_ = new QProgressBar(this);
  bar2_->setObjectName("ProgressBar2");
  for (QProgressBar* bar : {bar1_, bar2_}) {
    bar->setRange(0, 1001);
    bar->setTextVisible(false);
    bar->hide();
  }
  // The children are placed by hand in resizeEvent and there is no layout to report a size, so the
  // height has to be set here.
  setMinimumHeight(fontMetrics().height() + 8);
}

// Bars have no notice of their own: every part refresh updates them as well, even one with a part
// number out of range.
void StatusBarParts::refresh_part(int part) {
  if (part >= 0 && part < 10) parts_[part]->setText(QString::fromStdString(status_part(part)));
  refresh_progress();
}

void StatusBarParts::refresh_progress() {
  ProgressBarsView bars = progress_bars();
  bar1_->setValue(bars.bar1_position);
  bar1_->setVisible(bars.bar1_visible != 0);
  bar2_->setValue(bars.bar2_position);
  bar2_->setVisible(bars.bar2_visible != 0);
}

// A negative edge stands for the right end of the bar, and a part whose edge is not beyond its
// left side gets width 0. Bar 1 covers all of part 0. Bar 2 takes the left half of part 2 and
// leaves the rest for its text: a part from 260 to 400 gives a bar 70 wide.
void StatusBarParts::resizeEvent(QResizeEvent*) {
  int32_t edges[10];
  status_bar_part_edges(width(), edges);
  int left = 0;
  for (int i = 0; i < 10; ++i) {
    int right = edges[i] < 0 ? width() : edges[i];
    parts_[i]->setGeometry(left, 0, right > left ? right - left : 0, height());
    if (i == 0) bar1_->setGeometry(parts_[0]->geometry());
    if (i == 2) bar2_->setGeometry(left, 0, (right - left) / 2, height());
    left = right;
  }
}

MainWindow::MainWindow() {
  setObjectName("ZELMORVEGA");
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  panels_ = new QWidget(central);  // the information panel's column
  panels_->setObjectName("PanelsArea");
  panels_->setFixedWidth(kPanelColumnWidth);
  panels_->setAutoFillBackground(true);
  QPalette panel_palette = panels_->palette();
  panel_palette.setColor(QPalette::Window, QColor(212, 208, 200));
  panels_->setPalette(panel_palette);
  view_ = create_view_widget(central);  // the 3D view
  // The NC cell band of the panel runs above the view.
  auto* view_column = new QVBoxLayout();
  view_column->setContentsMargins(0, 0, 0, 0);
  view_column->setSpacing(0);
  nc_band_ = new QWidget(central);
  nc_band_->setObjectName("NcBand");
  nc_band_->setFixedHeight(kNcBandHeight);
  view_column->addWidget(nc_band_);
  view_column->addWidget(view_, 1);
  row->addWidget(panels_);
  row->addLayout(view_column, 1);
  setCentralWidget(central);
  status_parts_ = new StatusBarParts(this);
  statusBar()->addWidget(status_parts_, 1);
  statusBar()->setSizeGripEnabled(true);
  for (const char* keys : {"Alt+?", "Alt+/"}) {
    auto* shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, [] { dispatch_command(104, 0); });
  }
  // Keeps the floating panels hidden and unplaced until refresh_floating_panels lifts the hold.
  floating_held_back_ = g_startup_request.no_start_windows != 0;
  settle_timer_.setInterval(50);
  connect(&settle_timer_, &QTimer::timeout, [this] { settle_tick(); });
  install_main_window_events(this);
  refresh_menu();
}

// The test keeps the destruction of an old window from unhooking a newer one that was installed
// meanwhile.
MainWindow::~MainWindow() {
  if (g_window == this) install_main_window(nullptr);
}

// Repeated notices for the same revision cost nothing. In turn, a change to the model shows only
// if its revision number changes too; the whole menu bar is then rebuilt.
void MainWindow::refresh_menu() {
  if (g_main_menu.revision == menu_revision_) return;
  menu_revision_ = g_main_menu.revision;
  menuBar()->clear();
  for (const MenuItem& popup : g_main_menu.popups) {
    QMenu* menu = menuBar()->addMenu(QString::fromStdString(popup.text));
    add_entries(menu, popup.items);
  }
}

// The ids double as indexes into floating_, which the loops below walk as 0 and 1; other ids are
// ignored.
void MainWindow::set_floating_panel(int which, QWidget* panel) {
  if (which == kFloatingCommandBar || which == kFloatingToolPanel) floating_[which] = panel;
}

QWidget* MainWindow::floating_panel(int which) const {
  return which == kFloatingCommandBar || which == kFloatingToolPanel ? floating_[which] : nullptr;
}

// A change to the floating panels' settings ends the hold from start-up, so the panels can appear
// from then on.
void MainWindow::refresh_floating_panels() {
  floating_held_back_ = false;
  show_floating_panels_now(1);
}

// A panel appears only when its setting is on, the hold is lifted and the main window itself is
// visible. Placing comes after showing because it measures the panels' frames.
void MainWindow::show_floating_panels_now(int show) {
  for (int which = 0; which < 2; ++which) {
    if (floating_[which] == nullptr) continue;
    bool shown = show != 0 && floating_setting(which) != 0 && !floating_held_back_ && isVisible();
    floating_[which]->setVisible(shown);
  }
  if (show) place_floating_panels();
  else view_->update();
}

void MainWindow::place_floating_panels() {
  // A panel's size is its frame's, known once it is shown.
  for (int which = 0; which < 2; ++which) {
    if (floating_[which] == nullptr) continue;
    int32_t* size = which == kFloatingCommandBar ? g_main_window_layout.command_bar_size
                                                 : g_main_window_layout.tool_panel_size;
    size[0] = floating_[which]->frameGeometry().width();
    size[1] = floating_[which]->frameGeometry().height();
  }
  QRect frame = frameGeometry();
  // The sizes are recorded before this call, which is given only the frame's lower right corner: a
  // frame at 100, 50 of 800 by 600 gives 900, 650.
  FloatingPanelPlaces places = floating_panel_places(frame.x() + frame.width(), frame.y() + frame.height());
  if (floating_[kFloatingCommandBar] != nullptr)
    floating_[kFloatingCommandBar]->move(places.command_bar[0], places.command_bar[1]);
  if (floating_[kFloatingToolPanel] != nullptr)
    floating_[kFloatingToolPanel]->move(places.tool_panel[0], places.tool_panel[1]);
}

void MainWindow::refresh_caption() { setWindowTitle(QString::fromStdString(shell_caption())); }

void MainWindow::refresh_status_part(int part) { status_parts_->refresh_part(part); }

void MainWindow::refresh_cursor() { view_->setCursor(cursor_for(published_cursor())); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // A run still going is aborted and its worker joined before the window
  // goes and the tables are freed; a worker waiting for a box is let go
  // first, since this thread will not show it any more.
  g_main_window_layout.watcher_armed = 0;
  release_message_boxes();
  finish_startup_job();
  end_run_before_exit();
  // Accepted without any condition, so a close cannot be refused once the steps above have run.
  event->accept();
}

// Stores rectangles with exclusive right and bottom edges. QRect::right() is left + width - 1, so
// a width of 800 from 0 reports 799 and needs the + 1. The view's geometry is relative to the
// central widget, so the client offset is added to bring both into the window's coordinates.
void MainWindow::layout_view_area() {
  MainWindowLayout& l = g_main_window_layout;
  QRect client = centralWidget()->geometry();
  l.client[0] = client.left();
  l.client[1] = client.top();
  l.client[2] = client.right() + 1;
  l.client[3] = client.bottom() + 1;
  l.status_bar_height = statusBar()->height();
  QRect view = view_->geometry();
  l.view[0] = view.left() + client.left();
  l.view[1] = view.top() + client.top();
  l.view[2] = l.view[0] + view.width();
  l.view[3] = l.view[1] + view.height();
  l.half_border = (frameGeometry().width() - width()) / 2;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  MainWindowLayout& l = g_main_window_layout;
  layout_view_area();
  if (isMinimized()) {
    // The size from before minimising is remembered, so that coming back with the same size is not
    // taken for a resize.
    l.saved_view_width = l.view_width;
    l.saved_view_height = l.view_height;
    return;
  }
  int32_t w = view_->width(), h = view_->height();
  bool restored = w == l.saved_view_width && h == l.saved_view_height;
  l.view_width = w;
  l.view_height = h;
  compute_axis_indicator_scales(w, h);
  if (!restored) {
    // Each resize in a burst moves this tick forward, while the timer is started only by the first
    // one; the settling work therefore runs once, after the last resize.
    l.last_resize_tick = tick_now();
    if (!l.resize_settling) {
      l.resize_settling = 1;
      settle_timer_.start();
    }
  }
  // Zeroed so that the remembered size is compared with one resize only; a later return to that
  // size by hand counts as a real change.
  l.saved_view_width = 0;
  l.saved_view_height = 0;
  if (g_panel_follow_settings.follow_resize && !floating_held_back_) place_floating_panels();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (isMinimized() || floating_held_back_ || !g_panel_follow_settings.follow_move) return;
  place_floating_panels();
}

void MainWindow::settle_tick() {
  MainWindowLayout& l = g_main_window_layout;
  // With the last resize at tick 1000, a check at 1350 still waits and one at 1351 goes on. As the
  // timer fires every 50 ms, the work starts up to about 50 ms after that.
  if (tick_now() - l.last_resize_tick < 351u) return;
  settle_timer_.stop();
  l.resize_settling = 0;
  view_->update();
  refresh_window_title();
  update_status_bar_parts();
  set_busy_cursor();
}

void MainWindow::changeEvent(QEvent* event) {
  // This flag is what switches the progress display between status bar and caption, so it has to
  // follow each change of the window state.
  if (event->type() == QEvent::WindowStateChange) set_main_window_minimised(isMinimized() ? 1 : 0);
  QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  set_main_window_minimised(isMinimized() ? 1 : 0);
  // Only the first show does this. It fills the title and all ten parts directly, so the window
  // does not depend on notices sent before it existed; later shows just renew the minimised flag.
  if (!shown_once_) {
    shown_once_ = true;
    g_main_window_layout.created = 1;
    g_main_window_layout.watcher_armed = 1;
    refresh_window_title();
    update_status_bar_parts();
    for (int part = 0; part < 10; ++part) status_parts_->refresh_part(part);
    refresh_caption();
    show_floating_panels_now(1);
    // A minimised window is not painted: its start-up job starts now.
    if (isMinimized()) start_startup_job_once();
  }
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // Every paint calls this, so it relies on start_startup_job_once to ignore all calls after the
  // first.
  start_startup_job_once();  // the start-up job begins after the first paint
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const int32_t key = shell_key_code(event);
  const int32_t shift = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
  // A key goes on to Qt when it has no shell code or the shell ignores it. Releases, in contrast,
  // reach both the shell and Qt each time.
  if (key == 0 || handle_main_window_key_down(key, shift) == kKeyIgnored) QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
  handle_main_window_key_up(shell_key_code(event));
  QMainWindow::keyReleaseEvent(event);
}

// Sets or clears all the links in one place: with null every hook is emptied along with g_window,
// so none of them can call into a window that is about to be destroyed. A new hook that reaches
// the window has to be cleared here as well.
void install_main_window(MainWindow* window) {
  g_window = window;
  install_shell_view(window != nullptr ? &kView : nullptr);
  set_message_pump_handler(window != nullptr ? handle_pending_events : nullptr);
  install_run_driver(window);
  install_floating_panels_hook(window != nullptr ? floating_changed : nullptr);
  g_show_floating_panels = window != nullptr ? show_floating : nullptr;
}
