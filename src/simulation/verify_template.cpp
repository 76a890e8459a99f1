// Template expansion and the fixed text of the verify report; see
// verify_template.h.
#include "simulation/verify_template.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"
#include "platform/numbers.h"
#include "simulation/check_run_figures.h"

namespace {

// The longest piece of a template line handled at once; the buffer that receives it has one
// character more.
constexpr int kTemplateLineChars = 1023;
constexpr int kCodeFlagCount = 200;

enum KeywordKind {
  kDCode, kHCode, kTCode, kGCodeWork, kGCode, kMCode, kNcPath, kToolTable,
  kController, kMachine, kFastLength, kSlowLength, kRapidLength, kFeedLength,
  kLength, kToolInfo, kFastTime, kSlowTime, kRapidTime, kFeedTime, kTime,
  kFastTimeHms, kSlowTimeHms, kRapidTimeHms, kFeedTimeHms, kTimeHms,
  kExtent, kMaxSpindle, kMaxFeedBelowRapid, kMaxFeed, kMinFeed,
  kRapidFeedrate, kMachineRapid, kSize, kLines, kCommonOffset, kG5Offset,
  kWorkOffset, kVolume,
};

// Extent keywords: which box and which coordinates.
enum ExtentForm { kMachineForm, kProgramForm, kCommonOffsetForm };

// The name includes the "$" and must be in capitals, since only the template's letters are raised
// before comparing. The kind selects the case in write_keyword, and the remaining fields matter
// only for the kinds noted beside them.
struct Keyword {
  std::string name;
  KeywordKind kind;
  int32_t axis = 0;      // kExtent, kMachineRapid
  int32_t maximum = 0;   // kExtent: 1 maxima, 0 minima
  int32_t cutting = 0;   // kExtent: 1 over cutting moves
  int32_t form = kMachineForm;
};

// Adds 18 keywords, six forms for each of three axes, such as "$MAXY2W" for the largest Y over
// cutting moves in program coordinates. The order of kForms matters: "2W" and "2E" come before
// "2", and the empty suffix comes last, because the first match wins.
void add_extent_keywords(std::vector<Keyword>& table, int32_t maximum) {
  static const char* const kAxes[3] = {"X", "Y", "Z"};
  struct Form { const char* suffix; int32_t cutting; int32_t form; };
  static const Form kForms[6] = {
      {"2W", 1, kProgramForm}, {"2E", 1, kCommonOffsetForm}, {"2", 1, kMachineForm},
      {"W", 0, kProgramForm},  {"E", 0, kCommonOffsetForm},  {"", 0, kMachineForm}};
  for (int32_t axis = 0; axis < 3; ++axis) {
    for (const Form& f : kForms) {
      Keyword k{std::string(maximum ? "$MAX" : "$MIN") + kAxes[axis] + f.suffix, kExtent};
      k.axis = axis;
      k.maximum = maximum;
      k.cutting = f.cutting;
      k.form = f.form;
      table.push_back(k);
    }
  }
}

// The keywords in the order they are tried: where one is the start of
// another, the longer comes first.
const std::vector<Keyword>& keyword_table() {
  // Built once, on first use, and constant afterwards, so the pointers that match_keyword returns
  // into it stay valid.
  static const std::vector<Keyword> table = [] {
    // Keep the longer names ahead of their beginnings when adding entries. If "$TIM" stood before
    // "$TIME2", the text "$TIME2" would print a duration followed by a stray "E2".
    std::vector<Keyword> t = {
        {"$DCODE", kDCode},       {"$HCODE", kHCode},       {"$TCODE", kTCode},
        {"$GCODEW", kGCodeWork},  {"$GCODE", kGCode},       {"$MCODE", kMCode},
        {"$NC", kNcPath},         {"$TTL", kToolTable},     {"$CTL", kController},
        {"$MTL", kMachine},       {"$LENR", kFastLength},   {"$LENF", kSlowLength},
        {"$LEN1", kRapidLength},  {"$LEN2", kFeedLength},   {"$LEN", kLength},
        {"$EP_INFO", kToolInfo},  {"$TIMER", kFastTime},    {"$TIMEF", kSlowTime},
        {"$TIME1", kRapidTime},   {"$TIME2", kFeedTime},    {"$TIME", kTime},
        {"$TIMR", kFastTimeHms},  {"$TIMF", kSlowTimeHms},  {"$TIM1", kRapidTimeHms},
        {"$TIM2", kFeedTimeHms},  {"$TIM", kTimeHms}};
    add_extent_keywords(t, 1);
    t.push_back({"$MAXS", kMaxSpindle});
    add_extent_keywords(t, 0);
    const Keyword rest[] = {
        {"$MAXF2", kMaxFeedBelowRapid}, {"$MAXF", kMaxFeed}, {"$MINF", kMinFeed},
        {"$RAPIDFEEDRATE", kRapidFeedrate}, {"$RAPIDFX", kMachineRapid, 0},
        {"$RAPIDFY", kMachineRapid, 1}, {"$RAPIDFZ", kMachineRapid, 2},
        {"$SIZE", kSize}, {"$LINES", kLines}, {"$EXOFS", kCommonOffset},
        {"$G5", kG5Offset}, {"$WK", kWorkOffset}, {"$VOLUME", kVolume}};
    for (const Keyword& k : rest) t.push_back(k);
    return t;
  }();
  return table;
}

// Compares the beginning only, so text may follow a keyword directly: "$ncX" matches "$NC" and the
// "X" is then copied as plain text.
bool starts_with_case_free(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[i]);
    unsigned char b = static_cast<unsigned char>(keyword[i]);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// Whole numbers as the report writes them: rounded (value + 0.5, cut
// towards zero) or truncated; out-of-range and non-finite values are held at
// the int32 range (NaN gives 0).
int32_t to_report_int(double value) {
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these cases
  // are settled before the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}
// For example 12.4 becomes 12.9 and is cut to 12, while 12.5 becomes 13.
int32_t rounded(double value) { return to_report_int(value + 0.5); }

void put_text(std::FILE* out, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), out);
}

// The width is a minimum: shorter numbers are padded on the left, longer ones are written in full
// and push the rest of the line to the right.
void put_int(std::FILE* out, int32_t width, int32_t value) {
  std::fprintf(out, "%*d", static_cast<int>(width), static_cast<int>(value));
}

// printf("%9.3f") in the C locale.
void put_fixed3(std::FILE* out, double value) {
  std::string text = format_double(value, 3);
  // Pads on the left to nine characters, so "12.500" gets three blanks in front; longer text is
  // not cut.
  if (text.size() < 9) put_text(out, std::string(9 - text.size(), ' '));
  put_text(out, text);
}

void put_offset_entry(std::FILE* out, const double* entry) {
  put_text(out, "(");
  for (int i = 0; i < 5; ++i) {
    if (i > 0) put_text(out, ",");
    put_fixed3(out, entry[i]);
  }
  put_text(out, ")");
}

// The used numbers first..last of `flags` ascending, "%02d" each, joined by
// ","; "None" when none is used.
void put_number_list(std::FILE* out, const uint8_t* flags, int32_t first, int32_t last) {
  // Counts the numbers written so far; it decides both the comma before the next one and the
  // "None" at the end. A null `flags` skips the loop and so also gives "None".
  int32_t written = 0;
  for (int32_t n = first; flags != nullptr && n <= last; ++n) {
    if (!flags[n]) continue;
    if (written++ > 0) put_text(out, ",");
    std::fprintf(out, "%02d", static_cast<int>(n));
  }
  if (written == 0) put_text(out, "None");
}

// Program form reads the program boxes, the other two forms read the machine boxes. The common
// offset form then subtracts entry 0 of the offset table: a machine maximum of 150 with a common
// offset of 20 gives 130. Without a table it shows the plain machine value.
double extent_value(const VerifyReportSources& s, const Keyword& k) {
  const CheckRunFigures& f = *s.figures;
  const ExtentBox& box = k.form == kProgramForm ? (k.cutting ? f.cut_program : f.all_program)
                                                : (k.cutting ? f.cut_machine : f.all_machine);
  double value = k.maximum ? box.max[k.axis] : box.min[k.axis];
  if (k.form == kCommonOffsetForm && s.offsets != nullptr && s.offset_count > 0)
    value -= s.offsets[0][k.axis];
  return value;
}

// Reads the digits at `text` as a whole number; *digits gets their count.
int32_t read_keyword_number(std::string_view text, size_t* digits) {
  int32_t value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Stops adding digits once the value has nine of them, so it cannot exceed 999999999 and fits
    // an int32. Further digits are still counted, so the caller can skip the whole number.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
    ++i;
  }
  *digits = i;
  return value;
}

// Writes the value of keyword `k`, found at `line[at]`, and returns where the
// scan goes on.
size_t write_keyword(std::FILE* out, const Keyword& k, std::string_view line, size_t at,
                     VerifyReportSources& s) {
  const CheckRunFigures& f = *s.figures;
  // By default the scan goes on right after the keyword; "$G5" and "$WK" move it further, past
  // their number.
  size_t next = at + k.name.size();
  switch (k.kind) {
    // The list starts at 1, so number 0 is not shown even when its flag is set.
    case kDCode: put_number_list(out, f.d_used, 1, kCheckRunOffsetNumberCount - 1); break;
    case kHCode: put_number_list(out, f.h_used, 1, kCheckRunOffsetNumberCount - 1); break;
    case kTCode: {
      // The magazine size is held to the last index of the flag list: a magazine of 200 with 100
      // flags lists tools 1 to 99. An empty list gives -1, and the null pointer passed below then
      // prints "None".
      int32_t last = s.max_magazine;
      if (last > static_cast<int32_t>(f.t_used.size()) - 1)
        last = static_cast<int32_t>(f.t_used.size()) - 1;
      put_number_list(out, last >= 1 ? f.t_used.data() : nullptr, 1, last);
      break;
    }
    case kGCodeWork:
      put_number_list(out, s.g_code_usage, 54, 59);
      // Clears the six flags just listed, so a "$GCODE" later in the template shows only the other
      // codes and a second "$GCODEW" prints "None". The order of these keywords in the template
      // therefore changes the report.
      if (s.g_code_usage != nullptr) std::memset(s.g_code_usage + 54, 0, 6);
      break;
    case kGCode: put_number_list(out, s.g_code_usage, 0, kCodeFlagCount - 1); break;
    case kMCode: put_number_list(out, s.m_code_usage, 0, kCodeFlagCount - 1); break;
    case kNcPath: put_text(out, s.nc_path); break;
    case kToolTable: put_text(out, s.tool_table_name); break;
    case kController: put_text(out, s.controller_name); break;
    case kMachine: put_text(out, s.machine_name); break;
    case kFastLength: put_int(out, 7, rounded(s.fast_length)); break;
    case kSlowLength: put_int(out, 7, rounded(s.slow_length)); break;
    case kRapidLength: put_int(out, 7, rounded(s.rapid_length)); break;
    case kFeedLength: put_int(out, 7, rounded(s.feed_length)); break;
    // Adds the rounded parts instead of rounding the sum, so the total agrees with "$LEN1" and
    // "$LEN2" as printed: 10.5 and 10.5 show as 11 and 11 with a total of 22, not 21.
    case kLength: put_int(out, 7, rounded(s.rapid_length) + rounded(s.feed_length)); break;
    case kToolInfo:
      for (int32_t i = 0; i < f.tool_count && i < kCheckRunToolCapacity; ++i) {
        int32_t pot = f.tool_pots[i];
        // Both formats take the same width, so the columns line up: pot 7 prints "T07  |" and pot
        // 120 prints "T120 |".
        std::fprintf(out, pot >= 100 ? "%3d | T%3d |" : "%3d | T%02d  |",
                     static_cast<int>(i + 1), static_cast<int>(pot));
        print_duration_hms(out, s.tool_times != nullptr ? s.tool_times[i] : 0.0);
        put_text(out, "\n");
      }
      break;
    case kFastTime: put_int(out, 7, rounded(s.fast_time)); break;
    case kSlowTime: put_int(out, 7, rounded(s.slow_time)); break;
    case kRapidTime: put_int(out, 7, rounded(s.rapid_time)); break;
    case kFeedTime: put_int(out, 7, rounded(s.feed_time)); break;
    case kTime: put_int(out, 7, rounded(s.rapid_time) + rounded(s.feed_time)); break;
    case kFastTimeHms: print_duration_hms(out, s.fast_time); break;
    case kSlowTimeHms: print_duration_hms(out, s.slow_time); break;
    case kRapidTimeHms: print_duration_hms(out, s.rapid_time); break;
    case kFeedTimeHms: print_duration_hms(out, s.feed_time); break;
    case kTimeHms:
      // Uses the same rounded parts as "$TIME", so both show the same total: 30.5 and 20.5 seconds
      // become 31 + 21 = 52, printed as " 00:00:52".
      print_duration_hms(out, static_cast<double>(rounded(s.rapid_time)) + rounded(s.feed_time));
      break;
    case kExtent: put_fixed3(out, extent_value(s, k)); break;
    // Speeds and feeds are cut, not rounded: 2999.9 prints as 2999. Lengths and times go through
    // rounded() instead.
    case kMaxSpindle: put_int(out, 8, to_report_int(f.max_spindle_speed)); break;
    case kMaxFeedBelowRapid: put_int(out, 7, to_report_int(f.max_feed_below_rapid)); break;
    case kMaxFeed: put_int(out, 7, to_report_int(f.max_feed)); break;
    case kMinFeed: put_int(out, 7, to_report_int(f.min_feed)); break;
    case kRapidFeedrate:
      // 999999999.0 is also the field's initial value, and the comparison is exact, so any other
      // number is printed as a feedrate.
      if (s.rapid_feedrate == 999999999.0) put_text(out, "NO");
      else put_int(out, 7, to_report_int(s.rapid_feedrate));
      break;
    case kMachineRapid: put_int(out, 7, to_report_int(s.machine_rapid[k.axis])); break;
    case kSize:
      std::fprintf(out, "%9llu", static_cast<unsigned long long>(s.nc_file_size));
      break;
    case kLines: put_int(out, 8, f.line_count); break;
    case kCommonOffset:
      if (s.offsets != nullptr && s.offset_count > 0) put_offset_entry(out, s.offsets[0]);
      break;
    case kG5Offset: {
      size_t digits = 0;
      // The keyword holds only "$G5", so the digit read here is the last one of G54 to G59. "$G54"
      // gives 4 and takes entry 1, "$G59" gives 9 and takes entry 6; entry 0 is the common offset.
      // Another number prints nothing.
      int32_t n = read_keyword_number(line.substr(next), &digits);
      if (digits > 0 && n >= 4 && n <= 9 && s.offsets != nullptr && n - 3 < s.offset_count)
        put_offset_entry(out, s.offsets[n - 3]);
      // Always five characters from the "$", one more than "$G54" itself, so the character after
      // the digit is consumed too. When that is the line end, expand_verify_template_line writes
      // it again.
      next = at + 5;
      break;
    }
    case kWorkOffset: {
      size_t digits = 0;
      // The number is the table index itself, so "$WK0" shows the common offset. At least five
      // characters are consumed: "$WK7," also takes the comma, while "$WK012" reads 12 and takes
      // all six.
      int32_t n = read_keyword_number(line.substr(next), &digits);
      if (digits > 0 && n >= 0 && n <= 200 && s.offsets != nullptr && n < s.offset_count)
        put_offset_entry(out, s.offsets[n]);
      // Past the whole number, so that no digit of it reaches the report.
      next = at + 5 > next + digits ? at + 5 : next + digits;
      break;
    }
    case kVolume:
      // Written without padding, unlike the other decimal figures, so its width varies with the
      // value.
      put_text(out, format_double(s.removed_volume != nullptr ? s.removed_volume() : 0.0, 3));
      break;
  }
  // The fixed step of five characters can pass the end of a short line; the limit keeps the
  // caller's substr calls within range.
  return next < line.size() ? next : line.size();
}

// Returns the first entry that fits, which is why the table's order matters, or null for an
// unknown keyword.
const Keyword* match_keyword(std::string_view text, const VerifyReportSources& s) {
  for (const Keyword& k : keyword_table()) {
    if (k.kind == kGCodeWork && s.product_code != 0) continue;  // read as "$GCODE" and "W"
    if (starts_with_case_free(text, k.name)) return &k;
  }
  return nullptr;
}

}  // namespace

void print_duration_hms(std::FILE* out, double seconds) {
  int64_t whole = 0;
  // The initial 0 stands for negative, NaN and infinite input. Very large values are held at
  // 9.0e15 so that the cast stays within int64.
  if (std::isfinite(seconds) && seconds > 0.0)
    whole = seconds >= 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(seconds + 0.5);
  // For example 3725.6 seconds round to 3726: 1 hour, then 126 seconds left, which make 2 minutes
  // and 6 seconds, printed as " 01:02:06".
  long long hours = whole / 3600;
  int minutes = static_cast<int>(whole % 3600 / 60);
  int secs = static_cast<int>(whole % 60);
  std::fprintf(out, hours > 99 ? " %lld:%02d:%02d" : " %02lld:%02d:%02d", hours, minutes, secs);
}

// Copies the text up to each "$", lets write_keyword replace the keyword there, and goes on from
// the position it returns. `position` is the first character not yet handled and `dollar` the next
// "$" at or after it. Inserted values are not scanned again, so a "$" in a file name is harmless
// to the expansion.
void expand_verify_template_line(std::FILE* out, const std::string& text,
                                 VerifyReportSources& sources) {
  std::string_view line(text);
  size_t dollar = line.find('$');
  if (dollar == std::string_view::npos) {
    put_text(out, line);
    return;
  }
  size_t position = 0;
  for (;;) {
    put_text(out, line.substr(position, dollar - position));
    const Keyword* k = match_keyword(line.substr(dollar), sources);
    if (k != nullptr) {
      position = write_keyword(out, *k, line, dollar, sources);
    } else {
      // For example "$ABC" leaves "BC". Moving past the "$" also keeps the next search from
      // finding the same one again.
      position = dollar + 2 < line.size() ? dollar + 2 : line.size();  // "$" and one more dropped
    }
    // Reached when the last keyword or dropped pair used up the line, possibly with its line end,
    // as "$G54" does. The newline written here keeps the next template line from joining this one;
    // a last line without a line end gains one.
    if (position >= line.size()) {
      put_text(out, "\n");
      return;
    }
    dollar = line.find('$', position);
    if (dollar == std::string_view::npos) {
      put_text(out, line.substr(position));
      return;
    }
  }
}

void expand_verify_template(LineReader& in, std::FILE* out, VerifyReportSources& sources) {
  char buffer[kTemplateLineChars + 1];
  int count = 0;
  // The string is built from the count, not from a terminator, so a zero byte inside a line does
  // not cut it short. A count of 0 or less ends the template.
  while ((count = read_line_piece(in, buffer, kTemplateLineChars)) > 0)
    expand_verify_template_line(out, std::string(buffer, static_cast<size_t>(count)), sources);
}

void write_fixed_verify_report(std::FILE* out, const VerifyReportSources& s) {
  const bool ja = s.japanese != 0;
  const CheckRunFigures& f = *s.figures;
  put_text(out, "<<< \"");
  put_text(out, s.nc_path);
  put_text(out, ja ? "\" の加工情報出力 >>>\n" : "\" Cutting Information >>>\n");
  put_text(out, ja ? "※:\"verify_form.def\"が見つかりません。一部適当に出力しておきます。\n"
                   : "※:\"verify_form.def\" is not found.\n");
  put_text(out, ja ? "早送り長さ:" : "Length of Rapid Path:");
  put_int(out, 7, rounded(s.rapid_length));
  put_text(out, ja ? "\n切削送り長さ:" : "\nLength of Feed Path:");
  put_int(out, 7, rounded(s.feed_length));
  put_text(out, ja ? "\n全加工時間:" : "\nTime:");
  // Sums the rounded parts as "$TIME" does, so both kinds of report give the same time.
  put_int(out, 7, rounded(s.feed_time) + rounded(s.rapid_time));
  put_text(out, "\n");
  // Two passes: maxima first, then minima, both from the machine box over all moves.
  for (int32_t maximum = 1; maximum >= 0; --maximum) {
    const double* v = maximum ? f.all_machine.max : f.all_machine.min;
    put_text(out, maximum ? (ja ? "最大 X:" : "Maximum X:") : (ja ? "最小 X:" : "Minimum X:"));
    for (int axis = 0; axis < 3; ++axis) {
      int32_t m = s.axis_triple[axis];
      if (axis > 0) put_text(out, axis == 1 ? " ,Y:" : " ,Z:");
      // The axis triple picks which machine axis is shown under each letter: with {0, 2, 1} the Y
      // column shows machine Z. An index outside 0 to 2 falls back to the column's own axis. The
      // template's extent keywords do not use this mapping.
      put_fixed3(out, v[m >= 0 && m < 3 ? m : axis]);
    }
    put_text(out, "\n");
  }
}
