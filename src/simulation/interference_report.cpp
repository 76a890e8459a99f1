// The interference reports of a run and the closing of the interference and
// alarm logs. This file owns the status label; the streams are
// `g_simulation_output_files`.
#include "simulation/interference_report.h"

#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "host/check_modes.h"
#include "host/logged_alarm_kinds.h"
#include "host/run_shell_services.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "host/tool_display_panel.h"
#include "host/ui_language.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "platform/paths.h"
#include "simulation/alarm_flags.h"
#include "simulation/run_report_files.h"

namespace {

std::mutex g_status_label_mutex;
std::string g_status_label;

constexpr const char* kCollideEnglish = " Collide";
constexpr const char* kCollideJapanese = "干渉";

struct KindName {
  int kind;
  const char* name;
  bool collide_suffix;
};

// The tool kinds in the order of the record.
constexpr KindName kToolKindNames[] = {
    {kLoggedRapid, "RAPID(G00)", true},     {kLoggedArbor, "ARBOR", true},
    {kLoggedOverLength, "OVER LENGTH", false}, {kLoggedOverChip, "OVER CHIP", false},
    {kLoggedTaper, "TAPER", true},          {kLoggedTooFast, "TOO FAST", true},
    {kLoggedAttachment, "ATTACHMENT", true}, {kLoggedSpindle, "SPINDLE", false},
    {kLoggedLowSpindle, "LOW SPINDLE", false}, {kLoggedOverSpindle, "OVER SPINDLE", false},
};

struct PairName {
  int32_t code;
  const char* part;
};

struct PairGroup {
  const char* name;  // nullptr: the tool pairs, written as bare part names
  const PairName* pairs;
  int count;
};

constexpr PairName kToolPairs[] = {
    {kToolVsVice, "VICE"}, {kToolVsTable2, "TABLE2"}, {kToolVsTable1, "TABLE1"}, {kToolVsTable, "TABLE"},
    {kToolVsBasic, "BASIC"}};
constexpr PairName kArborPairs[] = {
    {kArborVsVice, "VICE"}, {kArborVsTable2, "TABLE2"}, {kArborVsTable1, "TABLE1"}, {kArborVsTable, "TABLE"},
    {kArborVsBasic, "BASIC"}};
constexpr PairName kHead2Pairs[] = {
    {kHead2VsWork, "WORK"}, {kHead2VsVice, "VICE"}, {kHead2VsTable, "TABLE"}, {kHead2VsBasic, "BASIC"}};
constexpr PairName kHead1Pairs[] = {
    {kHead1VsWork, "WORK"}, {kHead1VsVice, "VICE"}, {kHead1VsTable1, "TABLE1"}, {kHead1VsTable, "TABLE"},
    {kHead1VsBasic, "BASIC"}};
constexpr PairName kHeadPairs[] = {
    {kHeadVsWork, "WORK"},     {kHeadVsVice, "VICE"},   {kHeadVsTable2, "TABLE2"},
    {kHeadVsTable1, "TABLE1"}, {kHeadVsTable, "TABLE"}, {kHeadVsBasic, "BASIC"}};

constexpr PairGroup kReportGroups[] = {
    {nullptr, kToolPairs, 5}, {"ARBOR", kArborPairs, 5}, {"HEAD2", kHead2Pairs, 4},
    {"HEAD1", kHead1Pairs, 5}, {"HEAD", kHeadPairs, 6}};

// The per-step list of "interference2.txt": its own part order, no basic
// model pairs.
constexpr PairName kStepToolPairs[] = {
    {kToolVsVice, "VICE"}, {kToolVsTable, "TABLE"}, {kToolVsTable1, "TABLE1"}, {kToolVsTable2, "TABLE2"}};
constexpr PairName kStepArborPairs[] = {
    {kArborVsVice, "VICE"}, {kArborVsTable, "TABLE"}, {kArborVsTable1, "TABLE1"}, {kArborVsTable2, "TABLE2"}};
constexpr PairName kStepHeadPairs[] = {
    {kHeadVsWork, "WORK"}, {kHeadVsVice, "VICE"}, {kHeadVsTable, "TABLE"}, {kHeadVsTable1, "TABLE1"},
    {kHeadVsTable2, "TABLE2"}};
constexpr PairName kStepHead1Pairs[] = {
    {kHead1VsWork, "WORK"}, {kHead1VsVice, "VICE"}, {kHead1VsTable, "TABLE"}, {kHead1VsTable1, "TABLE1"}};
constexpr PairName kStepHead2Pairs[] = {{kHead2VsWork, "WORK"}, {kHead2VsVice, "VICE"}, {kHead2VsTable, "TABLE"}};

constexpr PairGroup kStepGroups[] = {
    {nullptr, kStepToolPairs, 4}, {"ARBOR", kStepArborPairs, 4}, {"HEAD", kStepHeadPairs, 5},
    {"HEAD1", kStepHead1Pairs, 4}, {"HEAD2", kStepHead2Pairs, 3}};

bool flag(const std::atomic<int32_t>& value) { return value.load() != 0; }

// Appends the pairs of `groups` for which `hit(code)` holds, each group
// written "GROUPvsPART,PART"; `separator` joins items and groups.
template <typename Hit>
void append_pair_groups(const PairGroup* groups, int group_count, const char* separator, Hit hit, std::string* out) {
  for (int g = 0; g < group_count; g++) {
    const PairGroup& group = groups[g];
    bool group_started = false;
    for (int p = 0; p < group.count; p++) {
      if (!hit(group.pairs[p].code)) continue;
      if (group.name && group_started) {
        *out += ',';
      } else {
        if (!out->empty()) *out += separator;
        if (group.name) {
          *out += group.name;
          *out += "vs";
        }
        group_started = true;
      }
      *out += group.pairs[p].part;
    }
  }
}

bool logged_pair(int32_t code) { return g_logged_alarm_kinds.structure_pairs[code].load() != 0; }

// The tool checks look at a step only when it cut an enabled work.
bool step_cut_enabled_work() {
  return g_work_exists_flag.load() != 0 && g_work_enable_state.load() == kWorkEnabled &&
         flag(g_alarm_flags.material_removed);
}

bool rapid_move() { return g_nc_move.motion_type == kMotionRapid; }

bool feed_at_rapid_speed() { return g_nc_move.feed >= g_define_settings.rapid_feedrate; }

// -1 below the range, +1 above it, 0 inside or not checked.
int spindle_speed_outside_range() {
  if (!g_check_modes.spindle_speed_range_set || g_nc_modal_state.spindle != 1) return 0;
  const double speed = g_nc_modal_state.spindle_speed_value;
  if (speed < g_check_modes.spindle_minimum_speed) return -1;
  if (speed > g_check_modes.spindle_maximum_speed) return 1;
  return 0;
}

bool pause_pair_hit(int32_t code) {
  return g_check_modes.structure_pairs[code] == kStructurePairCheckPause && flag(g_alarm_flags.structure_pairs[code]);
}

// The tool kinds of the current flags whose checks are at their pause
// values, in the order of the per-step list.
void append_step_tool_kinds(std::string* out) {
  const CheckModes& modes = g_check_modes;
  if (!step_cut_enabled_work()) return;
  auto add = [out](const char* name) {
    if (!out->empty()) *out += '+';
    *out += name;
  };
  if (modes.rapid == kRapidCheckPause) {
    if (rapid_move()) add("RAPID(G00)");
    else if (feed_at_rapid_speed()) add("TOO FAST");
  }
  if (modes.height == kHeightCheckPause && flag(g_alarm_flags.over_length)) add("LENGTH");
  if (modes.chip_width == kChipWidthCheckPause && flag(g_alarm_flags.bottom)) add("CHIP");
  if (modes.arbor == kArborCheckPause) {
    if (flag(g_alarm_flags.taper)) add("TAPER");
    else if (flag(g_alarm_flags.arbor)) add("ARBOR");
  }
  if (modes.spindle == kSpindleCheckPause) {
    const int outside = spindle_speed_outside_range();
    if (g_nc_modal_state.spindle == 0) add("SPINDLE");
    else if (outside < 0) add("LOW SPINDLE");
    else if (outside > 0) add("OVER SPINDLE");
  }
}

bool any_pause_mode_hit() {
  const CheckModes& modes = g_check_modes;
  if (step_cut_enabled_work()) {
    if (modes.rapid == kRapidCheckPause && (rapid_move() || feed_at_rapid_speed())) return true;
    if (modes.arbor == kArborCheckPause &&
        (flag(g_alarm_flags.arbor) || flag(g_alarm_flags.taper) || flag(g_alarm_flags.attachment)))
      return true;
    if (modes.height == kHeightCheckPause && flag(g_alarm_flags.over_length)) return true;
    if (modes.chip_width == kChipWidthCheckPause && flag(g_alarm_flags.bottom)) return true;
    if (modes.spindle == kSpindleCheckPause && (g_nc_modal_state.spindle == 0 || spindle_speed_outside_range() != 0))
      return true;
  }
  for (int32_t code : kStructurePairCodes)
    if (pause_pair_hit(code)) return true;
  return false;
}

bool have_display() { return g_run_watch_flags.no_display.load() == 0; }

void set_status_label(const std::string& label) {
  std::lock_guard<std::mutex> lock(g_status_label_mutex);
  try {
    g_status_label = label;
  } catch (const std::bad_alloc&) {
    g_status_label.clear();
  }
}

void finish_pause() {
  g_step_cut_state = kStepCutIdle;
  std::string label;
  alarm_kind_label(&label);
  set_status_label(label);
  clear_logged_alarm_kinds();
  if (g_run_watch_flags.tool_display_on.load() && have_display()) {
    repaint_tool_display_panel();
    g_tool_display_panel.waiting_tool_state = 1;
  }
  if (g_define_settings.sound) play_system_sound(kAlarmSoundName);
  g_logged_alarm_kinds.stop_kind = kStopKindReported;
}

bool file_exists(const char* name) {
  std::string resolved;
  return resolve_file_path(name, &resolved, nullptr) == 1;
}

}  // namespace

std::string format_logged_alarm_kinds() {
  try {
    std::string kinds;
    for (const KindName& kind : kToolKindNames) {
      if (!g_logged_alarm_kinds.kinds[kind.kind].load()) continue;
      if (!kinds.empty()) kinds += " + ";
      kinds += kind.name;
    }
    append_pair_groups(kReportGroups, 5, " + ", logged_pair, &kinds);
    return kinds;
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

void alarm_kind_label(std::string* buffer) {
  if (!buffer) return;
  buffer->clear();
  try {
    const char* suffix = ui_text(kCollideJapanese, kCollideEnglish);
    for (const KindName& kind : kToolKindNames) {
      if (!g_logged_alarm_kinds.kinds[kind.kind].load()) continue;
      *buffer = kind.name;
      if (kind.collide_suffix) *buffer += suffix;
      return;
    }
    for (const PairGroup& group : kReportGroups) {
      for (int p = 0; p < group.count; p++) {
        if (!logged_pair(group.pairs[p].code)) continue;
        if (group.name) {
          *buffer = group.name;
          *buffer += "vs";
        }
        *buffer += group.pairs[p].part;
        *buffer += suffix;
        return;
      }
    }
  } catch (const std::bad_alloc&) {
    buffer->clear();
  }
}

void copy_alarm_status_label(std::string* out) {
  if (!out) return;
  std::lock_guard<std::mutex> lock(g_status_label_mutex);
  try {
    *out = g_status_label;
  } catch (const std::bad_alloc&) {
    out->clear();
  }
}

void clear_alarm_status_label() { set_status_label(std::string()); }

int write_interference_report() {
  SimulationOutputFiles& files = g_simulation_output_files;
  int result = 1;
  if (!files.interference2_mode) {
    if (!files.interference_log.file) {
      open_output_file(files.interference_log, 0, kInterferenceFileName, "", 0);
      if (files.interference_log.file && write_report_text(files.interference_log.file, kInterferenceHeader) < 0)
        result = -1;
    }
    if (files.interference_log.file) {
      std::string record = "\n";
      try {
        record += format_logged_alarm_kinds();
        record += "\n";
        record += format_nc_position_text();
      } catch (const std::bad_alloc&) {
        result = -1;
      }
      if (write_report_text(files.interference_log.file, record) < 0) result = -1;
    } else {
      result = -1;
    }
  }
  finish_pause();
  return result;
}

int open_interference2_log() {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (!any_pause_mode_hit()) return 0;
  if (file_exists(kInterference2FileName)) {
    if (open_output_file(files.interference_log, 0, kInterference2FileName, "", 0) == 1) {
      write_report_text(files.interference_log.file, kInterference2Header);
      files.interference2_mode = 1;
      files.last_logged_line = 0;
      return 1;
    }
  }
  files.interference2_mode = 0;
  return 0;
}

int log_interference2_line() {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (!files.interference2_mode || !files.interference_log.file) return 0;
  try {
    std::string text;
    const int32_t line = g_nc_run_status.block_counter.load();
    if (line != files.last_logged_line) {
      text = "\n";
      text += format_nc_position_text();
      files.last_logged_line = line;
    }
    std::string kinds;
    append_step_tool_kinds(&kinds);
    append_pair_groups(kStepGroups, 5, "+", pause_pair_hit, &kinds);
    text += kinds;
    text += ":";
    return write_report_text(files.interference_log.file, text) < 0 ? -1 : 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int close_interference_log() {
  SimulationOutputFiles& files = g_simulation_output_files;
  if (g_logged_alarm_kinds.stop_kind.load() == kStopKindPending) write_interference_report();
  clear_alarm_stop_kind();
  clear_logged_alarm_kinds();
  int result = 0;
  if (files.interference_log.file) {
    result = close_output_file(files.interference_log);
    if (have_display() && !g_run_watch_flags.no_result_files.load())
      open_in_shell(files.interference2_mode ? kInterference2FileName : kInterferenceFileName);
  }
  files.interference2_mode = 0;
  return result;
}

int close_alarm_log() {
  SimulationOutputFiles& files = g_simulation_output_files;
  g_radius_offset_alarm_flag = 0;
  const int result = close_output_file(files.alarm_log);
  if (result == 0) return 0;
  if (have_display() && files.alarm_log_written && g_controller_settings.radius_offset_list_mode == 2)
    open_in_shell(kAlarmFileName);
  files.alarm_log_written = 0;
  return result;
}
