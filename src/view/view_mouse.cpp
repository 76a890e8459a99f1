// The view's mouse and timer handlers (see view_mouse.h).
#include "view/view_mouse.h"

#include <cstdlib>

#include "host/display_settings.h"
#include "host/panel_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/sound_effects.h"
#include "machine/machine_definition.h"
#include "nc/config/nc_records.h"
#include "view/measuring.h"
#include "view/picked_block_lookup.h"
#include "view/view_images.h"
#include "view/view_input_state.h"
#include "view/view_navigation.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "view/view_window_services.h"

namespace {

ViewInputState& input() { return g_view_input_state; }
// When this switch is on, the buttons and keys held at each event choose the drag mode; when off,
// a mode chosen earlier tends to persist.
bool move_switch_on_down() { return g_view_setting_values.move_switch_on_down != 0; }

int32_t drag_cursor(int32_t mode) {
  if (mode == kMouseZoom) return kViewCursorZoom;
  if (mode == kMousePan) return kViewCursorPan;
  return kViewCursorRotate;
}

void set_mode(int32_t mode) {
  input().mouse_mode = mode;
  set_view_cursor(drag_cursor(mode));
}

void redraw_picked_cells() {
  begin_panel_drawing(nullptr);
  draw_picked_point_cells();
  end_panel_drawing(nullptr);
}

// Turns the two band points from client pixels into view coordinates from -1 to 1 with y upwards,
// going round the rectangle from the start corner. In an 800 by 600 view the pixel (200, 150)
// becomes (-0.5, 0.5). The divisions rely on view_resize never storing a zero size.
void set_band_corners() {
  ViewInputState& in = input();
  const double w = g_view_state.width, h = g_view_state.height;
  const int32_t xs[4] = {in.band_start[0], in.band_current[0], in.band_current[0], in.band_start[0]};
  const int32_t ys[4] = {in.band_start[1], in.band_start[1], in.band_current[1], in.band_current[1]};
  for (int k = 0; k < 4; k++) {
    in.band_corners[2 * k] = 2.0 * xs[k] / w - 1.0;
    in.band_corners[2 * k + 1] = 1.0 - 2.0 * ys[k] / h;
  }
}

void click_in_mode(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  const int32_t cursor[2] = {e.x, e.y};
  switch (in.mouse_mode) {
    case kMousePen:
      set_view_cursor(kViewCursorPen);
      begin_panel_drawing(nullptr);
      end_panel_drawing(nullptr);
      in.pen_latch = 1;
      break;
    case kMouseMeasure:
      set_view_cursor(kViewCursorPick);
      if (!pick_nearest_path_point(cursor, e.shift)) {
        set_measure_message("そこは計測不能です");
      } else if (g_scene_dirty_flags.lists[kPickedPointDisplayList].load() == 2) {
        set_measure_message("計測OK");
        redraw_picked_cells();
        add_measure_point(nullptr);
      }
      repaint_view_now();
      break;
    case kMouseTwoStateFirst:
      set_view_cursor(kViewCursorModeFirst + in.mouse_mode - 1);
      in.sub_mode = 1;
      break;
    case kMouseTwoStateSecond:
      set_view_cursor(kViewCursorModeFirst + in.mouse_mode - 1);
      in.sub_mode = 2;
      pick_nearest_path_point(cursor, e.shift);
      break;
    case kMouseSound:
      set_view_cursor(kViewCursorModeFirst + in.mouse_mode - 1);
      in.sound_mode_pressed = 1;
      break;
    case kMouseShowBlock:
      set_view_cursor(kViewCursorModeFirst + in.mouse_mode - 1);
      // A failed pick adds no point, but the repaint, the cells and the block display below still
      // run.
      if (pick_nearest_path_point(cursor, e.shift)) add_measure_point(nullptr);
      repaint_view_now();
      redraw_picked_cells();
      show_block_of_picked_point();
      break;
    default: break;
  }
}

void release_band(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  set_view_cursor(kViewCursorWait);
  in.band_current[0] = e.x;
  in.band_current[1] = e.y;
  int32_t w = std::abs(in.band_current[0] - in.band_start[0]);
  int32_t h = std::abs(in.band_current[1] - in.band_start[1]);
  // A band of 4 pixels or less in either direction is not zoomed. band_active and band_started
  // stay set, so the start corner is kept, later moves go on stretching the band and the next
  // release tries again.
  if (w <= 4 || h <= 4) {
    set_view_cursor(kViewCursorRubberBand);
    return;
  }
  const int32_t middle[2] = {(in.band_start[0] + in.band_current[0]) / 2, (in.band_start[1] + in.band_current[1]) / 2};
  // Recentre before zooming: when no surface is hit, the centre is panned by a distance that
  // depends on the current zoom.
  pick_or_pan_at(middle, 1, g_view_state.rotation_centre);
  int32_t view_w = g_view_state.width, view_h = g_view_state.height;
  // The side with the smaller ratio sets the zoom, so that the band fits. A 200 by 100 band in an
  // 800 by 600 view compares 4 with 6 and multiplies the zoom by 4.
  if (view_w / w < view_h / h) g_view_state.zoom *= static_cast<double>(view_w) / w;
  else g_view_state.zoom *= static_cast<double>(view_h) / h;
  in.band_active = 0;
  in.band_started = 0;
  in.redraw_request = 1;
  repaint_view_now();
  show_floating_panels(1);
  focus_view();
  set_view_cursor(view_mode_cursor());
}

}  // namespace

// The drag modes, measuring and the pen are tested before the numbered range, whose cursors lie in
// mode order. A mode that fits no test, such as 1, gets the arrow.
int32_t view_mode_cursor() {
  int32_t mode = input().mouse_mode;
  if (mode >= kMouseRotate && mode <= kMousePan) return drag_cursor(mode);
  if (mode == kMouseMeasure) return kViewCursorPick;
  if (mode == kMousePen) return kViewCursorPen;
  if (mode >= 2 && mode <= 9) return kViewCursorModeFirst + mode - 1;
  return kViewCursorArrow;
}

// Can be called with no spin running: the timer is stopped only if its flag is set, and the cursor
// is set from the current mode in either case.
void stop_view_spin() {
  ViewInputState& in = input();
  in.spin_running = 0;
  if (in.spin_timer) stop_view_timer(kSpinTimer);
  in.spin_timer = 0;
  set_view_cursor(view_mode_cursor());
}

// An open basis box, an open popup menu and an active band each use up the press, in that order,
// before the mouse is captured or a drag begins.
void view_left_press(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  if (in.basis_box_shown) {
    show_view_basis_box(0, 0, 0);
    in.basis_box_shown = 0;
    return;
  }
  if (in.popup_menu_open) {
    in.popup_menu_open = 0;
    return;
  }
  if (in.band_active) {
    // A second press during a started band must not move its start corner.
    if (in.band_started) return;
    set_view_cursor(kViewCursorZoom);
    in.band_start[0] = in.band_current[0] = e.x;
    in.band_start[1] = in.band_current[1] = e.y;
    in.band_started = 1;
    set_band_corners();
    return;
  }
  capture_view_mouse(1);
  in.drag_origin[0] = e.x;
  in.drag_origin[1] = e.y;
  stop_view_spin();
  if (in.mouse_mode >= kMouseRotate && in.mouse_mode <= kMousePan) {
    // Panning needs both the event's button state and the flag set by view_right_press. A right
    // press that merely swapped the sub mode does not set that flag, so it does not count here.
    if (e.right_down && in.right_button) {
      if (move_switch_on_down()) in.mouse_mode = kMousePan;
    } else if (e.ctrl && in.ctrl_flag) {
      in.mouse_mode = kMouseZoom;
    } else if (move_switch_on_down()) {
      in.mouse_mode = kMouseRotate;
    }
    set_view_cursor(drag_cursor(in.mouse_mode));
    in.drag_active = 1;
    // Clearing both values keeps a press and release without a turn from starting a spin with the
    // step of an earlier drag.
    in.spin_step = 0;
    in.last_drag_tick = 0;
    return;
  }
  click_in_mode(e);
}

void view_mouse_move(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  in.cursor[0] = e.x;
  in.cursor[1] = e.y;
  if (in.band_active) {
    if (!in.band_started) {
      set_view_cursor(kViewCursorZoom);
      return;
    }
    in.band_current[0] = e.x;
    in.band_current[1] = e.y;
    // Bit 0 means left of the start and bit 1 means above it, so a pointer up and to the left
    // gives 1 + 2 = 3, the last of four consecutive cursors.
    int32_t quadrant = (e.x < in.band_start[0] ? 1 : 0) + (e.y < in.band_start[1] ? 2 : 0);
    set_view_cursor(kViewCursorBandFirst + quadrant);
    set_band_corners();
    repaint_view_now();
    return;
  }
  if (in.drag_active) {
    // The left button is no longer held, so this move must not turn, zoom or pan the view.
    if (!e.left_down) {
      set_mode(kMouseRotate);
      return;
    }
    // The mode is worked out again on each move. With the switch off, a held right button keeps
    // the mode, Ctrl changes rotation to zoom, and letting go of Ctrl returns zoom to rotation
    // while a pan stays a pan.
    int32_t mode = in.mouse_mode;
    if (e.right_down && in.right_button) {
      if (move_switch_on_down()) mode = kMousePan;
    } else if (e.ctrl) {
      if (move_switch_on_down() || mode == kMouseRotate) mode = kMouseZoom;
    } else if (move_switch_on_down() || mode == kMouseZoom) {
      mode = kMouseRotate;
    }
    // Store the mode before calling drag_view, which reads it from the shared state.
    in.mouse_mode = mode;
    drag_view(e.x, e.y, e.tick);
    repaint_view_now();
    set_view_cursor(drag_cursor(mode));
    return;
  }
  if (!in.wheel_settling) focus_view();
}

void view_left_release(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  in.sub_mode = 0;
  if (in.band_active) {
    release_band(e);
    return;
  }
  if (in.drag_active) {
    in.release_tick = e.tick;
    in.drag_active = 0;
    // Whatever the drag was doing, the next one starts from rotation.
    in.mouse_mode = kMouseRotate;
    capture_view_mouse(0);
    set_view_cursor(kViewCursorRotate);
    // drag_view leaves last_drag_tick at 0 after a zoom or pan step, so those do not count as a
    // flick. With the last turn at tick 1000, a release at 1074 may spin and one at 1075 may not.
    // The unsigned difference also holds when the tick counter wraps.
    bool recent = in.last_drag_tick != 0 && e.tick - in.last_drag_tick < kFlickMilliseconds;
    if (in.spin_step != 0 && recent) {
      in.spin_running = 1;
      set_view_cursor(kViewCursorSpin);
      in.spin_timer = 1;
      start_view_timer(kSpinTimer, kSpinTimerPeriod);
    }
    return;
  }
  MeasureResults& m = g_measure_results;
  // The last measured point loses its flag on release; the count test keeps the index from
  // becoming -1.
  if (m.count > 0) m.flags[m.count - 1] = 0;
  if (g_define_settings.sound) {
    stop_sound_effects();
    if (in.sound_mode_pressed) play_sound_effect("paperoku.wav");
  }
  in.sound_mode_pressed = 0;
  capture_view_mouse(0);
  set_view_cursor(view_mode_cursor());
}

void view_right_press(const ViewMouseEvent& e) {
  ViewInputState& in = input();
  // While the left button holds a two-state mode, the right button swaps state 1 and 2 and opens
  // neither box nor menu.
  if (in.sub_mode > 0) {
    in.sub_mode = in.sub_mode == 1 ? 2 : 1;
    set_view_cursor(in.sub_mode == 1 ? 265 : 266);
    return;
  }
  in.right_button = 1;
  if (in.drag_active) {
    if (move_switch_on_down()) set_mode(kMousePan);
    else set_mode(in.mouse_mode == kMouseRotate ? kMousePan : kMouseRotate);
    return;
  }
  if (in.basis_box_shown) {
    show_view_basis_box(0, 0, 0);
    in.basis_box_shown = 0;
  }
  // The sum of the coordinates forms a triangle in the top left corner: (12, 7) gives 19 and opens
  // the box, while (12, 8) gives 20 and opens the menu.
  if (std::abs(e.x) + std::abs(e.y) < kBasisBoxReach) {
    show_view_basis_box(1, e.x, e.y);
    in.basis_box_shown = 1;
    in.basis_box_just_opened = 1;
    return;
  }
  in.sound_mode_pressed = 0;
  in.sub_mode = 0;
  // view_left_press reads this flag and uses up the next left press to clear it.
  in.popup_menu_open = 1;
  show_view_context_menu(e.x, e.y);
}

void view_right_release(const ViewMouseEvent&) {
  ViewInputState& in = input();
  in.right_button = 0;
  if (in.basis_box_shown) {
    // The release of the press that opened the box belongs to the box.
    if (in.basis_box_just_opened) {
      in.basis_box_just_opened = 0;
      return;
    }
    show_view_basis_box(0, 0, 0);
    in.basis_box_shown = 0;
    return;
  }
  if (!in.drag_active) {
    // With the switch on, a right release outside a drag returns modes above 10 to rotation,
    // except the pen. The numbered modes up to 10 stay chosen.
    if (in.mouse_mode > 10 && in.mouse_mode != kMousePen && move_switch_on_down()) in.mouse_mode = kMouseRotate;
    return;
  }
  // With the switch off and no Ctrl flag, the mode set by the right press outlasts the release, so
  // a pan can go on with the left button alone.
  if (in.ctrl_flag) set_mode(kMouseZoom);
  else if (move_switch_on_down()) set_mode(kMouseRotate);
}

void view_wheel(int32_t delta, uint32_t tick) {
  ViewInputState& in = input();
  // Small movements still give a whole step: 30 gives 1 and -120 gives -1. Larger ones are divided
  // and cut towards zero, so 360 gives 3 and 200 gives 1.
  int32_t steps = delta >= -120 && delta <= 120 ? (delta > 0 ? 1 : -1) : delta / 120;
  if (g_view_setting_values.wheel_zoom_reverse) steps = -steps;
  zoom_view_by_steps(steps);
  in.last_wheel_tick = tick;
  // A running timer is left alone; the new tick stored above is enough to put off the settling in
  // view_timer.
  if (in.wheel_timer) return;
  in.wheel_settling = 1;
  in.wheel_timer = 1;
  start_view_timer(kWheelTimer, kWheelTimerPeriod);
}

void view_timer(int32_t id, uint32_t tick) {
  ViewInputState& in = input();
  ViewState& v = g_view_state;
  if (id == kSpinTimer) {
    // spin_step holds the last drag's count of 2.5 degree steps, so a count of 3 turns the view
    // 7.5 degrees per timer tick, with the sign giving the direction.
    double step = in.spin_step * 2.5;
    if (in.spin_direction == 1) {
      turn_view_azimuth(step);
    } else {
      v.elevation += step;
      if (v.elevation >= 360.0) v.elevation -= 360.0;
      if (v.elevation < 0.0) v.elevation += 360.0;
    }
    // The sines must follow the new angles before the repaint, since view calculations such as
    // pan_view use the stored values.
    compute_view_angle_sines();
    mark_scene_display_list(1);
    in.redraw_request = 1;
    repaint_view_now();
  } else if (id == kWheelTimer) {
    // The timer keeps ticking until more than the quiet time has passed since the last wheel turn;
    // then one repaint serves the whole series.
    if (!in.wheel_timer || tick - in.last_wheel_tick <= kWheelQuietMilliseconds) return;
    stop_view_timer(kWheelTimer);
    in.wheel_timer = 0;
    in.wheel_settling = 0;
    in.redraw_request = 1;
    request_view_repaint();
  } else if (id == kAnimationTimer) {
    in.animation_counter = (in.animation_counter + 1) % 36;
  }
}

int view_mouse_mode_command(int32_t id, int32_t ctrl) {
  ViewInputState& in = input();
  int32_t mode = 0;
  if (id == 248) mode = kMouseTwoStateFirst;
  else if (id == 249) mode = kMouseTwoStateSecond;
  else if (id >= 250 && id <= 256) mode = id - 249;
  else if (id == 257) mode = kMouseRotate;
  else if (id == 261) mode = kMousePen;
  // An unknown id leaves before any state is touched.
  if (mode == 0) return 0;
  in.mouse_mode = mode;
  in.pen_latch = 0;  // choosing a mode ends the pen mode's key block
  set_view_cursor(view_mode_cursor());
  in.popup_menu_open = 0;
  if (id <= 256) {
    if (!ctrl) g_measure_results.count = 0;
    redraw_picked_cells();
  }
  return 1;
}

void view_resize(int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  set_view_capture_size(width, height);
  // The capture size takes the zero, but the view size does not, because the band, drag and pan
  // calculations divide by values derived from it.
  if (height == 0 || width == 0) return;
  g_view_state.width = width;
  g_view_state.height = height;
}

void update_animation_timer() {
  const MachineDefinition& m = g_machine_definition;
  ViewInputState& in = input();
  bool tables = m.rotary_type == kRotaryTable || m.rotary_type == kRotaryMix;
  bool turning = m.table1_type == kTableLathe || m.table2_type == kTableLathe || g_nc_modal_state.lathe_modes[0] ||
                 g_nc_modal_state.lathe_modes[1];
  bool real_cut = g_simulation_run_state.run_mode.load() == kRunModeRealCut;
  if (!in.animation_timer) {
    if (real_cut && tables && turning) {
      in.animation_timer = 1;
      start_view_timer(kAnimationTimer, kAnimationTimerPeriod);
    }
    return;
  }
  // A running timer has its own stop test: with rotary tables it ends when nothing is turning,
  // without them when the run is not a real cut. The counter returns to 0 so that the next start
  // begins from there.
  if ((tables && !turning) || (!tables && !real_cut)) {
    stop_view_timer(kAnimationTimer);
    in.animation_timer = 0;
    in.animation_counter = 0;
  }
}
