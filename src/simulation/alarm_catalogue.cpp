// The alarm message catalogue and its display: the fixed texts in English and
// Japanese, the formatted ones, and the box or run-log path every message
// takes. Stateless.
#include "simulation/alarm_catalogue.h"

#include <charconv>
#include <new>

#include "host/check_modes.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_flags.h"

namespace {

// Turns an alarm code into an English and Japanese text pair and sends one of the two to a message
// box or the run log. A code is looked up in the fixed table, then in the structure pair table,
// then among the texts built from current state, and the first match wins. Outside the pair table,
// a match may have its Japanese text replaced while a layout tool change is running. Comb-blade
// codes are diverted before this lookup starts. Formatted texts read shared run, controller and NC
// state at the moment of the call, so that state must still describe the alarm.
struct FixedMessage {
  int32_t code;
  const char* english;
  const char* japanese;
};

// The messages that need no value.
constexpr FixedMessage kFixedMessages[] = {
    {kAlarmArbor, "Arbor interfered.", "工具保持具が干渉しました。"},
    {kAlarmOverLength, "Cut in an invalid part of tool length.", "工具長の無効部分で切削しました。"},
    {kAlarmBottom, "Cut in an invalid part of bottom.", "内径無効部分で切削しました。"},
    {kAlarmTaper, "Tool side (*tapa*) interfered.", "工具側テーパー部が干渉しました。"},
    {kAlarmRapidFeed, "RAPID Interference(Too fast Feedrate).", "早送り干渉(送り速度が速すぎます)。"},
    {kAlarmHeavyCutting, "Too heavy Cutting. Tool was dameged.", "重切削です。工具が破損しました。"},
    {kAlarmAttachment, "Attachment interfered", "アタッチメントが干渉しました"},
    {kAlarmSpindleStop, "Spindle Stop", "主軸停止"},
    {kAlarmDexelBoundaryLimit, "Too many boundaries on one dexel of the work. The cut was not made.",
     "ワークの1本のデクセルの境界が多すぎます。切削されませんでした。"},
    {kAlarmNcErrorBase + kNcErrorArcRadius, "G02/G03 IJK Error - Invalid IJK Value.",
     "G02/G03 IJKエラー - 始点と終点の半径が大きく異なります。"},
    {kAlarmNcErrorBase + kNcErrorZeroFeed, "Zero Feedrate!", "送り速度がゼロです!"},
};

struct PairName {
  int32_t code;
  const char* name;
};

// The explicit size makes a surplus row a compile error, but a missing row would compile and leave
// a zero code with a null name, which the lookup must never turn into a string. Keep the rows in
// step with kStructurePairCount.
constexpr PairName kPairNames[kStructurePairCount] = {
    {kToolVsVice, "TOOLvsVICE"},     {kToolVsTable2, "TOOLvsTABLE2"},   {kToolVsTable1, "TOOLvsTABLE1"},
    {kToolVsTable, "TOOLvsTABLE"},   {kToolVsBasic, "TOOLvsBASIC"},     {kArborVsVice, "ARBORvsVICE"},
    {kArborVsTable2, "ARBORvsTABLE2"}, {kArborVsTable1, "ARBORvsTABLE1"}, {kArborVsTable, "ARBORvsTABLE"},
    {kArborVsBasic, "ARBORvsBASIC"}, {kHead2VsWork, "HEAD2vsWORK"},     {kHead2VsVice, "HEAD2vsVICE"},
    {kHead2VsTable, "HEAD2vsTABLE"}, {kHead2VsBasic, "HEAD2vsBASIC"},   {kHead1VsWork, "HEAD1vsWORK"},
    {kHead1VsVice, "HEAD1vsVICE"},   {kHead1VsTable1, "HEAD1vsTABLE1"}, {kHead1VsTable, "HEAD1vsTABLE"},
    {kHead1VsBasic, "HEAD1vsBASIC"}, {kHeadVsWork, "HEADvsWORK"},       {kHeadVsVice, "HEADvsVICE"},
    {kHeadVsTable2, "HEADvsTABLE2"}, {kHeadVsTable1, "HEADvsTABLE1"},   {kHeadVsTable, "HEADvsTABLE"},
    {kHeadVsBasic, "HEADvsBASIC"}};

// The longest value, -2147483648, takes 11 characters, so the buffer cannot run out. to_chars
// writes no terminating NUL, hence the length taken from the returned pointer.
std::string decimal(int32_t value) {
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// A character for a text; NUL gives nothing rather than end the text early.
std::string character_text(char c) { return c ? std::string(1, c) : std::string(); }

std::string line_counter_text() { return decimal(g_nc_run_status.line_counter.load()); }

void set_texts(std::string* english, std::string* japanese, std::string en, std::string ja) {
  *english = std::move(en);
  *japanese = std::move(ja);
}

// Code 1: the wording depends on whether a run is active; the Japanese box
// adds the J-key hint.
void tool_damaged_texts(int32_t log_mode, std::string* english, std::string* japanese) {
  bool in_run = g_simulation_run_state.run_mode.load() != kRunModeIdle;
  set_texts(english, japanese, in_run ? "The tool was dameged. (G00 interference)" : "The tool was dameged.",
            in_run ? "工具が破損しました。(G00干渉)" : "工具が破損しました。");
  // When apply_layout_tool_change_wording later replaces the text, this hint goes with it and is
  // added there again.
  if (log_mode == kMessageToBox) *japanese += kJapaneseJKeyHint;
}

// Code 10: low when the range minimum is above the programmed speed.
void spindle_speed_texts(std::string* english, std::string* japanese) {
  // Only the minimum is compared: with a minimum of 500, a programmed speed of 300 reads as low,
  // while 500 or more reads as over.
  bool low = g_check_modes.spindle_minimum_speed > g_nc_modal_state.spindle_speed_value;
  set_texts(english, japanese, low ? "Low Spindle Speed" : "Over Spindle Speed",
            low ? "主軸回転数が低すぎます" : "主軸回転数が高すぎます");
}

// Code 103: the box and the log use two different English wordings.
void start_code_texts(int32_t log_mode, std::string* english, std::string* japanese) {
  std::string start_code = character_text(g_controller_settings.eor);
  if (log_mode == kMessageToBox)
    *english = "Start Code(" + start_code + ") is not Fonud !";
  else
    *english = "Start Code(" + start_code + ") is Not Found !";
  *japanese = "スタートコード(" + start_code + ")が見つかりません!";
}

// Handles the codes whose wording depends on current values. An unlisted code returns 0 and leaves
// both outputs untouched, which alarm_message_texts passes on as "no catalogue entry".
int formatted_texts(int32_t code, int32_t log_mode, std::string* english, std::string* japanese) {
  switch (code) {
    case kAlarmToolDamaged:
      tool_damaged_texts(log_mode, english, japanese);
      return 1;
    case kAlarmSpindleSpeed:
      spindle_speed_texts(english, japanese);
      return 1;
    case kAlarmOverStroke: {
      std::string letter = character_text(g_over_stroke_axis_letter.load());
      set_texts(english, japanese, "Over Stroke of " + letter + "-axis!", letter + "軸がストロークオーバーです!");
      return 1;
    }
    case kAlarmNcErrorBase + kNcErrorNoStartCode:
      start_code_texts(log_mode, english, japanese);
      return 1;
    // Column 12 with the character ? gives 12"?" before the wording; a NUL character leaves the
    // quotes empty.
    case kAlarmNcErrorBase + kNcErrorInvalidCharacter: {
      std::string at = decimal(g_nc_run_status.error_column) + "\"" + character_text(g_nc_run_status.error_character) + "\"";
      set_texts(english, japanese, at + " - Invalid Character!", at + " - 不正な文字です!");
      return 1;
    }
    case kAlarmNcErrorBase + kNcErrorDoubleDecimalPoint: {
      std::string column = decimal(g_nc_run_status.error_column);
      set_texts(english, japanese, column + "th - Double decimal points!", column + "文字目 - 小数点が二重です!");
      return 1;
    }
    case kAlarmNcErrorBase + kNcErrorOffsetArcReversed: {
      std::string line = line_counter_text();
      set_texts(english, japanese, "Over Offset - Reverse Arc!(" + line + "Line)",
                "オフセット過大 - 円弧が反転します!(" + line + "行)");
      return 1;
    }
    case kAlarmNcErrorBase + kNcErrorOverOffset: {
      std::string line = line_counter_text();
      set_texts(english, japanese, "Over Offset - Alarm(" + line + "Line)", "オフセット過大 - アラーム(" + line + "行)");
      return 1;
    }
    case kAlarmNcErrorBase + kNcErrorNurbsCapacity: {
      std::string line = line_counter_text();
      set_texts(english, japanese, "NURBS data over the limits!(" + line + "Line)",
                "NURBSデータが上限を超えています!(" + line + "行)");
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

// Tries the three sources in order and turns an allocation failure in any of them into -1, so no
// bad_alloc from building a text leaves this function.
int alarm_message_texts(int32_t code, int32_t log_mode, std::string* english, std::string* japanese) {
  try {
    for (const FixedMessage& message : kFixedMessages)
      if (message.code == code) {
        set_texts(english, japanese, message.english, message.japanese);
        // A 0 from the rewording only means that the text stays as it is, so the message still
        // counts as found; only a negative result is an error.
        return apply_layout_tool_change_wording(code, log_mode, japanese) < 0 ? -1 : 1;
      }
    for (const PairName& pair : kPairNames)
      if (pair.code == code) {
        // Pair messages skip the tool-change rewording, which has no ending for their codes.
        set_texts(english, japanese, std::string(pair.name) + " interfered.", std::string(pair.name) + "が干渉しました。");
        return 1;
      }
    const int found = formatted_texts(code, log_mode, english, japanese);
    // Of the formatted codes only code 1 has a tool-change ending; for the others this call
    // changes nothing.
    if (found == 1 && apply_layout_tool_change_wording(code, log_mode, japanese) < 0) return -1;
    return found;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int show_or_log_message(int32_t log_mode, const char* nc_file_path, const char* english, const char* japanese) {
  // Nulls are replaced before the language is chosen, so ui_text and the string building below get
  // real strings.
  const char* message = ui_text(japanese ? japanese : "", english ? english : "");
  // Any mode other than kMessageToRunLog opens the box, not just kMessageToBox.
  if (log_mode != kMessageToRunLog) {
    show_message(nc_file_path ? nc_file_path : "", message);
    return 1;
  }
  try {
    // With the line counter at 120, the spindle stop alarm is logged in English as "(120) -
    // Spindle Stop".
    std::string line = "(" + line_counter_text() + ") - " + message;
    write_run_log(line.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int show_alarm(int32_t log_mode, const char* nc_file_path, int32_t code) {
  // The comb-blade form is decided first and its result is final: a 0 from it is returned without
  // trying the catalogue. The NC file path plays no part in that form.
  if (uses_comb_blade_alarm(code)) return show_comb_blade_alarm(log_mode, code);
  std::string english, japanese;
  int found = alarm_message_texts(code, log_mode, &english, &japanese);
  if (found <= 0) return found;
  return show_or_log_message(log_mode, nc_file_path, english.c_str(), japanese.c_str());
}

int show_first_alarm() {
  int32_t code = kAlarmToolDamaged;
  // The order of kStructurePairCodes sets the priority, and the search ends at the first set flag.
  // Each code is itself the index into structure_pairs. The flags are only read here, not cleared.
  for (int32_t pair_code : kStructurePairCodes)
    if (g_alarm_flags.structure_pairs[pair_code].load() != 0) {
      code = pair_code;
      break;
    }
  return show_alarm(kMessageToBox, g_file_names.nc_program.c_str(), code);
}
