// The main window with its floating panels on Qt: the menu bar's actions
// carry their command ids and choosing one runs the command; commands 213
// and 32816 show and hide the command menu bar and the tool display panel
// with their check marks, a close box does the same as the command, the
// panels sit at the window's lower right and follow a resize; a bar button
// acts on the view; choosing the ready pot marks the view's tool list; a
// repaint request from another thread repaints the tool panel. One
// picture of the window with its panels is kept in ui_artefacts (under
// xvfb-run also the screen as the display server shows it).
#include <gtest/gtest.h>

#include <thread>

#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/app_settings.h"
#include "app/command_table.h"
#include "app/floating_panels.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/panel_follow_settings.h"
#include "app/qt/main_window.h"
#include "app/shell_view.h"
#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "small_tool_table.h"
#include "ui/qt/command_menu_bar_widget.h"
#include "ui/qt/floating_panels_attach.h"
#include "ui/qt/info_panel_widget.h"
#include "ui/qt/tool_display_panel_widget.h"
#include "view/view_input_state.h"
#include "view/view_state.h"

namespace {

class FloatingPanelsTest : public SmallToolTableTest {
 protected:
  void SetUp() override {
    SmallToolTableTest::SetUp();
    reset_app_settings_to_defaults();
    build_main_menu(&g_main_menu);
    refresh_menu_checks();
    reset_shell_view_texts();
    window_ = std::make_unique<MainWindow>();
    install_main_window(window_.get());
    attach_floating_panels(window_.get());
    window_->resize(1024, 720);
    window_->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    detach_floating_panels();
    install_main_window(nullptr);
    window_.reset();
    QCoreApplication::processEvents();
    reset_app_settings_to_defaults();
    reset_panel_follow_settings();
    reset_settings_values_to_defaults();
    reset_shell_view_texts();
    reset_shell_records();
    reset_view_state();
    reset_view_input_state();
    for (int list = 0; list < kSceneDisplayListCount; ++list) take_scene_display_list_mark(list);
    build_main_menu(&g_main_menu);
    SmallToolTableTest::TearDown();
  }

  // The menu bar's action of `id`, anywhere in its popups.
  QAction* action_of(int32_t id) const {
    for (QAction* popup : window_->menuBar()->actions())
      if (QAction* found = find_in(popup->menu(), id)) return found;
    return nullptr;
  }
  static QAction* find_in(QMenu* menu, int32_t id) {
    if (menu == nullptr) return nullptr;
    for (QAction* a : menu->actions()) {
      if (a->menu() != nullptr) {
        if (QAction* found = find_in(a->menu(), id)) return found;
      } else if (!a->isSeparator() && a->data().toInt() == id) {
        return a;
      }
    }
    return nullptr;
  }
  // Chooses the menu item of `id` and lets the queued updates arrive.
  void choose(int32_t id) {
    QAction* action = action_of(id);
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<MainWindow> window_;
};

TEST_F(FloatingPanelsTest, EveryMenuItemCarriesItsCommandIdAndChoosingOneRunsIt) {
  int32_t items = 0;
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& entries) {
    for (const MenuItem& m : entries) {
      if (m.kind == kMenuPopup) walk(m.items);
      if (m.kind != kMenuItem) continue;
      ++items;
      QAction* a = action_of(m.command_id);
      ASSERT_NE(a, nullptr) << m.command_id;
      EXPECT_EQ(a->text().toStdString(), m.text) << m.command_id;
      EXPECT_EQ(a->isEnabled(), m.greyed == 0) << m.command_id;
    }
  };
  walk(g_main_menu.popups);
  EXPECT_GE(items, 60);
  g_define_settings.real_rotation = 0;
  choose(32902);
  EXPECT_EQ(g_define_settings.real_rotation, 1);
  EXPECT_TRUE(action_of(32902)->isChecked());
}

TEST_F(FloatingPanelsTest, CommandBarShowsAndHidesWithItsCommandAndCheck) {
  CommandMenuBarWidget* bar = attached_command_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(action_of(213)->isChecked());
  choose(213);
  EXPECT_EQ(g_window_startup_settings.command_bar, 1);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(action_of(213)->isChecked());
  EXPECT_TRUE(bar->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // The bar's buttons: ids, labels, and none takes the focus.
  auto* zoom_in = bar->findChild<QPushButton*>("218");
  ASSERT_NE(zoom_in, nullptr);
  EXPECT_EQ(zoom_in->text(), QString::fromUtf8("拡大(&W)"));
  EXPECT_EQ(zoom_in->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(bar->findChildren<QPushButton*>().size(), 21);
  g_view_state.zoom = 1.0;
  zoom_in->click();
  EXPECT_DOUBLE_EQ(g_view_state.zoom, g_view_setting_values.expand_rate);
  // Its close box is command 213.
  bar->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(g_window_startup_settings.command_bar, 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(action_of(213)->isChecked());
}

TEST_F(FloatingPanelsTest, ToolPanelShowsWithViewTAndItsCloseBoxClearsIt) {
  ToolDisplayPanelWidget* panel = attached_tool_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  g_tool_table.current_pot.store(3);  // changed while hidden: shown, the panel paints it
  choose(32816);
  EXPECT_EQ(g_window_startup_settings.tool_panel, 1);
  EXPECT_TRUE(panel->isVisible());
  const PixelRect& slot6 = g_tool_magazine.layout.pot_slots[6];
  EXPECT_EQ(panel->back_buffer().pixel(slot6.left + 2, slot6.top + 2) & 0xFFFFFF, 0x808080u);
  EXPECT_TRUE(action_of(32816)->isChecked());
  panel->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(g_window_startup_settings.tool_panel, 0);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(action_of(32816)->isChecked());
  choose(32816);
  EXPECT_TRUE(panel->isVisible());
  choose(32816);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(FloatingPanelsTest, PanelsSitAtTheLowerRightAndFollowAResize) {
  choose(213);
  choose(32816);
  QWidget* bar = attached_command_bar();
  QWidget* panel = attached_tool_panel();
  auto expect_corner = [&] {
    const MainWindowLayout& l = g_main_window_layout;
    const QRect frame = window_->frameGeometry();
    const int right = frame.x() + frame.width() - l.half_border;
    const int bottom = frame.y() + frame.height() - l.half_border - l.status_bar_height;
    EXPECT_EQ(bar->frameGeometry().right() + 1, right);
    EXPECT_EQ(bar->frameGeometry().bottom() + 1, bottom);
    EXPECT_EQ(panel->frameGeometry().right() + 1, bar->frameGeometry().left());
    EXPECT_EQ(panel->frameGeometry().bottom() + 1, bottom);
  };
  expect_corner();
  EXPECT_GT(g_main_window_layout.status_bar_height, 0);
  window_->resize(900, 650);
  QCoreApplication::processEvents();
  expect_corner();
  // The view's rubber-band zoom hides both and shows them again.
  window_->show_floating_panels_now(0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(panel->isVisible());
  window_->show_floating_panels_now(1);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(FloatingPanelsTest, ChoosingTheReadyPotMarksTheToolListAndRepaintsThePanelOnRequest) {
  choose(32816);
  ToolDisplayPanelWidget* panel = attached_tool_panel();
  take_scene_display_list_mark(kToolDisplayList);
  const PixelRect& ready = g_tool_magazine.layout.pot_slots[kReadySlot];
  const QPointF at((ready.left + ready.right) / 2, (ready.top + ready.bottom) / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, panel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(panel, &press);
  EXPECT_EQ(g_tool_table.current_pot.load(), 2);
  EXPECT_EQ(take_scene_display_list_mark(kToolDisplayList), 1);
  // The run's repaint request, from another thread, repaints the panel on
  // this one: pot 3, made current behind the panel's back, shows grey.
  g_tool_table.current_pot.store(3);
  const PixelRect& slot6 = g_tool_magazine.layout.pot_slots[6];
  EXPECT_NE(panel->back_buffer().pixel(slot6.left + 2, slot6.top + 2) & 0xFFFFFF, 0x808080u);
  std::thread worker([] { request_tool_panel_repaint(); });
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(panel->back_buffer().pixel(slot6.left + 2, slot6.top + 2) & 0xFFFFFF, 0x808080u);
}

TEST(FloatingPanelsAtStart, TheNoStartWindowsSwitchHoldsThemBackUntilAPanelCommand) {
  application();
  reset_app_settings_to_defaults();
  g_window_startup_settings.command_bar = 1;
  g_startup_request.no_start_windows = 1;
  {
    MainWindow window;
    install_main_window(&window);
    attach_floating_panels(&window);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(attached_command_bar()->isVisible());
    dispatch_command(213, 0);  // checked: hides and clears "VIEW_P"
    QCoreApplication::processEvents();
    EXPECT_EQ(g_window_startup_settings.command_bar, 0);
    EXPECT_FALSE(attached_command_bar()->isVisible());
    dispatch_command(213, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(attached_command_bar()->isVisible());
    detach_floating_panels();
    install_main_window(nullptr);
  }
  g_startup_request = StartupRequest();
  reset_app_settings_to_defaults();
  reset_shell_records();
  build_main_menu(&g_main_menu);
}

TEST_F(FloatingPanelsTest, PictureOfTheWindowWithItsPanels) {
  attach_info_panel(window_.get());
  choose(213);
  choose(32816);
  attached_tool_panel()->render_all();
  QCoreApplication::processEvents();
  QPixmap picture = window_->grab();
  {
    QPainter painter(&picture);
    for (QWidget* panel : {static_cast<QWidget*>(attached_command_bar()), static_cast<QWidget*>(attached_tool_panel())})
      painter.drawPixmap(panel->geometry().topLeft() - window_->geometry().topLeft(), panel->grab());
  }
  EXPECT_TRUE(picture.save(ZELMOR_UI_ARTEFACTS "/main_window.png"));
  if (QGuiApplication::platformName() == "xcb") {
    QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(ZELMOR_UI_ARTEFACTS "/main_window_xvfb.png"));
  }
  detach_info_panel();
}

}  // namespace
