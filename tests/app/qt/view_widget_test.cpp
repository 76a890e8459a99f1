// The view widget on the offscreen platform: the EGL widget shows a frame
// of the scene in the background colour with the picked point's red mark,
// which the shell's image command reads through the view-area capture, and
// Qt's mouse and key events reach the view's handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>

#include <cstdint>
#include <vector>

#include "app/qt/view_widget.h"
#include "app/view_area_services.h"
#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "qt_test_application.h"
#include "view/view_input_state.h"
#include "view/view_picking.h"
#include "view/view_state.h"

namespace {

// The member initialisers copy the view's global state when gtest constructs the fixture, before
// SetUp, and TearDown writes the copies back. TearDown also runs after a skip or a failed ASSERT,
// so each test can change these globals freely.
struct ViewWidgetTest : ::testing::Test {
  ViewState view = g_view_state;
  ViewInputState input = g_view_input_state;
  DisplaySwitches switches = g_display_switches;
  GlColourTable colours = g_gl_colour_table;
  PickedPoint picked = g_picked_point;
  void SetUp() override { application(); }
  void TearDown() override {
    g_view_state = view;
    g_view_input_state = input;
    g_display_switches = switches;
    g_gl_colour_table = colours;
    g_picked_point = picked;
    // This flag has no saved copy; it is put back to 0 rather than to its earlier value.
    g_scene_dirty_flags.lists[kPickedPointDisplayList].store(0);
  }
};

TEST_F(ViewWidgetTest, TheOffscreenWidgetShowsTheRenderedScene) {
  QWidget* view = create_view_widget(nullptr);
  view->resize(200, 150);
  g_display_switches.machine = kShownOff;
  g_display_switches.tool = kShownOff;
  g_display_switches.basic_axis = 0;
  g_gl_colour_table.records[kColourBackground] = colorref_to_rgba(make_colour(0, 40, 80), 1.0f);
  g_view_state.scale_divisor = 100;
  g_view_state.azimuth = 0;
  g_view_state.elevation = 0;
  // Has to follow the new azimuth and elevation, since the sines are derived from them.
  compute_view_angle_sines();
  // With the rotation centre and the picked point both at the origin, the mark lands in the middle
  // of the 200 x 150 widget, at pixel (100, 75).
  for (double& c : g_view_state.rotation_centre) c = 0;
  g_picked_point.point[0] = g_picked_point.point[1] = g_picked_point.point[2] = 0;
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(2);
  QImage picture = grab_view_picture(view);
  // The view has no parent to delete it, and GTEST_SKIP returns from the test, so the delete must
  // come first.
  if (picture.isNull()) {
    delete view;
    GTEST_SKIP() << "no offscreen OpenGL context";
  }
  EXPECT_EQ(g_view_state.width, 200);
  EXPECT_EQ(g_view_state.height, 150);
  EXPECT_EQ(picture.pixelColor(150, 20), QColor(0, 40, 80)) << "the background";
  EXPECT_EQ(picture.pixelColor(100, 75), QColor(255, 0, 0)) << "the picked point at the centre";
  // The shell's image command reads the same picture, rows bottom first.
  std::vector<uint8_t> pixels;
  int32_t stride = 0, width = 0, height = 0;
  ASSERT_EQ(capture_view_picture(&pixels, &stride, &width, &height), 1);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 150);
  // 200 pixels of 3 bytes give 600 with no row padding, so the buffer holds 600 x 150 = 90000
  // bytes.
  EXPECT_EQ(stride, 600);
  ASSERT_EQ(pixels.size(), 600u * 150u);
  auto colour_at = [&](int x, int y) {
    // Turns a y counted from the top into a bottom-first row: y = 20 is row 129, so pixel (150,
    // 20) starts at byte 129 * 600 + 450 = 77850.
    const uint8_t* p = &pixels[static_cast<size_t>(height - 1 - y) * stride + 3 * x];
    return QColor(p[0], p[1], p[2]);
  };
  EXPECT_EQ(colour_at(150, 20), QColor(0, 40, 80));
  EXPECT_EQ(colour_at(100, 75), QColor(255, 0, 0));
  delete view;
  EXPECT_EQ(capture_view_picture(&pixels, &stride, &width, &height), 0) << "no view, no picture";
}

TEST_F(ViewWidgetTest, MouseAndKeyEventsReachTheHandlers) {
  QWidget* view = create_view_widget(nullptr);
  view->resize(320, 240);
  // The size is set by hand to match the widget, because no picture is grabbed here and the drag's
  // angle depends on the width.
  g_view_state.width = 320;
  g_view_state.height = 240;
  g_view_state.azimuth = 90;
  g_view_state.elevation = 45;
  compute_view_angle_sines();
  g_view_input_state.mouse_mode = kMouseRotate;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers synchronously, so the handler has finished before the next check.
  QApplication::sendEvent(view, &press);
  EXPECT_EQ(g_view_input_state.drag_active, 1);
  // A move reports no button of its own; the held left button appears only in the buttons state.
  QMouseEvent move(QEvent::MouseMove, QPointF(260, 100), QPointF(260, 100), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  // The drag covers 260 - 100 = 160 of 320 pixels, which adds 180 to the starting 90.
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 270.0) << "half the width turns 180 degrees";
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(260, 100), QPointF(260, 100), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  EXPECT_EQ(g_view_input_state.drag_active, 0);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(view, &key);
  // The azimuth was still 270 after the drag, so the change comes from the key.
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 225.0) << "the 1 key";
  delete view;
}

}  // namespace
