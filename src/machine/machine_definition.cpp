// The machine definition reader: the resets before a read, the line loop and
// the derivation after it. This file owns `g_machine_definition` and
// `g_machine_file_state`; the key table is in machine_definition_keys.cpp.
#include "machine/machine_definition.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "host/frame_services.h"
#include "host/machine_reader_services.h"
#include "host/messages.h"
#include "host/panel_services.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "machine/machine_definition_keys.h"
#include "machine/machine_part_models.h"
#include "machine/spindle_direction.h"
#include "machine/tool_change_route.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/controller_settings.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/paths.h"

MachineDefinition g_machine_definition;
MachineFileState g_machine_file_state;

namespace {

constexpr int kMachineLineLimit = 1023;
constexpr double kPi = 3.141592653589793;
constexpr int kAxisIndicatorDisplayList = 1;
constexpr int kBasicModelFilesDisplayList = 3;
constexpr uint8_t kPickedPointRebuild = 2;  // the picked point's "rebuild requested" state

// Step 1 of every read, whether the file opens or not.
void reset_tool_change_settings() {
  MachineDefinition& m = g_machine_definition;
  m.atc_type = kAtcDirect;
  m.t_word_split = 0;
  m.tool_change_position_given = 0;
  m.tool_change_position[kRotary1Index] = 0.0;
  m.tool_change_position[kRotary2Index] = 0.0;
  m.tool_change_route.step_count = 0;
  m.view_center_given = 0;
  reset_tool_change_sequence();
}

// Everything the file can set starts from its default, so that nothing of a
// previous machine survives into a file that omits it.
void reset_before_lines(int32_t reset_vices) {
  g_machine_definition = MachineDefinition{};
  if (!g_define_settings.tool_base_point_given) g_define_settings.tool_base_point = kToolBasePointBottom;
  clear_over_stroke_axis();
  free_machine_part_models();
  clear_machine_model_names(reset_vices);
}

// The kept STROKE RANGE lines whose letter is a rotary letter.
void apply_kept_strokes(const MachineReadState& state) {
  MachineDefinition& m = g_machine_definition;
  const char* letters = g_controller_settings.rotary_letters;
  for (int i = 0; i < state.kept_stroke_count; i++) {
    char letter = state.kept_stroke_letters[i];
    for (int rotary = 0; rotary < 2; rotary++) {
      if (letter == ' ' || letter == '\0' || letter != letters[rotary]) continue;
      int axis = kRotary1Index + rotary;
      m.stroke_range[axis][0] = state.kept_stroke_ranges[i][0];
      m.stroke_range[axis][1] = state.kept_stroke_ranges[i][1];
      m.stroke_on[axis] = 1;
      m.strokes_on = 1;
    }
  }
}

void mark_machine_display_lists() {
  mark_scene_display_list(kAxisIndicatorDisplayList);
  mark_scene_display_list(kFramesDisplayList);
  mark_scene_display_list(kBasicModelFilesDisplayList);
  for (int list = kFirstHeadDisplayList; list <= kLastHeadDisplayList; list++) mark_scene_display_list(list);
  for (int list = kFirstTableDisplayList; list <= kLastTableDisplayList; list++) mark_scene_display_list(list);
  g_scene_dirty_flags.lists[kPickedPointDisplayList].store(kPickedPointRebuild, std::memory_order_release);
}

void derive_rotary_code_signs() {
  ControllerSettings& s = g_controller_settings;
  for (int rotary = 0; rotary < 2; rotary++) {
    char letter = s.rotary_letters[rotary];
    if (letter >= 'A' && letter <= 'C') s.rotary_reversed[rotary] = s.rotary_letter_reversed[letter - 'A'];
  }
}

void derive_table_centre() {
  MachineDefinition& m = g_machine_definition;
  if (m.rotary_type != kRotaryTable) return;
  for (int i = 0; i < 3; i++) m.rotary2_table_centre[i] = m.table_position[i];
  for (int axis : m.rotary2_turned_axes) m.rotary2_table_centre[axis] += m.table_offset[axis];
}

// The fields of one rotary axis that the inclination steps write.
struct RotaryFields {
  int32_t axis;
  int32_t* angle_inclined;
  int32_t* vector_inclined;
  double* vector;
  const double* vector_input;
  double* tilt_cos;
  double* tilt_sin;
  double* azimuth_cos;
  double* azimuth_sin;
};

RotaryFields rotary_fields(int rotary) {
  MachineDefinition& m = g_machine_definition;
  if (rotary == 0)
    return {m.rotary1_axis,       &m.rotary1_angle_inclined, &m.rotary1_vector_inclined,
            m.rotary1_vector,     m.rotary1_vector_input,    &m.rotary1_tilt_cos,
            &m.rotary1_tilt_sin,  &m.rotary1_azimuth_cos,    &m.rotary1_azimuth_sin};
  return {m.rotary2_axis,      &m.rotary2_angle_inclined, &m.rotary2_vector_inclined,
          m.rotary2_vector,    m.rotary2_vector_input,    &m.rotary2_tilt_cos,
          &m.rotary2_tilt_sin, &m.rotary2_azimuth_cos,    &m.rotary2_azimuth_sin};
}

// Inclination by angle: only one axis, AXIS1 ANGLE first.
void derive_angle_inclination(const MachineReadState& state) {
  int rotary = state.axis1_angle != 0.0 ? 0 : state.axis2_angle != 0.0 ? 1 : -1;
  if (rotary < 0) return;
  RotaryFields f = rotary_fields(rotary);
  double t = (rotary == 0 ? state.axis1_angle : state.axis2_angle) * kPi / 180.0;
  *f.angle_inclined = 1;
  *f.tilt_cos = std::cos(t);
  *f.tilt_sin = std::sin(t);
  for (int i = 0; i < 3; i++) f.vector[i] = 0.0;
  f.vector[f.axis] = *f.tilt_cos;
  f.vector[inclination_target_axis(f.axis)] = *f.tilt_sin;
  *f.azimuth_cos = 1.0;
  *f.azimuth_sin = 0.0;
}

// Inclination by vector of one axis about X or Y. Returns false, changing
// nothing, for an axis about Z or a vector without a horizontal part, which
// describe no inclination of that axis.
bool derive_vector_inclination_of(int rotary) {
  RotaryFields f = rotary_fields(rotary);
  int k = f.axis;
  if (k != 0 && k != 1) return false;
  const double* v = f.vector_input;
  double m = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (!(m > 0.0)) return false;
  double tilt = std::atan(v[2] / m);
  *f.tilt_cos = std::cos(tilt);
  *f.tilt_sin = std::sin(tilt);
  // The azimuth of (v[k], v[1 - k]); a quarter turn is kept exact.
  if (v[k] == 0.0) {
    *f.azimuth_cos = 0.0;
    *f.azimuth_sin = v[1 - k] > 0.0 ? 1.0 : -1.0;
  } else {
    double azimuth = std::atan2(v[1 - k], v[k]);
    *f.azimuth_cos = std::cos(azimuth);
    *f.azimuth_sin = std::sin(azimuth);
  }
  double along = *f.tilt_cos;
  f.vector[k] = *f.azimuth_cos * along;
  f.vector[1 - k] = *f.azimuth_sin * along;
  f.vector[2] = *f.tilt_sin;
  return true;
}

// Only one axis is inclined by vector, AXIS1 VECTOR first; a flag that was
// not derived is cleared, so that the kinematics treat that axis as plain.
void derive_vector_inclination() {
  MachineDefinition& m = g_machine_definition;
  int derived = -1;
  if (m.rotary1_vector_inclined) {
    if (derive_vector_inclination_of(0)) derived = 0;
  } else if (m.rotary2_vector_inclined) {
    if (derive_vector_inclination_of(1)) derived = 1;
  }
  if (derived != 0) m.rotary1_vector_inclined = 0;
  if (derived != 1) m.rotary2_vector_inclined = 0;
}

void derive_spindle_direction() {
  MachineDefinition& m = g_machine_definition;
  if (m.angle_head_a == 0.0 && m.angle_head_b == 0.0) {
    const double* d = m.tool_direction;
    if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 1.0) return;
    m.angle_head = 1;
    direction_to_angles(d, &m.angle_head_a, &m.angle_head_c);
    return;
  }
  m.angle_head = 1;
  angles_to_direction(m.angle_head_a, m.angle_head_b, m.angle_head_c, m.tool_direction);
}

// Vices without a VICE MODEL OFFSET line of their own take the last line's.
void fill_vice_offsets() {
  MachinePartModels& p = g_machine_part_models;
  if (p.vice_offset_count < 1) return;
  const double* last = p.vice_model_offsets[p.vice_offset_count - 1];
  for (int vice = p.vice_offset_count; vice < p.vice_model_count; vice++)
    for (int i = 0; i < 3; i++) p.vice_model_offsets[vice][i] = last[i];
}

void derive_after_lines(const MachineReadState& state) {
  MachineDefinition& m = g_machine_definition;
  apply_kept_strokes(state);
  mark_machine_display_lists();
  derive_rotary_code_signs();
  derive_table_centre();
  derive_angle_inclination(state);
  derive_vector_inclination();
  derive_spindle_direction();
  load_machine_models_after_read();
  if (g_controller_settings.heidenhain_dialect) m.atc_type = kAtcDirect;
  if (m.tool_change_position_given) parse_tool_change_route(state.route_text, &m.tool_change_route);
  build_axis_label_table();
  m.table_moving_axis_count =
      static_cast<uint8_t>(m.table_moves_axis[0] + m.table_moves_axis[1] + m.table_moves_axis[2]);
  fill_vice_offsets();
  update_common_offset_frame();
  update_work_offset_frame();
}

int read_lines(LineReader& reader, MachineReadState* state) {
  char line[kMachineLineLimit + 1];
  bool out_of_memory = false;
  while (read_line_piece(reader, line, kMachineLineLimit) > 0) {
    if (read_machine_line(line, state) < 0) out_of_memory = true;
    compute_view_rotation_centre();
  }
  if (line_reader_failed(reader)) return kMachineReadFailed;
  return out_of_memory ? kMachineReadNoMemory : 1;
}

}  // namespace

int read_machine_definition(int32_t reset_vices) {
  reset_tool_change_settings();
  const std::string& name = g_file_names.machine_definition;
  query_file_write_time(name, &g_machine_file_state.file_time);
  LineReader reader;
  if (open_line_reader(reader, name) < 0) {
    g_machine_file_state.file_state = kMachineFileMissing;
    if (has_drive_letter(name)) show_message(name.c_str(), kDriveLetterCaption);
    return kMachineReadNotOpened;
  }
  g_machine_file_state.file_state = kMachineFileRead;
  reset_before_lines(reset_vices);
  MachineReadState state;
  int code = read_lines(reader, &state);
  close_line_reader(reader);
  derive_after_lines(state);
  return code;
}

int check_model_file_readable(const char* path) {
  std::FILE* file = open_file(path, "r");
  if (file) {
    std::fclose(file);
    return 1;
  }
  show_message(path, kModelFileUnreadableCaption);
  return 0;
}

void reset_machine_definition() {
  g_machine_definition = MachineDefinition{};
  g_machine_file_state = MachineFileState{};
}
