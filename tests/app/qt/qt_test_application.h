// The one QApplication of the Qt tests, made at first use on the test
// program's main thread (the user-interface thread of every test).
#pragma once

#include <QApplication>

inline QApplication* application() {
  static int argc = 1;
  static char name[] = "app_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}
