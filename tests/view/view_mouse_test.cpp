// The view's mouse tables through the toolkit-free handlers, with a fake
// window that records repaints, timers, the menu and the basis point box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/display_settings.h"
#include "host/scene_dirty_flags.h"
#include "view/measuring.h"
#include "view/view_input_state.h"
#include "view/view_mouse.h"
#include "view/view_state.h"
#include "view/view_window_services.h"

namespace {

// Drives the mouse, wheel, timer and resize handlers with made-up events and tick values, so
// neither a real window nor a clock takes part. What the handlers ask of the window lands in the
// counters here, reached through g_fake, and the tests compare them with the global camera and
// input state. A drag is a press, a move and a release in that order, and the ticks they carry
// decide whether a spin follows.
struct FakeWindow {
  int repaints = 0;
  int repaints_now = 0;
  std::vector<int32_t> started, stopped;
  int menus = 0;
  int boxes_shown = 0, boxes_hidden = 0;
  int32_t cursor = -1;
};

// The service lambdas capture nothing, so they find the current fixture's window through this
// pointer. They do not test it for null: it must be set while the services are installed.
FakeWindow* g_fake = nullptr;

// The entries are matched by position, so this order must follow the member order of
// ViewWindowServices. The null entries are services these tests do not record.
const ViewWindowServices kFakeServices = {
    [] { g_fake->repaints++; },
    [] { g_fake->repaints_now++; },
    [](int32_t cursor) { g_fake->cursor = cursor; },
    [](int32_t id, int32_t) { g_fake->started.push_back(id); },
    [](int32_t id) { g_fake->stopped.push_back(id); },
    nullptr,
    [](int32_t, int32_t) { g_fake->menus++; },
    [](int32_t show, int32_t, int32_t) { (show ? g_fake->boxes_shown : g_fake->boxes_hidden)++; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

struct MouseFixture : ::testing::Test {
  FakeWindow window;
  ViewState view = g_view_state;
  ViewInputState input = g_view_input_state;
  ViewSettingValues settings = g_view_setting_values;
  void SetUp() override {
    // Set before the services that use it are installed; TearDown goes the other way round and
    // removes the services first.
    g_fake = &window;
    install_view_window_services(&kFakeServices);
    reset_view_input_state();
    g_view_state.width = 320;
    g_view_state.height = 240;
    g_view_state.zoom = 1.0;
    g_view_state.azimuth = 90;
    g_view_state.elevation = 45;
    compute_view_angle_sines();
  }
  void TearDown() override {
    install_view_window_services(nullptr);
    g_fake = nullptr;
    g_view_state = view;
    g_view_input_state = input;
    g_view_setting_values = settings;
    g_scene_dirty_flags.lists[1].store(0);
  }
  // The left button counts as held unless 0 is passed, which is what a release or a right-button
  // event needs.
  static ViewMouseEvent at(int32_t x, int32_t y, uint32_t tick, int32_t left = 1) {
    ViewMouseEvent e;
    e.x = x, e.y = y, e.tick = tick, e.left_down = left;
    return e;
  }
  // Press at (100, 100) at tick 1000, move right by 20 at `move_tick`, release at `release_tick`.
  // A zoom drag holds Ctrl.
  void flick(int32_t mode, uint32_t move_tick, uint32_t release_tick) {
    g_view_input_state.mouse_mode = mode;
    ViewMouseEvent press = at(100, 100, 1000), move = at(120, 100, move_tick);
    // The comparison is made first and its result goes to both events, so Ctrl is 1 for a zoom
    // drag and 0 otherwise.
    press.ctrl = move.ctrl = mode == kMouseZoom;
    // The remembered Ctrl flag is made to agree with the events before the press is handled.
    g_view_input_state.ctrl_flag = press.ctrl;
    view_left_press(press);
    view_mouse_move(move);
    view_left_release(at(120, 100, release_tick, 0));
  }
};

TEST_F(MouseFixture, AFlickWithin75MillisecondsSpins) {
  struct Case {
    const char* what;
    int32_t mode;
    uint32_t release_after;
    int spins;
  };
  // The first two rows pin the limit from both sides: 74 ms spins, 75 ms does not. Zoom and pan
  // are released after only 10 ms, so there it is the mode and not the time that prevents the
  // spin.
  const Case cases[] = {
      {"released 74 ms after the last turn", kMouseRotate, 74, 1},
      {"released 75 ms after", kMouseRotate, 75, 0},
      {"released much later", kMouseRotate, 400, 0},
      {"a zoom drag", kMouseZoom, 10, 0},
      {"a pan drag", kMousePan, 10, 0},
  };
  for (const Case& c : cases) {
    // Assigning a fresh value keeps the object's address, so g_fake stays valid while the counters
    // start from zero.
    window = FakeWindow{};
    reset_view_input_state();
    flick(c.mode, 1020, 1020 + c.release_after);
    EXPECT_EQ(g_view_input_state.spin_running, c.spins) << c.what;
    EXPECT_EQ(static_cast<int>(window.started.size()), c.spins) << c.what;
    EXPECT_EQ(g_view_input_state.mouse_mode, kMouseRotate) << c.what << ": the drag ends in mode 11";
    stop_view_spin();
  }
}

TEST_F(MouseFixture, TheSpinTimerTurnsByTheFlickStepUntilStopped) {
  flick(kMouseRotate, 1020, 1030);  // 20 px: 9 steps of 2.5 degrees
  ASSERT_EQ(g_view_input_state.spin_running, 1);
  double after_drag = g_view_state.azimuth;
  EXPECT_DOUBLE_EQ(after_drag, 112.5);
  // Each tick repeats the 22.5 degrees of the drag: 112.5, then 135, then 157.5.
  view_timer(kSpinTimer, 1040);
  view_timer(kSpinTimer, 1050);
  EXPECT_DOUBLE_EQ(g_view_state.azimuth, 157.5);
  EXPECT_EQ(window.repaints_now, 1 + 2) << "the drag movement and each tick";
  view_left_press(at(5, 200, 1100));  // a press stops the spin
  EXPECT_EQ(g_view_input_state.spin_running, 0);
  ASSERT_EQ(window.stopped.size(), 1u);
  EXPECT_EQ(window.stopped[0], kSpinTimer);
}

TEST_F(MouseFixture, FourWheelNotchesZoomByElevenTenthsToTheFourthAndRepaintOnce) {
  // Notches every 10 ms, the settle timer ticking every 25 ms from the first.
  view_wheel(120, 1000);
  view_wheel(120, 1010);
  view_wheel(120, 1020);
  view_timer(kWheelTimer, 1025);
  view_wheel(120, 1030);
  // A delta of 120 is one notch and multiplies the zoom by 1.1 at once; only the repaint waits for
  // the wheel to settle.
  EXPECT_NEAR(g_view_state.zoom, std::pow(1.1, 4), 1e-12);
  ASSERT_EQ(window.started.size(), 1u) << "one settle timer";
  EXPECT_EQ(window.started[0], kWheelTimer);
  view_timer(kWheelTimer, 1050);
  view_timer(kWheelTimer, 1075);
  EXPECT_EQ(window.repaints + window.repaints_now, 0) << "quiet for 45 ms only";
  // The last notch came at 1030, so these ticks are 70 to 170 ms after it. One of them must
  // repaint and end the settling, and the later ones must not repaint again. The exact delay is
  // left open.
  for (uint32_t tick = 1100; tick <= 1200; tick += 25) view_timer(kWheelTimer, tick);
  EXPECT_EQ(window.repaints + window.repaints_now, 1);
  EXPECT_EQ(g_view_input_state.wheel_settling, 0);
  // -360 / 120 is three steps back, from 1.1 to the fourth to 1.1.
  view_wheel(-360, 2000);
  EXPECT_NEAR(g_view_state.zoom, std::pow(1.1, 1), 1e-12) << "three notches at once";
  g_view_setting_values.wheel_zoom_reverse = 1;
  // Half a notch still counts as one whole step. Reversed, it divides instead of multiplying, from
  // 1.1 to 1.0.
  view_wheel(60, 2010);
  EXPECT_NEAR(g_view_state.zoom, 1.0, 1e-12) << "REVERSE";
}

TEST_F(MouseFixture, ASmallRubberBandChangesNothingAndALargerOneZooms) {
  // The band is switched on directly, without the key that normally starts it.
  g_view_input_state.band_active = 1;
  const ViewState before = g_view_state;
  view_left_press(at(100, 100, 1000));
  view_mouse_move(at(103, 110, 1010));
  view_left_release(at(103, 110, 1020, 0));
  EXPECT_EQ(g_view_state.zoom, before.zoom);
  for (int i = 0; i < 3; i++) EXPECT_EQ(g_view_state.rotation_centre[i], before.rotation_centre[i]);
  EXPECT_EQ(g_view_input_state.band_active, 1) << "3 x 10 pixels: the band stays";
  // Dragged on to 80 x 40 pixels around (140, 120): zoom × min(320 / 80, 240 / 40) = 4,
  // the empty background's middle panned to the centre.
  view_mouse_move(at(180, 140, 1030));
  // No second press was sent: the corner at (100, 100) survived the first release, which is why
  // the band now measures 80 x 40.
  view_left_release(at(180, 140, 1040, 0));
  EXPECT_EQ(g_view_input_state.band_active, 0);
  EXPECT_DOUBLE_EQ(g_view_state.zoom, 4.0);
  EXPECT_NE(g_view_state.rotation_centre[0] + g_view_state.rotation_centre[1], 0.0);
}

TEST_F(MouseFixture, ARightClickNearTheOriginOpensTheBasisBoxElsewhereTheMenu) {
  ViewMouseEvent e = at(5, 5, 1000, 0);
  e.right_down = 1;
  view_right_press(e);
  // The release reuses the same event with the button up. It must not count as the button action
  // that closes the box.
  e.right_down = 0;
  view_right_release(e);
  EXPECT_EQ(window.boxes_shown, 1);
  EXPECT_EQ(window.boxes_hidden, 0) << "the box stays after its own click";
  EXPECT_EQ(g_view_input_state.basis_box_shown, 1);
  EXPECT_EQ(window.menus, 0);
  view_left_press(at(50, 50, 1100));  // the next button action closes it
  EXPECT_EQ(window.boxes_hidden, 1);
  // The whole event is replaced, so the button has to be set again. (5, 5) is near enough to the
  // origin for the box and (15, 10) is not; the limit between them is not pinned.
  e = at(15, 10, 1200, 0);
  e.right_down = 1;
  view_right_press(e);
  EXPECT_EQ(window.menus, 1);
  EXPECT_EQ(g_view_input_state.popup_menu_open, 1);
  EXPECT_EQ(window.boxes_shown, 1);
}

TEST_F(MouseFixture, TheRightButtonDuringADragPans) {
  g_view_setting_values.move_switch_on_down = 0;  // RBUTTONCLICK
  view_left_press(at(100, 100, 1000));
  ViewMouseEvent e = at(100, 100, 1010);
  e.right_down = 1;
  view_right_press(e);
  EXPECT_EQ(g_view_input_state.mouse_mode, kMousePan);
  // No release is sent in between: with this setting the presses themselves switch panning on and
  // off.
  view_right_press(e);
  EXPECT_EQ(g_view_input_state.mouse_mode, kMouseRotate) << "a second click switches back";
}

TEST_F(MouseFixture, ModeCommandsForgetTheMeasuredPointsUnlessCtrlIsHeld) {
  g_measure_results.count = 3;
  EXPECT_EQ(view_mouse_mode_command(250, 1), 1);
  EXPECT_EQ(g_view_input_state.mouse_mode, kMouseMeasure);
  // With Ctrl as the second argument the three points stay; the next command passes 0 and the
  // count drops to 0.
  EXPECT_EQ(g_measure_results.count, 3);
  view_mouse_mode_command(254, 0);
  EXPECT_EQ(g_view_input_state.mouse_mode, kMouseShowBlock);
  EXPECT_EQ(g_measure_results.count, 0);
  view_mouse_mode_command(261, 0);
  view_left_press(at(50, 50, 1000));
  EXPECT_EQ(g_view_input_state.pen_latch, 1) << "a click in mode 14 blocks the keys";
  view_mouse_mode_command(257, 0);
  EXPECT_EQ(g_view_input_state.mouse_mode, kMouseRotate);
  EXPECT_EQ(g_view_input_state.pen_latch, 0) << "until another mode is chosen";
  // The neighbouring number 258 is not a mode command, and the 0 tells the caller so.
  EXPECT_EQ(view_mouse_mode_command(258, 0), 0);
}

TEST_F(MouseFixture, AZeroHeightKeepsTheLastAspectRatio) {
  view_resize(640, 480);
  // The height is the divisor of the aspect ratio, so a 0 must not replace the stored 480.
  view_resize(640, 0);
  EXPECT_EQ(g_view_state.width, 640);
  EXPECT_EQ(g_view_state.height, 480);
}

}  // namespace
