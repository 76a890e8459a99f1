// The fixed catalogue of alarm messages and the way a message reaches the
// user: a message box naming the NC file, or in unattended runs with logging
// a line of the run log. Stateless; the texts are constants of this file.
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
inline constexpr int32_t kAlarmNcErrorBase = 100;  // 101 to 108: 100 + the NC error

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

// Shows or logs the message of alarm `code` as show_or_log_message does.
// Returns 1, 0 when the code has no catalogue entry (nothing shown), -1 when
// a text cannot be allocated (nothing shown).
int show_alarm(int32_t log_mode, const char* nc_file_path, int32_t code);

// After a manual move outside a run: shows in a box over the NC program's
// path the first structure pair whose flag is set, in catalogue order, else
// code 1. Returns what show_alarm returns.
int show_first_alarm();
