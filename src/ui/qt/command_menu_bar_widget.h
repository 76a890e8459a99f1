// The command menu bar on Qt: a small tool window of 21 push buttons (object
// names are the button ids) in three columns, whose clicks hand their keys
// to the 3D view. It never takes the keyboard focus, so keys typed after a
// click or a move still reach the main window. One instance, owned by the
// main window's start-up, on the user-interface thread.
#pragma once

#include <QWidget>

class CommandMenuBarWidget : public QWidget {
 public:
  // A hidden bar owned by `owner` (the main window; nullptr for none), with
  // the caption and labels of g_command_bar_labels.
  explicit CommandMenuBarWidget(QWidget* owner);
};
