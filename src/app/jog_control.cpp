// Jogging by hand (see jog_control.h).
#include "app/jog_control.h"

#include "app/manual_tool_placement.h"
#include "app/sound_effect_files.h"

#include "host/info_panel_cells.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/alarm_evaluation.h"
#include "work_model/geometry.h"

// Turns presses and held repeats on the panel's jog cells into moves of the program position. The
// cursor gives a cell code, the code gives a row and a sign, the axis moves and is rounded, and
// the tool is then placed and checked there. A click starts the repeat timer when its step raised
// no alarm, and a tick restarts it until the release. active_code ties these together: the click
// sets it, the tick compares with it and freezes it at -1, and the release tests it.
JogState g_jog_state;

namespace {

constexpr int32_t kFirstRepeatMs = 500;
constexpr int32_t kRepeatMs = 1;
constexpr double kStepGrowth = 1.5;
constexpr double kStepLimit = 1000.0;

const JogServices* g_jog = nullptr;

void start_timer(int32_t ms) {
  g_jog_state.timer_running = 1;
  if (g_jog != nullptr && g_jog->start_timer != nullptr) g_jog->start_timer(ms);
}

void stop_timer() {
  g_jog_state.timer_running = 0;
  if (g_jog != nullptr && g_jog->stop_timer != nullptr) g_jog->stop_timer();
}

void repaint_view() {
  if (g_jog != nullptr && g_jog->repaint_view != nullptr) g_jog->repaint_view();
}

void draw_jog_cells(int32_t pressed_code) {
  if (g_jog != nullptr && g_jog->draw_jog_cells != nullptr) g_jog->draw_jog_cells(pressed_code);
}

// The jog code under (x, y): 2k + 2 for the + cell of row k, 2k + 1 for
// its - cell; 0 outside every row.
int32_t code_at(int32_t x, int32_t y) {
  const InfoPanelCells& cells = g_info_panel_cells;
  // Row 0's right edge splits + from - for all rows, so the rows must share one column layout.
  const bool plus = x < cells.jog_plus[0].right;
  for (int k = 0; k < kJogRowCount; k++) {
    const PanelRect& r = cells.jog_plus[k];
    // A row of zero width is not laid out and must not catch a press.
    if (r.left == r.right) continue;
    if (r.top < y && y < r.bottom) return plus ? 2 * k + 2 : 2 * k + 1;
  }
  return 0;
}

// Moves the row's axis by `delta` and rounds it to the controller's
// increment.
void move_axis(int row, double delta) {
  double position[kAxisCount];
  get_program_position(position);
  const int unit = g_controller_settings.unit;
  position[row] += delta;
  // Going through whole increments keeps repeated steps from piling up fractions smaller than one
  // increment.
  position[row] = static_cast<double>(length_to_increments(position[row], unit)) / unit;
  set_program_position(position);
  begin_panel_drawing(nullptr);
  draw_axis_value_cells(1);
  end_panel_drawing(nullptr);
}

// The place is cut and checked like a worker's step; an alarm ends the jog.
int cut_and_check_place() {
  g_nc_move.motion_type = kMotionRapid;
  const int placed = place_tool_by_hand();
  if (placed == kPlacementOverStroke) {
    repaint_view();
    play_alarm_sounds();
    show_alarm(0, g_file_names.nc_program.c_str(), kAlarmOverStroke);
    return kJogOverStroke;
  }
  if (placed == kPlacementAlarm) {
    save_alarm_position_snapshot();
    repaint_view();
    // Stops the timer of a pressed cell before the sounds and the alarm, so no tick is due during
    // either.
    jog_release();
    play_alarm_sounds();
    show_first_alarm();
    return kJogAlarm;
  }
  repaint_view();
  return kJogMoved;
}

}  // namespace

void install_jog_services(const JogServices* services) { g_jog = services; }

int in_jog_band(int32_t x, int32_t y) {
  const InfoPanelCells& cells = g_info_panel_cells;
  if (cells.jog_plus[0].left == cells.jog_plus[0].right) return 0;
  int32_t bottom = cells.jog_plus[0].bottom;
  for (const PanelRect& r : cells.jog_plus)
    if (r.left != r.right && r.bottom > bottom) bottom = r.bottom;
  const PanelRect band{cells.jog_plus[0].left, cells.jog_plus[0].top, cells.jog_minus[0].right, bottom};
  return rect_hit(band, x, y);
}

int jog_click(int32_t x, int32_t y) {
  JogState& jog = g_jog_state;
  jog.step = 1.0;
  const int32_t code = code_at(x, y);
  if (code != 0) {
    // Code 5 gives row 2 and minus, code 6 gives row 2 and plus.
    const int row = (code - 1) / 2;
    const double sign = code % 2 == 0 ? 1.0 : -1.0;
    move_axis(row, row < 3 ? sign / g_controller_settings.unit : sign);
    jog.active_code = code;
    draw_jog_cells(code);
  }
  const int result = cut_and_check_place();
  if (result == kJogMoved) start_timer(kFirstRepeatMs);
  return code == 0 && result == kJogMoved ? kJogOutside : result;
}

int jog_repeat_tick(int32_t x, int32_t y) {
  JogState& jog = g_jog_state;
  // Restarted before the check: an alarm below stops the timer through jog_release, and a later
  // start would undo that.
  start_timer(kRepeatMs);
  const int32_t code = in_jog_band(x, y) ? code_at(x, y) : 0;
  if (code == 0 || code != jog.active_code) {
    // No cell has the code -1, so moving back onto the cell does not resume the jog.
    jog.active_code = -1;
    draw_jog_cells(0);
    return kJogOutside;
  }
  // The limit is tested before growing, so the step ends near 1478, not at 1000. The first ticks
  // give 1.5, 2.25, 3.375 and 5.06, cut to 1, 2, 3 and 5 increments.
  if (jog.step < kStepLimit) jog.step *= kStepGrowth;
  const int32_t n = static_cast<int32_t>(jog.step);
  const int row = (code - 1) / 2;
  move_axis(row, static_cast<double>(code % 2 == 0 ? n : -n) / g_controller_settings.unit);
  const int result = cut_and_check_place();
  if (result == kJogOverStroke) {
    jog.active_code = -1;
    draw_jog_cells(0);
  }
  return result;
}

void jog_release() {
  if (g_jog_state.active_code != 0) {
    stop_timer();
    draw_jog_cells(0);
  }
}

void reset_jog_control() {
  g_jog_state = JogState{};
  g_jog = nullptr;
}
