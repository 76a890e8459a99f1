// The shell's shared records (see shell_records.h).
#include "host/shell_records.h"

std::atomic<int32_t> g_preset_file_request{0};
std::atomic<int32_t> g_nc_selection_state{0};
InitialControlPoint g_initial_control_point;
RunStartPositions g_run_start_positions;
MainWindowLayout g_main_window_layout;

void compute_axis_indicator_scales(int32_t width, int32_t height) {
  // Clamping keeps the divisions finite for an empty view: width 0 counts as 1, giving s[8] = 79.
  double w = width < 1 ? 1.0 : width;
  double h = height < 1 ? 1.0 : height;
  double* s = g_main_window_layout.axis_indicator_scales;
  s[0] = 7.0 / h;
  s[1] = 7.0 / w;
  s[2] = 8.0 / w;
  s[3] = 10.0 / w;
  s[4] = 8.0 / h;
  s[5] = 10.0 / h;
  s[6] = 60.0 / w;
  s[7] = 60.0 / h;
  // A position rather than a length, hence the -1: a width of 800 gives 0.1 - 1 = -0.9.
  s[8] = 80.0 / w - 1.0;
  s[9] = 80.0 / h - 1.0;
}

void reset_shell_records() {
  g_preset_file_request = 0;
  g_nc_selection_state = 0;
  g_initial_control_point = InitialControlPoint{};
  g_run_start_positions = RunStartPositions{};
  // This also zeroes the axis indicator scales, so compute_axis_indicator_scales must run again
  // before they are used.
  g_main_window_layout = MainWindowLayout{};
}
