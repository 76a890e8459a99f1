// The main window's drop and watcher events on the offscreen platform: a
// text/uri-list dropped on the window reaches the drop passes as the file
// system's bytes, Ctrl with it; an activation runs the definition-file
// watcher once it is armed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <string>
#include <vector>

#include "app/file_drop.h"
#include "app/menu_model.h"
#include "app/qt/main_window.h"
#include "app/settings_file.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/ui_language.h"
#include "machine/tool_table.h"
#include "qt_test_application.h"

namespace {

std::vector<std::string> g_events;

const FileDropServices kDropRecorder = {
    [](int32_t id, int64_t) {
      const std::string name = id == 32781 ? g_file_names.tool_table : g_file_names.nc_program;
      g_events.push_back(std::to_string(id) + " " + name);
      g_preset_file_request = 0;
      return 0;
    },
    [](const std::string& name) {
      g_events.push_back("macro " + name);
      return 1;
    },
};

const MessageServices kMessageRecorder = {nullptr, [](const char* text, const char*) { g_events.push_back(text); }};

class MainWindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    build_main_menu(&g_main_menu);
    g_events.clear();
    install_file_drop_services(&kDropRecorder);
    install_message_services(&kMessageRecorder);
  }
  void TearDown() override {
    install_file_drop_services(nullptr);
    install_message_services(nullptr);
    g_main_window_layout.watcher_armed = 0;
    g_tool_table.file_state = kToolTableNotRead;
    g_ui_language.store(kUiLanguageJapanese);
    reset_settings_values_to_defaults();
  }
  // Drags `list` onto the view, which does not take drops itself, and
  // drops it there.
  static void drop_on_view(QWidget* window, const QByteArray& list, Qt::KeyboardModifiers keys) {
    QWidget* view = window->findChild<QWidget*>("Picture");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->acceptDrops());
    QMimeData data;
    data.setData("text/uri-list", list);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(view, &event);
    EXPECT_TRUE(event.isAccepted());
    QCoreApplication::processEvents();
  }
};

TEST_F(MainWindowEventsTest, ADroppedUriListReachesThePassesAsBytes) {
  MainWindow window;
  window.show();
  EXPECT_TRUE(window.acceptDrops());
  drop_on_view(&window, "file:///tmp/My%20Tools/%93%fa.TTL\r\nfile:///tmp/%E6%97%A5%E6%9C%AC.nc\r\n", Qt::NoModifier);
  EXPECT_EQ(g_events, (std::vector<std::string>{"32781 /tmp/My Tools/\x93\xfa.TTL", "32771 /tmp/\xE6\x97\xA5\xE6\x9C\xAC.nc"}));
  // Ctrl with an STL and no work: nothing at all.
  g_events.clear();
  drop_on_view(&window, "file:///tmp/base.stl\r\n", Qt::ControlModifier);
  EXPECT_EQ(g_events, std::vector<std::string>{});
}

TEST_F(MainWindowEventsTest, AnActivationRunsTheArmedWatcher) {
  MainWindow window;
  window.show();
  QCoreApplication::processEvents();
  g_main_window_layout.watcher_armed = 0;
  g_ui_language.store(kUiLanguageEnglish);
  g_file_names.start_folder = current_folder();
  g_file_names.tool_table = "no such table.ttl";
  g_tool_table.file_state = kToolTableRead;  // watched, and now gone
  g_events.clear();
  QEvent activation(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window, &activation);
  QCoreApplication::processEvents();
  EXPECT_EQ(g_events, std::vector<std::string>{});  // not armed yet
  g_main_window_layout.watcher_armed = 1;
  QCoreApplication::sendEvent(&window, &activation);
  QCoreApplication::processEvents();
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events[0], "Because the TTL-file has been update, it reads.");
}

}  // namespace
