// The one QApplication of the Qt tests, made at first use on the test
// program's main thread (the user-interface thread of every test). After the
// last test the windows left open are deleted and Qt's pooled threads are let
// finish, so that no Qt thread is still winding down while the leak check at
// exit stops the process's threads.
#pragma once

#include <QApplication>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

class QtTestApplicationCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) delete widget;
    QApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone(2000);
  }
};

inline QApplication* application() {
  static int argc = 1;
  static char name[] = "app_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* made = new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtTestApplicationCleanup);
    return made;
  }();
  return app;
}
