// The main window on Qt: the menu bar built from the menu model, the
// ten-part status bar with its two progress bars, the panels area and the
// view area, the layout on resize with its settle timer, the floating
// panels' showing and places, and the window side of the shell's published
// texts. One instance, owned by the program's main
// on the user-interface thread; every update from other threads arrives
// queued.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

// The status bar: ten labels at the part edges and the two progress bars.
class StatusBarParts : public QWidget {
 public:
  explicit StatusBarParts(QWidget* parent);
  void refresh_part(int part);
  void refresh_progress();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* parts_[10];
  QProgressBar* bar1_;
  QProgressBar* bar2_;
};

class MainWindow : public QMainWindow {
 public:
  MainWindow();
  ~MainWindow() override;

  // Rebuilds the menu bar from g_main_menu when its revision changed.
  void refresh_menu();
  void refresh_caption();
  void refresh_status_part(int part);
  void refresh_cursor();

  // The information panel's column left of the view and its NC cell band
  // above the view: empty areas that the panel's own widgets fill.
  QWidget* panel_column() const { return panels_; }
  QWidget* nc_band() const { return nc_band_; }

  // The floating panels (kFloatingCommandBar, kFloatingToolPanel): windows
  // of their own that the window shows while their settings are on, places
  // at its lower right and moves along as the panel follow settings say.
  // `panel` (nullptr removes it) stays owned by the caller.
  void set_floating_panel(int which, QWidget* panel);
  QWidget* floating_panel(int which) const;
  // Shows or hides each panel as "VIEW_P" and "VIEW_T" say and places the
  // shown ones.
  void refresh_floating_panels();
  // Hides both panels (0) or shows again those whose setting is on (1).
  void show_floating_panels_now(int show);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void layout_view_area();
  void settle_tick();
  void place_floating_panels();

  StatusBarParts* status_parts_;
  QWidget* panels_;
  QWidget* nc_band_;
  QWidget* view_;
  QTimer settle_timer_;
  uint32_t menu_revision_ = 0xFFFFFFFFu;
  bool shown_once_ = false;
  QPointer<QWidget> floating_[2];
  bool floating_held_back_ = false;  // the no-start-windows switch, until a panel command
};

inline constexpr int kFloatingCommandBar = 0;
inline constexpr int kFloatingToolPanel = 1;

// Installs `window` as the shell's window side (nullptr removes it) and the
// message pump's event handler.
void install_main_window(MainWindow* window);

// Makes SIGINT and SIGTERM reach the user-interface thread: while a run is
// active they set its abort request, while idle they close the program as
// command 105 does. Call after the QApplication exists.
void install_termination_signals();
