// The PATHIJK record's tool vector and modes (see nc_plugin_tool_vector.h).
// Stateless.
#include "nc/nc_plugin_tool_vector.h"

#include <cmath>
#include <mutex>

#include "machine/current_tool.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/nc_records.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_interpreter_hooks.h"

namespace {

constexpr int32_t kTcpType2 = 2;

// The unit vector of `vector` into `unit`; false when it has a non-finite
// component or no length.
bool unit_tool_vector(const double* vector, double* unit) {
  const double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
  // One test covers all three components, since a NaN or an infinity in any of them makes the
  // length non-finite. The vector (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
  if (!std::isfinite(length) || !(length > 0.0)) return false;
  for (int k = 0; k < 3; k++) unit[k] = vector[k] / length;
  return true;
}

void take_tool_vector(const double* vector, double* end_angles) {
  double unit[3];
  if (!unit_tool_vector(vector, unit)) return;
  NcModalState& m = g_nc_modal_state;
  // The pose takes the unit vector but the words keep the vector as it was given: for (0, 0, 2)
  // the axis is (0, 0, 1) and the K word 2.
  for (int k = 0; k < 3; k++) {
    g_tool_pose.axis[k] = unit[k];
    m.ijk_words[k] = vector[k];
  }
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  // The solver works on a copy that starts from the present angles, so a failed solution cannot
  // leave one of the caller's angles changed.
  double angles[2] = {end_angles[0], end_angles[1]};
  if (hooks.tool_vector_to_rotary_angles && hooks.tool_vector_to_rotary_angles(unit, angles)) {
    end_angles[0] = angles[0];
    end_angles[1] = angles[1];
  }
}

}  // namespace

void apply_path_ijk_record(const double* vector, double* end_angles) {
  take_tool_vector(vector, end_angles);
  NcModalState& m = g_nc_modal_state;
  // The mode is compared before it is written, so the status bar is refreshed on a change of mode
  // and not for each record.
  if (m.tcp_mode != kTcpType2) {
    m.tcp_mode = kTcpType2;
    refresh_status_bar_during_run();
  }
  m.solver_hint = 0;
  const double gauge = g_tool_solid_mesh.gauge_length;
  m.length_state = 1;
  m.length = gauge;
  m.pending_length = gauge;
  // Held until the function returns; it covers only the write to the current tool, the modal
  // values above being set without it.
  std::lock_guard<std::recursive_mutex> lock(g_current_tool_mutex);
  g_current_tool.shift = static_cast<float>(gauge);
}
