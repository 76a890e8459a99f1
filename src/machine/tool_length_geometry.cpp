// The length offset from the tool base point and the length offset vector.
// Stateless; the interpreter's records and the offset memory are owned by
// their modules.
#include "machine/tool_length_geometry.h"

#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "platform/numbers.h"

namespace {

// "AUTO LENGTH POSITION" codes.
constexpr int32_t kAutoLengthBottom = 0;
constexpr int32_t kAutoLengthBallCenter = 1;
constexpr int32_t kAutoLengthFCenter = 2;

bool is_ball_or_taper_ball() {
  int32_t code = g_current_tool.shape.code;
  return code == kShapeBall || code == kShapeTaperBall;
}

}  // namespace

int update_tool_base_point_offset() {
  const int32_t setting = g_define_settings.tool_base_point;
  const CurrentTool& tool = g_current_tool;
  NcModalState& modal = g_nc_modal_state;
  double value = 0.0;
  // At most one of these four tests holds, since each compares the same setting. A setting that
  // none of them handles, or BALL-CENTER with a tool that is no ball, leaves the value at 0.
  if (setting == kToolBasePointBallCenter && is_ball_or_taper_ball()) value = tool.shape.corner_radius;
  if (setting == kToolBasePointFCenter) value = g_current_tool_geometry.f_centre_height;
  if (setting == kToolBasePointLengthTop) value = tool.length.length;
  if (setting == kToolBasePointArborTop) value = g_tool_solid_mesh.top_height;
  double wear = 0.0;
  if (setting == kToolBasePointLengthTop || setting == kToolBasePointArborTop) {
    const int32_t position = g_controller_settings.auto_length_position;
    // A length of 100 with a ball of corner radius 5 becomes 95 here; a flat tool keeps its 100.
    if (position == kAutoLengthBallCenter && is_ball_or_taper_ball()) value -= tool.shape.corner_radius;
    if (position == kAutoLengthFCenter) value -= g_current_tool_geometry.f_centre_height;
    if (position == kAutoLengthBottom) wear = modal.tool_call_length_delta;
  }
  // H and wear are rounded to float before they are added, so the length is the sum of exactly the
  // two numbers stored in the offset memory below.
  const float h = round_double_to_float(value);
  const float h_wear = round_double_to_float(wear);
  double length = static_cast<double>(h) + h_wear;
  // The holder offset goes into the length only. The H entry stays without it, so under ARBOR-TOP
  // the length differs from H + H wear by this amount.
  if (setting == kToolBasePointArborTop) length += g_machine_definition.tool_holder_offset;
  modal.length = length;
  modal.pending_length = length;
  // Loaded once, so that the range check and both array writes use the same pot number.
  const int32_t pot = g_tool_table.current_pot.load();
  if (pot < 0 || pot > kMaxOffsetNumber) return 0;
  modal.h_number = pot;
  g_tool_offset_memory.h[pot] = h;
  g_tool_offset_memory.h_wear[pot] = h_wear;
  return 1;
}

void update_length_offset_vector(double angle) {
  NcModalState& modal = g_nc_modal_state;
  const ControllerSettings& c = g_controller_settings;
  // Takes the length as it stands in the modal state, so after a tool change
  // update_tool_base_point_offset has to run first for the vector to follow the new tool.
  const double length = modal.length;
  if (c.mazak_dialect && !c.lathe_machine && !modal.vector_length_flag) {
    modal.length_offset_vector[0] = 0.0;
    modal.length_offset_vector[1] = 0.0;
    modal.length_offset_vector[2] = length;
    return;
  }
  double sin_t, cos_t;
  rotary_angle_sin_cos(angle, 1.0, &sin_t, &cos_t);
  // The head turns in the XZ plane, so Y stays 0. A length of 100 at 30 degrees gives about (50,
  // 0, 86.6).
  modal.length_offset_vector[0] = sin_t * length;
  modal.length_offset_vector[1] = 0.0;
  modal.length_offset_vector[2] = cos_t * length;
}
