// The fixed catalogue of alarm messages and the way a message reaches the
// user: a message box naming the NC file, or in unattended runs with logging
// a line of the run log, with the layout forms (the comb-blade messages and
// the tool-change wording of the tool alarms). Stateless; the texts are
// constants of alarm_catalogue.cpp and alarm_catalogue_layout.cpp.
#pragma once

#include <cstdint>
#include <string>

// Alarm codes other than the structure pairs (11 to 45, host/check_modes.h).
inline constexpr int32_t kAlarmToolDamaged = 1;
inline constexpr int32_t kAlarmArbor = 2;
inline constexpr int32_t kAlarmOverLength = 3;
inline constexpr int32_t kAlarmBottom = 4;
inline constexpr int32_t kAlarmTaper = 5;
inline constexpr int32_t kAlarmRapidFeed = 6;
inline constexpr int32_t kAlarmHeavyCutting = 7;
inline constexpr int32_t kAlarmAttachment = 8;
inline constexpr int32_t kAlarmSpindleStop = 9;
inline constexpr int32_t kAlarmSpindleSpeed = 10;
inline constexpr int32_t kAlarmOverStroke = 91;
// A cut would have passed the most boundaries a dexel may hold.
inline constexpr int32_t kAlarmDexelBoundaryLimit = 92;
inline constexpr int32_t kAlarmNcErrorBase = 100;  // 101 to 108: 100 + the NC error

// The hint of the Japanese box of code 1: the view's J key toggles between
// the alarm position and the current position.
inline constexpr const char* kJapaneseJKeyHint = " --- Jキーで干渉位置と往復";

// Log modes of the message functions.
inline constexpr int32_t kMessageToBox = 0;
inline constexpr int32_t kMessageToRunLog = 1;

// The English and Japanese text of alarm `code` as shown in a message box
// (`log_mode` kMessageToBox) or written after the line prefix of the run log
// (kMessageToRunLog); formatted texts take their values from the current
// state (the axis letter, the NC error column and character, the line
// counter, the start code, the spindle range, whether a run is active).
// Returns 1, 0 when the code has no catalogue entry, -1 when a text cannot be
// allocated (the outputs are then unspecified).
int alarm_message_texts(int32_t code, int32_t log_mode, std::string* english, std::string* japanese);

// Shows or logs one message. With `log_mode` kMessageToBox: a message box
// whose text is `nc_file_path` and whose caption is the message (English
// while the English interface is on, else Japanese). With kMessageToRunLog:
// the run log gets "(%d) - " with the main program's line counter followed
// by the message, with no line end. Null texts count as empty.
// Returns 1, or -1 when the log line cannot be allocated (nothing written).
int show_or_log_message(int32_t log_mode, const char* nc_file_path, const char* english, const char* japanese);

// Shows or logs the message of alarm `code` as show_or_log_message does; a
// code that takes the comb-blade form (uses_comb_blade_alarm) goes to
// show_comb_blade_alarm instead.
// Returns 1, 0 when the code has no catalogue entry (nothing shown), -1 when
// a text cannot be allocated (nothing shown).
int show_alarm(int32_t log_mode, const char* nc_file_path, int32_t code);

// Whether alarm `code` takes the comb-blade form: codes 8 and 11 to 14 while
// the layout's shared-position flag is clear and the current pot is a layout
// pot, or while pot 0 is current and pot 1 is a layout pot. Returns 1 or 0.
int uses_comb_blade_alarm(int32_t code);

// The comb-blade message of `code` (8, 11 to 14) for the first pot of the
// layout list whose status is not none: the box text naming the hitting pot
// (and the previous and current pots) and the caption naming the part, each
// in English and Japanese.
// Returns 1; 0 when `code` has no comb-blade form or no layout pot has a
// status (outputs unchanged); -1 when a text cannot be allocated.
int comb_blade_alarm_texts(int32_t code, std::string* text_english, std::string* text_japanese,
                           std::string* caption_english, std::string* caption_japanese);

// Shows the comb-blade message of `code` in a box (the pot text, with the
// part as caption; English or Japanese by the interface language) or, with
// `log_mode` kMessageToRunLog, writes "(%d) - " with the main line counter
// and the caption to the run log. Returns 1; 0 when nothing is shown (as
// comb_blade_alarm_texts); -1 when a text cannot be allocated.
int show_comb_blade_alarm(int32_t log_mode, int32_t code);

// While a layout tool change is in progress (the worker's layout shift is
// set), replaces `japanese`, the Japanese text of code 1, 2, 4 or 5 (in the
// form for `log_mode`), by its tool-change wording naming the previous and
// the current pot. Other codes, and outside a layout tool change, leave it.
// Returns 1 when replaced, 0 when not, -1 when a text cannot be allocated
// (`japanese` unchanged).
int apply_layout_tool_change_wording(int32_t code, int32_t log_mode, std::string* japanese);

// After a manual move outside a run: shows in a box over the NC program's
// path the first structure pair whose flag is set, in catalogue order, else
// code 1. Returns what show_alarm returns.
int show_first_alarm();
