// The Qt main window on the offscreen platform: the menu bar follows the
// menu model (seven popups, texts, greyed items and check marks), a menu
// action runs its command, the status bar shows the published parts, a
// close request from the shell closes the window, and the cursors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "app/command_table.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/cursors.h"
#include "app/qt/cursor_images.h"
#include "app/qt/main_window.h"
#include "app/shell_view.h"
#include "host/settings_values.h"
#include "qt_test_application.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    build_main_menu(&g_main_menu);
    reset_shell_view_texts();
  }
  void TearDown() override {
    reset_settings_values_to_defaults();
    reset_shell_view_texts();
    build_main_menu(&g_main_menu);
  }
};

QAction* action_named(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu() != nullptr)
      if (QAction* found = action_named(a->menu(), text)) return found;
  }
  return nullptr;
}

TEST_F(MainWindowTest, MenuBarFollowsTheMenuModel) {
  MainWindow window;
  install_main_window(&window);
  QList<QAction*> popups = window.menuBar()->actions();
  ASSERT_EQ(popups.size(), 7);
  EXPECT_EQ(popups[0]->text(), QString::fromUtf8("ＮＣデータ(&N)"));
  EXPECT_EQ(popups[6]->text(), QString::fromUtf8("ヘルプ(&H)"));
  QMenu* machining = popups[2]->menu();
  QAction* real_cut = action_named(machining, QString::fromUtf8("実加工(&R)"));
  ASSERT_NE(real_cut, nullptr);
  EXPECT_FALSE(real_cut->isEnabled());
  QAction* rotation = action_named(machining, QString::fromUtf8("回転動作実加工モード(&A)"));
  ASSERT_NE(rotation, nullptr);
  rotation->trigger();  // the command runs and the menu is rebuilt queued
  EXPECT_EQ(g_define_settings.real_rotation, 1);
  QCoreApplication::processEvents();
  rotation = action_named(window.menuBar()->actions()[2]->menu(), QString::fromUtf8("回転動作実加工モード(&A)"));
  ASSERT_NE(rotation, nullptr);
  EXPECT_TRUE(rotation->isChecked());
  install_main_window(nullptr);
}

TEST_F(MainWindowTest, StatusPartsCaptionAndCloseArriveQueued) {
  MainWindow window;
  install_main_window(&window);
  window.show();
  set_status_part(5, "Workpiece(G54)");
  set_shell_caption("M1 - caption");
  QCoreApplication::processEvents();
  auto* label = window.findChild<QLabel*>("StatusPart5");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Workpiece(G54)");
  EXPECT_EQ(window.windowTitle(), "M1 - caption");
  dispatch_command(105, 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  install_main_window(nullptr);
}

TEST_F(MainWindowTest, OwnArtworkForRotatingAndMeasuringSystemShapesElsewhere) {
  for (int32_t id : {238, 265, 266}) {
    QCursor c = cursor_for(id);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor) << id;
    EXPECT_FALSE(c.bitmap().isNull()) << id;
    EXPECT_EQ(c.bitmap().size(), QSize(32, 32)) << id;
  }
  EXPECT_EQ(cursor_for(kCursorWait).shape(), Qt::WaitCursor);
  EXPECT_EQ(cursor_for(kCursorArrow).shape(), Qt::ArrowCursor);
  EXPECT_EQ(cursor_for(9999).shape(), Qt::ArrowCursor);
}

}  // namespace
