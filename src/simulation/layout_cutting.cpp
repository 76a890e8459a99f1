// The layout cut of one step: the other layout pots at their offsets, the
// current pot and the pots at its position, the pot statuses and the flags
// they raise. This file owns `g_layout_cut_state`.
#include "simulation/layout_cutting.h"

#include <mutex>

#include "host/check_modes.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_definition.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_flags.h"
#include "simulation/layout_cut_handshake.h"
#include "simulation/mesh_tool_cut.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/tool_machine_parts.h"
#include "simulation/tool_placement_cut.h"
#include "work_model/automatic_pitch.h"
#include "work_model/work_model.h"

// Takes one step of the worker through the layout in two passes: first the defined pots standing
// elsewhere, then the current pot with those sharing its position. Both passes work by making a
// pot current, so the selected tool, the alarm flags, the surface attributes and the removed
// volume are shared state that one tool's cut leaves behind for the next. The first pass therefore
// saves its findings as pot records before the flags are wiped for the next pot. After the second
// pass the records written in this step are turned back into flags.
LayoutCutState g_layout_cut_state;

namespace {

constexpr uint8_t kPaintBit = 1;
constexpr uint8_t kPenBits = 0xF0;

bool flag(const std::atomic<int32_t>& value) { return value.load() != 0; }

bool pot_defined(int32_t pot) {
  return pot >= 0 && pot < g_tool_table.pot_count && g_tool_table.shapes[static_cast<size_t>(pot)].defined != 0;
}

bool pot_in_layout(int32_t pot) { return pot >= 0 && pot < kLayoutPotCount; }

// Compares exactly, with no tolerance. Both arguments index the positions directly, so callers
// must have passed them through pot_in_layout first.
bool same_layout_position(int32_t a, int32_t b) {
  const double* p = g_tool_layout.positions[a];
  const double* q = g_tool_layout.positions[b];
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

bool tool_pair_checks_on() {
  const int32_t* modes = g_check_modes.structure_pairs;
  return modes[kToolVsVice] > 0 || modes[kToolVsTable] > 0 || modes[kToolVsTable1] > 0 || modes[kToolVsTable2] > 0;
}

// The pots of the layout list, in list order, that are defined.
template <typename Visit>
void for_each_defined_layout_pot(Visit visit) {
  // The list is read from entry 1 up to and including the count, hence the clamp. A pot listed
  // twice is visited twice.
  const int32_t count = g_tool_layout.count < kMaxLayoutListEntries ? g_tool_layout.count : kMaxLayoutListEntries;
  for (int32_t entry = 1; entry <= count; entry++) {
    const int32_t pot = g_tool_layout.list[entry];
    if (pot_in_layout(pot) && pot_defined(pot)) visit(pot);
  }
}

// The spindle point of the current tool whose tip (without the tool length)
// stands at `tip_base` (five axes): moved by the tool's gauge length less its
// shift along the machine's tool direction.
void spindle_point_of_current_tool(const double* tip_base, double* machine) {
  // The length is that of the tool selected at this moment, so select_tool_geometry must have run
  // for the pot before. With gauge length 100, shift 10, direction (0,0,1) and a tip base at Z 50,
  // the spindle point is Z 140.
  const double length = g_tool_solid_mesh.gauge_length - static_cast<double>(g_current_tool.shift);
  const double* direction = g_machine_definition.tool_direction;
  for (int k = 0; k < 3; k++) machine[k] = tip_base[k] + length * direction[k];
  machine[3] = tip_base[3];
  machine[4] = tip_base[4];
}

// Withdraws the material-removed flag on a rapid row of a cycle. It has to run before
// record_status, which would otherwise report ATTACHMENT for that pot.
void correct_rapid_cycle_row() {
  if (g_nc_modal_state.cycle_code != kNoCycle && g_nc_run_status.cycle_rapid && flag(g_alarm_flags.material_removed))
    g_alarm_flags.material_removed.store(0);
}

void check_cutting_rings(const double* tip) {
  if (!tool_pair_checks_on()) return;
  const ToolSolidMesh& m = g_tool_solid_mesh;
  check_tool_rings_vs_machine_parts(0, m.tool_count, m.tool_box_min, m.tool_box_max, m.tool_box_corners, tip);
}

// Cuts and ring-checks with the current tool placed at spindle point
// `machine`, its mesh (for an STL tool) placed there too.
void cut_current_tool_at(const double* machine) {
  double tip[3], axis[3];
  forward_kinematics(machine, tip, axis);
  // The mesh placement is meant for this one cut; the nullptr call right after it ends it before
  // another tool is cut.
  set_mesh_tool_placement(machine);
  cut_work_at_tool_position(&g_work_models[0], tip, axis);
  set_mesh_tool_placement(nullptr);
  correct_rapid_cycle_row();
  check_cutting_rings(tip);
}

void record_status(int32_t pot) {
  const AlarmFlags& f = g_alarm_flags;
  LayoutPotStatus& s = g_layout_cut_state.pots[pot];
  s.arbor = f.arbor.load();
  s.taper = f.taper.load();
  s.over_length = f.over_length.load();
  s.bottom = f.bottom.load();
  s.vice_hit = f.structure_pairs[kToolVsVice].load();
  s.table_hit = f.structure_pairs[kToolVsTable].load();
  s.table1_hit = f.structure_pairs[kToolVsTable1].load();
  s.table2_hit = f.structure_pairs[kToolVsTable2].load();
  s.tool_change = g_simulation_worker_state.layout_shift;
  s.line = g_nc_run_status.line_counter.load();
  get_machine_position(s.machine_position);
  // One status is kept per pot, in the order VICE, TABLE2, TABLE1, TABLE, then removed material. A
  // pot that hits both VICE and TABLE gets status 6, and raise_status_flags later raises only the
  // VICE pair for it, though both hits stay in the record.
  if (s.vice_hit) {
    s.status = kLayoutStatusVice;
  } else if (s.table2_hit) {
    s.status = kLayoutStatusTable2;
  } else if (s.table1_hit) {
    s.status = kLayoutStatusTable1;
  } else if (s.table_hit) {
    s.status = kLayoutStatusTable;
  } else if (flag(f.material_removed) && g_check_modes.arbor != kArborCheckCut) {
    s.status = kLayoutStatusAttachment;
  } else {
    s.status = kLayoutStatusNone;
  }
  if (s.status != kLayoutStatusNone) g_layout_cut_state.summary_status = s.status;
}

// Step 5: every other layout pot at another position. Marks in `checked`
// the pots whose status this step wrote.
void cut_other_layout_tools(int32_t current, const double* base, bool* checked) {
  const NewSurfaceAttributes step_faces = g_new_surface_attributes;
  // Keeps the upper four bits of the step's first attribute and sets bit 0, dropping the rest:
  // 0x36 becomes 0x31. Both attribute entries get this value while the other pots cut.
  const uint8_t other_faces = static_cast<uint8_t>((step_faces.attributes[0] & kPenBits) | kPaintBit);
  for_each_defined_layout_pot([&](int32_t pot) {
    if (pot == current || same_layout_position(pot, current)) return;
    // A pot whose geometry cannot be selected is skipped with its `checked` entry left false, so
    // its record from an earlier step raises nothing now.
    if (select_tool_geometry(pot, g_pitch_settings.work_pitch) < 0) return;
    double tip_base[5];
    // Layout positions count relative to the current pot: with base X 10, this pot at 50 and the
    // current one at 20, the tip base is X 40.
    for (int k = 0; k < 3; k++)
      tip_base[k] = base[k] + g_tool_layout.positions[pot][k] - g_tool_layout.positions[current][k];
    tip_base[3] = base[3];
    tip_base[4] = base[4];
    double machine[5];
    spindle_point_of_current_tool(tip_base, machine);
    // Without this reset the hits of the previous pot would be recorded for this one too.
    reset_alarm_flags_but_boundary_limit();
    g_new_surface_attributes.attributes[0] = other_faces;
    g_new_surface_attributes.attributes[1] = other_faces;
    cut_current_tool_at(machine);
    record_status(pot);
    checked[pot] = true;
  });
  // The current tool, clean flags and the step's own attributes must be back before
  // cut_current_position, which relies on all three.
  select_tool_geometry(current, g_pitch_settings.work_pitch);
  reset_alarm_flags_but_boundary_limit();
  g_new_surface_attributes = step_faces;
}

void set_step_removed_volume(double volume) {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  g_step_removed_volume = volume;
}

double step_removed_volume() {
  std::lock_guard<std::mutex> lock(g_cutting_kernel_mutex);
  return g_step_removed_volume;
}

// Step 6: the current tool, then the pots at its position.
void cut_current_position(int32_t current, const double* base) {
  // Discards what the other pots removed, so that only this position counts.
  set_step_removed_volume(0.0);
  double tip[3], axis[3];
  get_tool_pose(tip, axis);
  cut_work_at_tool_position(&g_work_models[0], tip, axis);
  correct_rapid_cycle_row();
  check_cutting_rings(tip);
  if (!g_layout_cut_state.shared_position.load()) return;
  // Each pot sharing the position is measured from zero and added here: 12 from the current tool,
  // then 3 and 5, give 20. The alarm flags are not reset in between, so hits of these pots add to
  // those of the current tool.
  double volume = step_removed_volume();
  for_each_defined_layout_pot([&](int32_t pot) {
    if (pot == current || !same_layout_position(pot, current)) return;
    if (select_tool_geometry(pot, g_pitch_settings.work_pitch) < 0) return;
    double machine[5];
    spindle_point_of_current_tool(base, machine);
    set_step_removed_volume(0.0);
    cut_current_tool_at(machine);
    volume += step_removed_volume();
  });
  set_step_removed_volume(volume);
  select_tool_geometry(current, g_pitch_settings.work_pitch);
}

// Step 7: the statuses of this step raise the flags.
void raise_status_flags(int32_t current, const bool* checked) {
  // The summary was cleared at the start of the step, so a value other than none means that some
  // pot checked in this step found something.
  if (g_layout_cut_state.summary_status == kLayoutStatusNone) return;
  AlarmFlags& f = g_alarm_flags;
  f.material_removed.store(1);
  for_each_defined_layout_pot([&](int32_t pot) {
    // Records outlive a step; `checked` keeps the stale ones from raising flags.
    if (pot == current || !checked[pot]) return;
    switch (g_layout_cut_state.pots[pot].status) {
      case kLayoutStatusAttachment:
        f.attachment.store(1);
        break;
      case kLayoutStatusVice:
        set_structure_pair_flag(kToolVsVice);
        break;
      case kLayoutStatusTable2:
        set_structure_pair_flag(kToolVsTable2);
        break;
      case kLayoutStatusTable1:
        set_structure_pair_flag(kToolVsTable1);
        break;
      case kLayoutStatusTable:
        set_structure_pair_flag(kToolVsTable);
        break;
      default:
        break;
    }
  });
}

}  // namespace

void reset_layout_pot_statuses() {
  for (LayoutPotStatus& s : g_layout_cut_state.pots) s = LayoutPotStatus{};
  g_layout_cut_state.shared_position.store(0);
  g_layout_cut_state.summary_status = kLayoutStatusNone;
}

int cut_with_layout_tools() {
  begin_layout_cut();
  LayoutCutState& state = g_layout_cut_state;
  const int32_t current = g_tool_table.current_pot.load();
  state.summary_status = kLayoutStatusNone;
  state.shared_position.store(0);
  // The current pot may lie outside the layout. Then it has no position to compare, the other pots
  // are not cut, and only the current tool cuts.
  if (pot_in_layout(current)) {
    for_each_defined_layout_pot([&](int32_t pot) {
      if (pot != current && same_layout_position(pot, current)) state.shared_position.store(1);
    });
  }
  double base[5], program[5];
  get_program_position(program);
  for (int k = 0; k < 5; k++) base[k] = program[k] + g_program_origin.axes[k];
  bool checked[kLayoutPotCount] = {};
  if (pot_in_layout(current) && (g_check_modes.arbor > kCheckOff || tool_pair_checks_on()))
    cut_other_layout_tools(current, base, checked);
  if (current != 0) cut_current_position(current, base);
  // Has to come last, since the flag resets between the other pots would wipe whatever was raised
  // earlier.
  raise_status_flags(current, checked);
  end_layout_cut();
  return kLayoutCutDone;
}
