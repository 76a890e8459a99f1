// The radius-offset alarm of cutter radius compensation: the lines of
// "alarm.txt" for a corner that cannot be joined, and the alarm flag that
// drives the STOP of "CHECK RADIUS OFFSET". The stream and the flags are
// host/simulation_output_files.h's; this file opens the stream on first need
// and writes it, the run end closes it.
#pragma once

#include <cstdint>

inline constexpr const char* kRadiusOffsetAlarmFileName = "alarm.txt";
inline constexpr const char* kRadiusOffsetAlarmHeader = "<<< ALARM INFORMATION >>>\n--------------";

// Reports an unjoinable corner with the signed offset radius `radius`: when
// "CHECK RADIUS OFFSET" has a list mode (LIST or OPEN) and "alarm.txt" is not
// open yet, starts it in the current directory (a temporary file beside it,
// renamed over "alarm.txt" when the run end closes it) and writes the
// header; then, while it is open, writes "\nINTERFERENCE IN RADIUS(%.3f)
// OFFSET\n" and "%d:%s" with the line counter and the current line, and sets
// the written flag. The radius-offset alarm flag and the block's logged flag
// are set in every case.
// Returns 1 when the lines were written, 0 when no file is open (no list mode),
// -1 when the file cannot be opened or a write failed (the flags are set all
// the same).
int32_t write_radius_offset_alarm(double radius);
