// The evaluation of a step's hit flags against the check modes. Stateless;
// writes `g_logged_alarm_kinds` and `g_alarm_position_snapshot`.
#include "simulation/alarm_evaluation.h"

#include "host/alarm_position_snapshot.h"
#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/alarm_flags.h"

namespace {

bool flag(const std::atomic<int32_t>& value) { return value.load() != 0; }

// The tool checks look at a step only when it cut an enabled work.
bool step_cut_enabled_work() {
  return g_work_exists_flag.load() != 0 && g_work_enable_state.load() == kWorkEnabled &&
         flag(g_alarm_flags.material_removed);
}

bool rapid_move() { return g_nc_move.motion_type == kMotionRapid; }

// The bound is inclusive: with a rapid feedrate of 10000, a feed of 10000 counts as rapid speed
// and 9999 does not.
bool feed_at_rapid_speed() { return g_nc_move.feed >= g_define_settings.rapid_feedrate; }

bool spindle_off() { return g_nc_modal_state.spindle == 0; }

// Below the minimum (-1), above the maximum (+1) or inside or not checked (0):
// only with a range set and the spindle turning forward (M03).
int spindle_speed_outside_range() {
  // A result of 0 does not mean the spindle turns: a spindle that is off also ends here, so
  // callers test spindle_off() separately. Both limits belong to the range: with 1000 to 8000 set,
  // 800 gives -1, 8000 gives 0 and 9000 gives 1.
  if (!g_check_modes.spindle_speed_range_set || g_nc_modal_state.spindle != 1) return 0;
  double speed = g_nc_modal_state.spindle_speed_value;
  if (speed < g_check_modes.spindle_minimum_speed) return -1;
  if (speed > g_check_modes.spindle_maximum_speed) return 1;
  return 0;
}

bool spindle_condition() { return spindle_off() || spindle_speed_outside_range() != 0; }

bool tool_body_hit() {
  return flag(g_alarm_flags.taper) || flag(g_alarm_flags.attachment) || flag(g_alarm_flags.arbor);
}

void log_kind(int kind, int* logged) {
  // Both stores only raise: a kind logged by an earlier step stays set, and the caller must start
  // `logged` at 0 for it to tell whether this step logged anything.
  g_logged_alarm_kinds.kinds[kind].store(1);
  *logged = 1;
}

// The caller has to test step_cut_enabled_work() first, as nothing here looks at the work or the
// removed material. The five checks are independent, so one step can log several kinds, but each
// check logs at most one.
void log_tool_kinds(int* logged) {
  const CheckModes& modes = g_check_modes;
  if (modes.arbor == kArborCheckPause) {
    // The else chain makes taper win over attachment and attachment over arbor, the relative order
    // that code_from_flags() also gives these three. A step that raised taper and arbor logs the
    // taper alone.
    if (flag(g_alarm_flags.taper)) log_kind(kLoggedTaper, logged);
    else if (flag(g_alarm_flags.attachment)) log_kind(kLoggedAttachment, logged);
    else if (flag(g_alarm_flags.arbor)) log_kind(kLoggedArbor, logged);
  }
  if (modes.height == kHeightCheckPause && flag(g_alarm_flags.over_length)) log_kind(kLoggedOverLength, logged);
  if (modes.chip_width == kChipWidthCheckPause && flag(g_alarm_flags.bottom)) log_kind(kLoggedOverChip, logged);
  if (modes.spindle == kSpindleCheckPause) {
    int outside = spindle_speed_outside_range();
    if (spindle_off()) log_kind(kLoggedSpindle, logged);
    else if (outside < 0) log_kind(kLoggedLowSpindle, logged);
    else if (outside > 0) log_kind(kLoggedOverSpindle, logged);
  }
  if (modes.rapid == kRapidCheckPause) {
    if (rapid_move()) log_kind(kLoggedRapid, logged);
    else if (feed_at_rapid_speed()) log_kind(kLoggedTooFast, logged);
  }
}

}  // namespace

int any_stopping_alarm() {
  const CheckModes& modes = g_check_modes;
  // This comes before the work and material test because the refused cut was not made, so the step
  // need not have removed anything. Behind that test the limit could go unnoticed.
  if (flag(g_alarm_flags.boundary_limit)) return 1;
  if (step_cut_enabled_work()) {
    if (modes.rapid == kRapidCheckStop && (rapid_move() || feed_at_rapid_speed())) return 1;
    if (modes.arbor == kArborCheckStop && tool_body_hit()) return 1;
    if (modes.height == kHeightCheckStop && flag(g_alarm_flags.over_length)) return 1;
    if (modes.chip_width == kChipWidthCheckStop && flag(g_alarm_flags.bottom)) return 1;
    if (modes.spindle == kSpindleCheckStop && spindle_condition()) return 1;
  }
  // Structure pairs stay outside the material condition: two machine parts can meet without the
  // tool cutting anything.
  for (int32_t code : kStructurePairCodes)
    if (modes.structure_pairs[code] == kStructurePairCheckStop && flag(g_alarm_flags.structure_pairs[code]))
      return 1;
  return 0;
}

int classify_alarms() {
  if (!g_stop_on_interference_flag) return 1;
  int logged = 0;
  if (step_cut_enabled_work()) log_tool_kinds(&logged);
  // Unlike the arbor kinds, pairs do not exclude one another: the loop runs to its end, so each
  // pair that is set and at its pause value is logged.
  for (int32_t code : kStructurePairCodes) {
    if (g_check_modes.structure_pairs[code] != kStructurePairCheckPause) continue;
    if (!flag(g_alarm_flags.structure_pairs[code])) continue;
    g_logged_alarm_kinds.structure_pairs[code].store(1);
    logged = 1;
  }
  if (logged) {
    // The exchange succeeds only while the stop kind is still none, so a kind that is already
    // there is kept. A separate load and store could overwrite one set in between. On failure
    // `none` receives the current value, which is not used afterwards.
    int32_t none = kStopKindNone;
    g_logged_alarm_kinds.stop_kind.compare_exchange_strong(none, kStopKindPending);
  }
  // The condition groups as (stopping alarm or nothing logged). If one pair at its pause value and
  // another at its stop value are both hit, the first is logged and the stop kind may become
  // pending, yet the result is 1 and the run ends.
  return any_stopping_alarm() || !logged ? 1 : 0;
}

void save_alarm_position_snapshot() {
  AlarmPositionSnapshot& snapshot = g_alarm_position_snapshot;
  // The getters fill plain arrays, while the snapshot's fields are atomics and are stored one at a
  // time. The snapshot is therefore complete only once this function has returned.
  double program[kAxisCount], machine[kAxisCount], tip[3], axis[3];
  get_program_position(program);
  get_machine_position(machine);
  get_tool_pose(tip, axis);
  snapshot.pot.store(g_tool_table.current_pot.load());
  for (int i = 0; i < kAxisCount; i++) {
    snapshot.program_position[i].store(program[i]);
    snapshot.machine_position[i].store(machine[i]);
    snapshot.program_origin[i].store(g_program_origin.axes[i]);
  }
  for (int i = 0; i < 3; i++) {
    snapshot.tool_tip[i].store(tip[i]);
    snapshot.tool_axis[i].store(axis[i]);
  }
}

// The flag part of the precedence; 0 when no flag decides.
static int32_t code_from_flags() {
  // The order of the tests is the precedence. Apart from the spindle test, the check modes are not
  // consulted, so a raised flag gives its code whatever its check is set to.
  if (flag(g_alarm_flags.boundary_limit)) return kAlarmDexelBoundaryLimit;
  if (flag(g_alarm_flags.taper)) return 5;
  for (int32_t code : kStructurePairCodes)
    if (flag(g_alarm_flags.structure_pairs[code])) return code;
  if (flag(g_alarm_flags.attachment)) return 8;
  if (flag(g_alarm_flags.arbor)) return 2;
  if (flag(g_alarm_flags.over_length)) return 3;
  // The spindle has no hit flag, so its state is worked out from the modal values here. It ranks
  // above the bottom flag: a step with the spindle off and the bottom flag set gives 9, not 4.
  if (g_check_modes.spindle != kCheckOff && flag(g_alarm_flags.material_removed)) {
    if (spindle_off()) return 9;
    if (spindle_speed_outside_range() != 0) return 10;
  }
  if (flag(g_alarm_flags.bottom)) return 4;
  return 0;
}

int32_t choose_run_end_alarm_code(int32_t over_stroke_axis, int32_t alarm_snapshot_taken) {
  bool step_alarm = g_step_cut_state.load() == kStepCutAlarm;
  bool over_stroke = over_stroke_axis >= 0;
  int32_t nc_error = g_nc_run_status.nc_error.load();
  if (!step_alarm && !over_stroke && nc_error == 0) return 0;
  if (step_alarm || over_stroke) {
    // A raised flag outranks the over stroke: with an axis over its stroke, a set taper flag gives
    // 5, and only with no deciding flag does the code become 91.
    int32_t code = code_from_flags();
    if (code != 0) return code;
  }
  if (over_stroke) return 91;
  if (nc_error != 0) return 100 + nc_error;
  // Over stroke and NC errors have returned by now, so the step result is the alarm and no flag
  // explained it. What is left is told apart by the last move and the snapshot.
  if (rapid_move()) return 1;
  return alarm_snapshot_taken ? 7 : 6;
}
