// Ctrl+C in the view on a real X server (ctest runs this test under
// xvfb-run): the main window with its view is shown, the key goes to the
// view, and while the event loop runs xclip reads the clipboard as PNG. The
// picture has the view's size and the pixels of a read-back of the view.
// On other platforms the test is skipped.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <vector>

#include "app/qt/main_window.h"
#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "qt_test_application.h"
#include "view/view_images.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "view/view_window_services.h"

namespace {

// Runs the event loop until `done` holds or `ms` milliseconds pass.
template <typename Done>
bool spin_until(Done done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// What xclip reads from the clipboard as `target`, while this process's event
// loop answers the X selection request.
QByteArray xclip_output(const char* target) {
  QProcess xclip;
  xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
  QEventLoop loop;
  QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  if (xclip.state() != QProcess::NotRunning) loop.exec();
  if (xclip.state() != QProcess::NotRunning) xclip.kill();
  xclip.waitForFinished(2000);
  return xclip.readAllStandardOutput();
}

struct SceneGuard {
  DisplaySwitches switches = g_display_switches;
  GlColourTable colours = g_gl_colour_table;
  PickedPoint picked = g_picked_point;
  ~SceneGuard() {
    g_display_switches = switches;
    g_gl_colour_table = colours;
    g_picked_point = picked;
    g_scene_dirty_flags.lists[kPickedPointDisplayList].store(0);
  }
};

TEST(ViewClipboardOnX11, CtrlCPutsTheViewsPictureOnTheClipboard) {
  application();
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (ctest runs it under xvfb-run)";
  ASSERT_FALSE(QStandardPaths::findExecutable("xclip").isEmpty()) << "xclip (tools/setup.sh installs it)";
  SceneGuard guard;
  ViewState view_state = g_view_state;
  g_display_switches.machine = kShownOff;
  g_display_switches.tool = kShownOff;
  g_gl_colour_table.records[kColourBackground] = colorref_to_rgba(make_colour(0, 40, 80), 1.0f);
  g_picked_point.point[0] = g_picked_point.point[1] = g_picked_point.point[2] = 0;
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(2);
  {
    MainWindow window;
    install_main_window(&window);
    window.resize(900, 640);
    window.show();
    window.activateWindow();
    QWidget* view = window.findChild<QWidget*>("Picture");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(spin_until([&] { return window.isActiveWindow() && view->isVisible(); }, 10000))
        << "the window did not come to the front";
    view->repaint();
    QCoreApplication::processEvents();
    ASSERT_GT(g_view_capture_buffer.width, 0);

    QKeyEvent ctrl_c(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
    QApplication::sendEvent(view, &ctrl_c);
    std::vector<uint8_t> rgb;
    ASSERT_EQ(make_view_context_current(), 1);
    ASSERT_EQ(read_frame_buffer(GL_RGB, &rgb), 1);
    release_view_context();
    const ViewCaptureBuffer b = g_view_capture_buffer;
    EXPECT_EQ(b.width, view->width());
    EXPECT_EQ(b.height, view->height());

    QImage picture;
    ASSERT_TRUE(picture.loadFromData(xclip_output("image/png"), "PNG")) << "xclip read no PNG image";
    ASSERT_EQ(picture.size(), QSize(b.width, b.height));
    picture = picture.convertToFormat(QImage::Format_RGB888);
    int64_t differing = 0;
    QSet<QRgb> colours;
    for (int32_t y = 0; y < b.height; y++) {
      const uint8_t* row = rgb.data() + static_cast<int64_t>(b.height - 1 - y) * b.stride;  // read back bottom first
      const uchar* shown = picture.constScanLine(y);
      for (int32_t x = 0; x < b.width * 3; x++) differing += row[x] != shown[x];
      if (colours.size() < 4)
        for (int32_t x = 0; x < b.width; x++) colours.insert(picture.pixel(x, y));
    }
    EXPECT_EQ(differing, 0) << "bytes that differ from the read-back";
    EXPECT_GE(colours.size(), 2) << "the picture holds the background and the picked point's mark";
    install_main_window(nullptr);
  }
  g_view_state = view_state;
}

}  // namespace
