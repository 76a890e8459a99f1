// The commands' shared pieces (see command_helpers.h).
#include "app/command_helpers.h"

#include <cstdio>

#include "app/batch_log.h"
#include "app/dialog_services.h"
#include "app/command_handlers.h"
#include "host/messages.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/work_offset_frames.h"

namespace {

// The first index is the axis number 0 to 2 that the loop in box_corners_in_order counts; the
// second picks the Japanese or the English text for ui_text.
const char* const kReversedAxisText[3][2] = {
    {"X値の最大最小が逆転しています", "The maximum and the minimum of X value are reversed."},
    {"Y値の最大最小が逆転しています", "The maximum and the minimum of Y value are reversed."},
    {"Z値の最大最小が逆転しています", "The maximum and the minimum of Z value are reversed."},
};

}  // namespace

// Every mode other than idle counts as an active run.
bool command_run_active() { return g_simulation_run_state.run_mode != kRunModeIdle; }

void log_record_line(const char* head, const char* text) {
  open_batch_log();
  write_batch_log_line(head);
  write_batch_log_text(text);
  close_batch_log();
}

bool box_corners_in_order(const double* minimum, const double* maximum) {
  for (int axis = 0; axis < 3; axis++) {
    // Equal values fail this test as well, so a box with no thickness on an axis gets the reversed
    // message, and so does a NaN.
    if (minimum[axis] < maximum[axis]) continue;
    show_message(ui_text(kReversedAxisText[axis][0], kReversedAxisText[axis][1]), "ZELMORVEGA");
    return false;
  }
  return true;
}

CylinderWorkDefinition cylinder_of_definition(const InitialWorkDefinition& d) {
  CylinderWorkDefinition c{};
  c.axis = d.cylinder_axis;
  for (int k = 0; k < 3; k++) c.base[k] = d.cylinder_base[k];
  c.length = d.cylinder_length;
  // With axis 2, base Z 50 and length -20 the base becomes 30 and the length 20, the same solid
  // measured from its lower end. The axis test keeps the index inside `base`; with another axis
  // number the length stays negative.
  if (c.length < 0 && c.axis >= 0 && c.axis <= 2) {
    c.base[c.axis] += c.length;
    c.length = -c.length;
  }
  c.outer_radius = d.cylinder_outer_diameter / 2;
  c.inner_radius = d.cylinder_inner_diameter / 2;
  return c;
}

WorkCoordinateFrame current_work_coordinate_frame() {
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  WorkCoordinateFrame frame;
  frame.rotated = frames.current.rotated;
  frame.shifted = frames.current.shifted;
  for (int k = 0; k < 3; k++) frame.origin[k] = frames.current.origin[k];
  for (int k = 0; k < 9; k++) {
    frame.rotation[k] = frames.current.rotation[k];
    frame.inverse_rotation[k] = frames.current.inverse_rotation[k];
  }
  return frame;
}

bool file_opens(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

const char* program_side_question() {
  return ui_text("プログラム側ディレクトリのものでもよいですか？", "Is the one of the program side folder acceptable?");
}

bool work_dialog_accepted(int32_t template_id) { return run_work_dialog(template_id) != 0; }

std::string name_without_extension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the slash
  // at 3, so the path comes back whole. Both slash kinds count as separators.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}
