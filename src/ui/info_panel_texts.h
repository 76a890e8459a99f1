// The texts of the information panel's cells that follow rules: the number
// formats by the controller's UNIT, the axis label table and which of its
// rows shows, and the measured radii. Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <string>

// The value format of an axis or measured cell by UNIT: 1000 "\t\t%9.3f",
// 100 "\t\t%8.2f", any other "\t\t%10.4f"; with `locked` the same preceded by
// "*".
const char* unit_value_format(int32_t unit, bool locked = false);

// `value` in the UNIT format. Never fails.
std::string format_unit_value(int32_t unit, double value, bool locked = false);

inline constexpr int kAxisLabelRows = 9;
inline constexpr int kAxisLabelTextSize = 6;  // a tab, up to 4 characters, a NUL

struct AxisLabelTable {
  char texts[kAxisLabelRows][5][kAxisLabelTextSize] = {};
};

// Fills `table` from the axis letters of X, Y, Z and the two rotary axes;
// the OSP product (`osp` true) shows Y(p) where the others show C(p) in the
// polar row. Every entry starts with a tab. Never fails.
void fill_axis_label_table(const char letters[5], bool osp, AxisLabelTable* table);

// The interpreter states that choose the label row in the control-point
// mode.
struct AxisLabelConditions {
  int32_t tcp_mode = 0;
  int32_t tilted_frame = 0;
  int32_t rotation_state = 0;
  int32_t polar_interpolation = 0;
  int32_t cylindrical_interpolation = 0;
  int32_t plane_code = 17;
};

// The row of the axis label table that shows: display mode 1 row 1, mode 2
// row 2; mode 0 the first that applies of TCP on (3), tilted frame (4),
// coordinate rotation (5), polar interpolation (6), cylindrical
// interpolation with plane code 18 or -18 (7) or another (8), else row 0.
int32_t axis_label_row(int32_t display_mode, const AxisLabelConditions& conditions);

// The measured circle radius of a plane: "\t*PLANE*" when its absolute value
// is 10000 or more, else the UNIT format.
std::string plane_radius_text(int32_t unit, double radius);

// The measured circle radius in space: "\t*LINE*" when its absolute value is
// 10000 or more, "\t-" when it is 0, else the UNIT format.
std::string space_radius_text(int32_t unit, double radius);
