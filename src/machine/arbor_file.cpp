// The holder line forms and the arbor file reader. This file owns
// `g_arbor_in_force` and `g_arbor_file_state`.
#include "machine/arbor_file.h"

#include <new>

#include "host/settings_values.h"
#include "machine/tool_file_reading.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/definition_line_forms.h"
#include "nc/config/number_scanners.h"
#include "platform/line_reader.h"

// Turns ARBOR text lines into holder records. The file reader passes each line that is not a
// comment to the line-form reader, which picks the kind by keyword and lets one of three step
// readers fill the arrays. One position runs through all the scanners and is handed back to the
// caller.
ArborRecord g_arbor_in_force;
ArborFileState g_arbor_file_state;

namespace {

constexpr int kArborLineLimit = 1023;

// A diameter of 0 ends the list before a height is read for it: "30,50,40,20,0" gives the steps
// (30, 50) and (40, 20).
void read_plain_steps(int32_t* position, const char* line, ArborRecord* record) {
  float d;
  scan_next_float(position, line, &d);
  while (d != 0.0f) {
    float h;
    scan_float_after_comma(position, line, &h);
    record->diameter[record->count] = d;
    record->height[record->count] = h;
    record->count++;
    if (record->count == kMaxArborSteps) return;
    scan_float_after_comma(position, line, &d);
  }
}

void read_cone_steps(int32_t* position, const char* line, ArborRecord* record) {
  float d;
  scan_next_float(position, line, &d);
  while (true) {
    float h;
    scan_float_after_comma(position, line, &h);
    // A cone may end in a point, so D 0 alone does not end the list. "40,30" first stores the pair
    // 0, 0 read past its end; the next 0, 0 removes it again, and one step remains.
    if (d == 0.0f && record->count > 0 && record->height[record->count - 1] == 0.0f) {
      record->count--;
      return;
    }
    record->diameter[record->count] = d;
    record->height[record->count] = h;
    record->count++;
    if (record->count == kMaxArborSteps) return;
    scan_float_after_comma(position, line, &d);
  }
}

// Each triple stores its D one entry further on, as the upper diameter of its step: "50,20,0,60"
// gives diameters 50 and 60 around one step of height 20.
void read_flagged_steps(int32_t* position, const char* line, ArborRecord* record) {
  scan_next_float(position, line, &record->diameter[0]);
  while (record->count < kMaxArborSteps) {
    float h, d;
    double flag;
    scan_float_after_comma(position, line, &h);
    scan_double_after_comma(position, line, &flag);
    scan_float_after_comma(position, line, &d);
    if (h == 0.0f && d == 0.0f) return;
    record->height[record->count] = h;
    record->flag[record->count] = truncate_to_int32(flag);
    record->diameter[record->count + 1] = d;
    record->count++;
  }
}

}  // namespace

int read_arbor_line_form(const char* line, int32_t* position, ArborRecord* record) {
  if (!line || !position || !record) return 0;
  int32_t start = clamp_position(line, *position);
  int32_t kind;
  int32_t keyword_length;
  // ARBOR is a prefix of the other two keywords, so it must be tested last.
  if (starts_with_case_free(line + start, "ARBOR3")) {
    kind = kArborFlagged, keyword_length = 6;
  } else if (starts_with_case_free(line + start, "ARBOR2")) {
    kind = kArborCones, keyword_length = 6;
  } else if (starts_with_case_free(line + start, "ARBOR")) {
    kind = kArborPlain, keyword_length = 5;
  } else {
    return 0;
  }
  // The values start after the keyword and its separator character.
  int32_t p = clamp_position(line, start + keyword_length + 1);
  record->kind = kind;
  record->count = 0;
  if (kind == kArborPlain) read_plain_steps(&p, line, record);
  if (kind == kArborCones) read_cone_steps(&p, line, record);
  if (kind == kArborFlagged) read_flagged_steps(&p, line, record);
  record->defined = 1;
  *position = p;
  return 1;
}

int read_arbor_definition_file(std::string* name, ArborRecord* record) {
  if (!name || !record) return -1;
  *record = ArborRecord{};
  // The address decides: a record other than the global one leaves the file state untouched.
  const bool in_force = record == &g_arbor_in_force;
  try {
    *name = complete_arbor_file_name(*name, g_file_names.tool_table);
    // Taken before the file is read, so a write during the reading leaves an older time here.
    if (in_force) query_file_write_time(*name, &g_arbor_file_state.file_time);
    LineReader reader;
    if (open_line_reader(reader, *name) < 0) {
      if (in_force) g_arbor_file_state.state = kArborFileMissing;
      report_drive_letter_name(*name);
      return -1;
    }
    // Set once the file is open, even if no ARBOR line is found in it.
    if (in_force) g_arbor_file_state.state = kArborFileRead;
    char line[kArborLineLimit + 1];
    int found = 0;
    while (!found && read_cut_line(reader, line, kArborLineLimit) > 0) {
      if (line[0] == '#') continue;
      int32_t position = 0;
      found = read_arbor_line_form(line, &position, record);
    }
    close_line_reader(reader);
    return found;
  } catch (const std::bad_alloc&) {
    *record = ArborRecord{};
    return -2;
  }
}
