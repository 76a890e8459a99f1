// The coordinate-choice pair (see coordinate_choice.h). Stateless.
#include "ui/coordinate_choice.h"

#include "machine/work_offset_frames.h"
#include "nc/config/nc_records.h"

// Tells whether work and machine coordinates can differ, and shows the choice on a radio pair.
bool work_offset_frame_is_rotated() {
  WorkOffsetFrames frames;
  get_work_offset_frames(&frames);
  return frames.current.rotated != 0;
}

bool work_coordinates_differ() {
  const double* origin = g_program_origin.axes;
  // Only X, Y and Z count; an offset on a rotary axis alone does not make the frames differ.
  if (origin[0] != 0.0 || origin[1] != 0.0 || origin[2] != 0.0) return true;
  return work_offset_frame_is_rotated();
}

void show_coordinate_choice(DialogModel* model, int32_t machine_id, int32_t work_id, int32_t choice,
                            bool choice_matters) {
  // Any choice other than kCoordinateChoiceWork checks the machine radio.
  check_radio_button(model, choice == kCoordinateChoiceWork ? work_id : machine_id);
  set_control_enabled(model, machine_id, choice_matters ? 1 : 0);
  set_control_enabled(model, work_id, choice_matters ? 1 : 0);
}
