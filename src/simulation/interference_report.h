// The interference reports of a run: "interference.txt" with one record per
// pause-mode alarm, the per-step variant "interference2.txt" (used only when
// that file already exists), the status label of the first logged kind, and
// the closing of the interference log and of "alarm.txt" at the end of a run.
// The streams live in `g_simulation_output_files` (host); this file owns the
// status label. The worker writes during a run, the run monitor closes after
// the worker has ended.
#pragma once

#include <string>

// File names and headers.
inline constexpr const char* kInterferenceFileName = "interference.txt";
inline constexpr const char* kInterference2FileName = "interference2.txt";
inline constexpr const char* kAlarmFileName = "alarm.txt";
inline constexpr const char* kInterferenceHeader = "<<< INTERFERENCE INFORMATION >>>\n--------------";
inline constexpr const char* kInterference2Header = "<<< INTERFERENCE2 INFORMATION >>>\n--------------";
inline constexpr const char* kAlarmSoundName = "SystemHand";

// The kinds of `g_logged_alarm_kinds` as the interference record lists them:
// RAPID(G00), ARBOR, OVER LENGTH, OVER CHIP, TAPER, TOO FAST, ATTACHMENT,
// SPINDLE, LOW SPINDLE, OVER SPINDLE, the tool pairs as bare part names, then
// the groups ARBOR, HEAD2, HEAD1 and HEAD, each "GROUPvsPART" for its first
// logged part and ",PART" for the following ones; items joined by " + ".
// Example: "TAPER + VICE + HEADvsWORK,VICE". "" when nothing is logged or
// memory runs out.
std::string format_logged_alarm_kinds();

// Writes one record of the logged kinds unless interference2 mode is on:
// creates "interference.txt" with its header when no interference log is
// open, then "\n", the kinds, "\n" and the position text. Then, in every
// mode, finishes the pause: the step result idle, the status label made
// (alarm_kind_label), the logged kinds cleared, the tool display panel
// repainted with its waiting-tool state 1 (with the tool display on and a
// display), "SystemHand" played when "SOUND" is on, the stop kind reported.
// Returns 1, or -1 when the record could not be written (the pause is
// finished all the same; an uncreatable file receives nothing).
int write_interference_report();

// Sets *buffer to the status label of the first logged kind in the order of
// the report: tool kinds and the bare tool pairs by their names, group pairs
// by full names ("ARBORvsVICE"), followed by " Collide" (the Japanese
// interface: "干渉"), except OVER LENGTH, OVER CHIP, SPINDLE, LOW SPINDLE and
// OVER SPINDLE, which get no suffix. Empty when nothing is logged. Never
// fails (empty when memory runs out).
void alarm_kind_label(std::string* buffer);

// The label that the last write_interference_report made, for the alarm part
// of the status bar; "" until one was made and after a resume cleared it.
// Never fails.
void copy_alarm_status_label(std::string* out);

// Forgets the status label (GO after a stop). Never fails.
void clear_alarm_status_label();

// Called at an alarm step while no interference log is open. Does nothing
// (returns 0) unless some hit of the step is on a check at its pause value.
// Then, when "interference2.txt" exists, starts it anew (the old file stays
// until the close replaces it), writes its header, sets interference2 mode
// and the last logged line 0, and returns 1; when it does not exist (or
// cannot be started), clears interference2 mode and returns 0 (records then
// go to "interference.txt").
int open_interference2_log();

// In interference2 mode: writes "\n" and the position text when the current
// line number (the sub-program's own while one runs) differs from the last
// logged one (which then becomes it), then the kinds of the current flags
// whose checks are at their pause values joined by "+", then ":". The caller
// completes the line with the step numbers, the step position and "\n".
// Returns 1 when written, 0 outside interference2 mode or without an open
// log, -1 on a write error.
int log_interference2_line();

// The end of every run and the abort end: writes a still pending record
// (stop kind pending) first, clears the stop kind and the logged kinds, and
// when an interference log is open closes it and, with a display and unless
// the automatic run asked for no result files, opens it in the shell;
// interference2 mode is cleared. Returns 1 when a log was closed, 0 when none
// was open, -1 when its close failed.
int close_interference_log();

// The end of every run and the abort end: clears the interpreter's
// radius-offset alarm flag; when "alarm.txt" is open closes it and, with a
// display, lines written and the CHECK RADIUS OFFSET list mode OPEN (2),
// opens it in the shell. Returns 1 when it closed the file, 0 when none was
// open, -1 when the close failed.
int close_alarm_log();
