// The verify report's text: the expansion of a "verify_form.def" template,
// whose "$" keywords stand for the figures of a check run, and the short
// fixed report written when there is no template. Stateless: everything the
// text shows comes in a VerifyReportSources record that the caller fills.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct CheckRunFigures;
struct LineReader;

// What the report shows. Pointers are borrowed; none may be null except
// `g_code_usage` and `m_code_usage` (no codes used) and `removed_volume`
// (0.0).
struct VerifyReportSources {
  const CheckRunFigures* figures = nullptr;
  // The cycle-time totals: lengths in program units, times in seconds.
  double fast_length = 0.0, slow_length = 0.0, rapid_length = 0.0, feed_length = 0.0;
  double fast_time = 0.0, slow_time = 0.0, rapid_time = 0.0, feed_time = 0.0;
  const double* tool_times = nullptr;  // one per tool of figures->tool_pots
  // The work offset table: `offset_count` entries of five values (X, Y, Z,
  // rotary 1, rotary 2); entry 0 is the common offset.
  const double (*offsets)[5] = nullptr;
  int32_t offset_count = 0;
  // The interpreter's G and M usage flags, 200 each. "$GCODEW" clears those of
  // G54 to G59.
  uint8_t* g_code_usage = nullptr;
  const uint8_t* m_code_usage = nullptr;
  int32_t max_magazine = 0;
  int32_t product_code = 0;           // 0: the FANUC-like, MAZAK and SIEMENS dialects
  int32_t axis_triple[3] = {0, 1, 2}; // machine axes of the program's X, Y, Z
  double rapid_feedrate = 999999999.0;  // the setting "RAPID FEEDRATE"
  double machine_rapid[3] = {};         // RAPID(X), RAPID(Y), RAPID(Z)
  std::string nc_path, tool_table_name, controller_name, machine_name;
  uint64_t nc_file_size = 0;
  int32_t japanese = 0;                 // 1: the Japanese twins of the fixed report
  double (*removed_volume)() = nullptr; // called when "$VOLUME" is met
};

// Writes `seconds` (rounded to whole seconds; negative and non-finite values
// count as 0) as " %02d:%02d:%02d" hours, minutes, seconds, or " %d:%02d:%02d"
// above 99 hours. Never fails.
void print_duration_hms(std::FILE* out, double seconds);

// Expands one template line (its line end, when it has one, included) into
// `out`. Never fails; write errors show on the stream.
void expand_verify_template_line(std::FILE* out, const std::string& line,
                                 VerifyReportSources& sources);

// Expands the whole template read by `in` (lines of at most 1023 characters;
// longer lines are taken in pieces of that size) into `out`. Never fails.
void expand_verify_template(LineReader& in, std::FILE* out, VerifyReportSources& sources);

// Writes the fixed report (path, the missing-template line, lengths, time and
// extents). Never fails.
void write_fixed_verify_report(std::FILE* out, const VerifyReportSources& sources);
