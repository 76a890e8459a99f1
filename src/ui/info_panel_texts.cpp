// The rule-made texts of the information panel (see info_panel_texts.h).
// Stateless.
#include "ui/info_panel_texts.h"

#include <cmath>
#include <cstdio>

#include "platform/printf_numbers.h"

namespace {

// Exclusive limit for both radius texts: 9999.9 is still printed as a number, 10000.0 already
// becomes a word.
constexpr double kRadiusShownLimit = 10000.0;

// The size leaves room for a suffix of three characters: tab, letter, "(t)" and NUL fill all six
// bytes; anything longer would be cut.
void set_label(char* out, char letter, const char* suffix) {
  std::snprintf(out, kAxisLabelTextSize, "\t%c%s", letter, suffix);
}

void set_fixed(char* out, const char* text) { std::snprintf(out, kAxisLabelTextSize, "\t%s", text); }

}  // namespace

const char* unit_value_format(int32_t unit, bool locked) {
  if (unit == 1000) return locked ? "*\t\t%9.3f" : "\t\t%9.3f";
  if (unit == 100) return locked ? "*\t\t%8.2f" : "\t\t%8.2f";
  return locked ? "*\t\t%10.4f" : "\t\t%10.4f";
}

std::string format_unit_value(int32_t unit, double value, bool locked) {
  return format_printf_numbers(unit_value_format(unit, locked), {value});
}

// The first index is the row number that axis_label_row returns, so both must change together.
void fill_axis_label_table(const char letters[5], bool osp, AxisLabelTable* table) {
  auto& t = table->texts;
  for (int a = 0; a < 5; ++a) {
    set_label(t[0][a], letters[a], "");
    set_label(t[1][a], letters[a], "m");
    set_label(t[2][a], letters[a], a < 3 ? "mt" : "m");
    set_label(t[3][a], letters[a], a < 3 ? "(t)" : "");
    set_label(t[4][a], letters[a], a < 3 ? "(w)" : "");
    set_label(t[5][a], letters[a], a < 3 ? "(r)" : "");
  }
  set_label(t[6][0], letters[0], "(p)");
  set_fixed(t[6][1], osp ? "Y(p)" : "C(p)");
  set_label(t[6][2], letters[2], "");
  set_label(t[6][3], letters[3], "");
  set_fixed(t[6][4], "-");
  // Row 7 unrolls X and row 8 unrolls Y; nullptr marks the column that takes the controller's own
  // fourth letter.
  const char* cylindrical[2][5] = {{"C(c)", "X", "Z(c)", nullptr, "CR"}, {"X", "C(c)", "Z(c)", nullptr, "CR"}};
  for (int r = 0; r < 2; ++r) {
    for (int a = 0; a < 5; ++a) {
      if (cylindrical[r][a] != nullptr) set_fixed(t[7 + r][a], cylindrical[r][a]);
      else set_label(t[7 + r][a], letters[3], "");
    }
  }
}

// The order of the tests is the priority: with TCP and polar interpolation both on, row 3 wins
// over row 6.
int32_t axis_label_row(int32_t display_mode, const AxisLabelConditions& c) {
  if (display_mode == 1) return 1;
  if (display_mode == 2) return 2;
  if (c.tcp_mode != 0) return 3;
  if (c.tilted_frame != 0) return 4;
  if (c.rotation_state != 0) return 5;
  if (c.polar_interpolation != 0) return 6;
  if (c.cylindrical_interpolation != 0) return c.plane_code == 18 || c.plane_code == -18 ? 7 : 8;
  return 0;
}

std::string plane_radius_text(int32_t unit, double radius) {
  // The negated comparison also sends NaN to the text, since NaN compares false.
  if (!(std::fabs(radius) < kRadiusShownLimit)) return "\t*PLANE*";
  return format_unit_value(unit, radius);
}

std::string space_radius_text(int32_t unit, double radius) {
  if (!(std::fabs(radius) < kRadiusShownLimit)) return "\t*LINE*";
  // Only an exact zero gives the dash; 0.0001 with unit 1000 is still formatted as a number.
  if (radius == 0.0) return "\t-";
  return format_unit_value(unit, radius);
}
