// The information panel on Qt: two widgets, the panel's column and its NC
// cell band, that paint the panel's cells with QPainter from the snapshot
// (see ui/info_panel.h). One panel per main window, on the user-interface
// thread; draw calls of other threads reach it as queued repaints.
#pragma once

#include <QWidget>

class MainWindow;

// One part of the panel: the cells that fall into it, drawn with `origin`
// (its top-left corner in the main window's client area) subtracted.
class InfoPanelPart : public QWidget {
 public:
  InfoPanelPart(QWidget* parent, QPoint origin);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPoint origin_;
};

// Fills `window`'s panel column and NC band with the panel's widgets and
// installs the panel's drawing services with their repaint. Call on the
// user-interface thread, only when a display exists. Never fails.
void attach_info_panel(MainWindow* window);

// Removes the services and the widgets' repaint before the window goes.
// Never fails.
void detach_info_panel();

// Paints the whole panel, as the main window's paint does, into `target`
// (the client area's top-left corner at (0, 0)); tests read the picture.
void paint_info_panel_window(QPaintDevice* target);
