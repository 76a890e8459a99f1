// The offset memories and the reading of their MEMORY lines. This file owns
// `g_tool_offset_memory`, `g_work_offset_table` and `g_reference_points`.
#include "nc/config/offset_memory.h"

#include "nc/config/definition_line_forms.h"
#include "nc/config/number_scanners.h"
#include "platform/numbers.h"

// Turns controller file lines into entries of the three global tables defined here. Parsing and
// storing are separate steps: parse_memory_line_target fills a MemoryLineTarget with the sub-key,
// the table index and the place of the first value, and apply_target then scans the values and
// stores them. The index is checked only while parsing, so apply_target must be given only a
// target whose parse returned 1. The clear before a controller read is narrower than the full
// reset.
ToolOffsetMemory g_tool_offset_memory;
WorkOffsetTable g_work_offset_table;
ReferencePoints g_reference_points;

namespace {

// Numbers above this are out of every table; the digits beyond it are still
// passed over.
constexpr int32_t kNumberCeiling = 1000000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the run of digits at *position into *number and moves the position
// behind it. Returns false (nothing moved) when no digit is there.
bool read_digits(const char* line, int32_t* position, int32_t* number) {
  int32_t index = *position;
  if (!is_digit(char_at(line, index))) return false;
  int32_t value = 0;
  while (is_digit(char_at(line, index))) {
    // Digits are added only below the ceiling, so the largest result is 999999 * 10 + 9 = 9999999.
    // That fits an int32_t and still fails the range check, however long the run is.
    if (value < kNumberCeiling) value = value * 10 + (line[index] - '0');
    index++;
  }
  *number = value;
  *position = index;
  return true;
}

bool in_range(int32_t value, int32_t highest) { return value >= 0 && value <= highest; }

// The sub-keys that take a number straight after their letters.
struct NumberedSubKey {
  const char* letters;
  MemorySubKey sub_key;
};

int parse_numbered_target(const char* line, int32_t position, const NumberedSubKey& key,
                          MemoryLineTarget* target) {
  int32_t index = position + line_length(key.letters);
  int32_t number = 0;
  if (!read_digits(line, &index, &number)) return 0;
  bool work_offset = key.sub_key == kMemoryWorkOffset || key.sub_key == kMemoryG5Offset;
  target->sub_key = key.sub_key;
  target->number = number;
  // The letters "G5" are already passed, so "G54" reads number 4 and gives entry 1. "G52" gives
  // -1, which the lower bound of in_range refuses.
  target->entry = key.sub_key == kMemoryG5Offset ? number - 3 : number;  // G54 to G59 give 1 to 6
  target->values_position = index;
  // The target is filled before this check, so a return of 0 can leave it changed. The work offset
  // table ends at 200, the tool tables at 999.
  return in_range(target->entry, work_offset ? kMaxWorkOffsetEntry : kMaxOffsetNumber) ? 1 : 0;
}

// The first value of the line and the position of its first character.
float first_float_value(const char* line, int32_t* position) {
  float value = 0.0f;
  scan_next_float(position, line, &value);
  return value;
}

// The wear after a D or H value that starts at `value_position`: the next
// number when a ',', blank or tab follows the value, else 0.
float wear_after_value(const char* line, int32_t value_position) {
  int consumed = 0;
  // The value is parsed again only for its length. In "10.5,0.2" it takes four characters, the ','
  // behind it is found, and the scan from there gives wear 0.2.
  parse_double_prefix(line + value_position, &consumed);
  int32_t end = value_position + consumed;
  char next = char_at(line, end);
  if (next != ',' && next != ' ' && next != '\t') return 0.0f;
  float wear = 0.0f;
  scan_next_float(&end, line, &wear);
  return wear;
}

void read_five_doubles(const char* line, int32_t position, double out[kAxisCount]) {
  // Both calls advance the same local position, so the axes must be read in order. `out` points
  // straight into the table: an element a scanner leaves unwritten keeps its earlier value.
  scan_next_double(&position, line, &out[0]);
  for (int axis = 1; axis < kAxisCount; axis++) scan_double_after_comma(&position, line, &out[axis]);
}

void read_five_floats(const char* line, int32_t position, float out[kAxisCount]) {
  scan_next_float(&position, line, &out[0]);
  for (int axis = 1; axis < kAxisCount; axis++) scan_float_after_comma(&position, line, &out[axis]);
}

void apply_target(const char* line, const MemoryLineTarget& target) {
  ToolOffsetMemory& memory = g_tool_offset_memory;
  int32_t position = target.values_position;
  switch (target.sub_key) {
    case kMemoryD: {
      memory.d[target.entry] = first_float_value(line, &position);
      // Must follow the value read, which moves `position` from behind the offset number, possibly
      // still before the '=', to the value itself.
      memory.d_wear[target.entry] = wear_after_value(line, position);
      break;
    }
    case kMemoryH: {
      memory.h[target.entry] = first_float_value(line, &position);
      memory.h_wear[target.entry] = wear_after_value(line, position);
      break;
    }
    case kMemoryF: memory.f[target.entry] = first_float_value(line, &position); break;
    case kMemoryCommonOffset:
    case kMemoryWorkOffset:
    // One case serves all three forms because the parse has already turned them into a table
    // index: EXOFS is 0, WK7 is 7 and G54 is 1.
    case kMemoryG5Offset: read_five_doubles(line, position, g_work_offset_table.entries[target.entry]); break;
    case kMemoryReferencePoint:
      // Set before the values are scanned, so the flag says that a line for this point was met,
      // not that it held five numbers.
      g_reference_points.given[target.entry] = 1;
      read_five_floats(line, position, g_reference_points.values[target.entry]);
      break;
  }
}

}  // namespace

void clear_offset_memories_for_read() {
  ToolOffsetMemory& memory = g_tool_offset_memory;
  // The bound is the highest number, hence `<=`; the work offset loop below runs to a count, hence
  // `<`. The selected work offset index, the G92 shift and the run start copy are not touched.
  for (int n = 0; n <= kMaxOffsetNumber; n++) {
    memory.d[n] = 0.0f;
    memory.d_wear[n] = 0.0f;
    memory.h[n] = 0.0f;
    memory.h_wear[n] = 0.0f;
  }
  for (int entry = 0; entry < kWorkOffsetCount; entry++) {
    for (int axis = 0; axis < kAxisCount; axis++) {
      g_work_offset_table.entries[entry][axis] = 0.0;
      g_work_offset_table.g52_shifts[entry][axis] = 0.0;
    }
  }
  // The values stay, so only the flag tells whether a point was given since this clear.
  for (int32_t& given : g_reference_points.given) given = 0;
}

int parse_memory_line_target(const char* line, int32_t position, MemoryLineTarget* target) {
  if (!line || !target) return 0;
  position = clamp_position(line, position);
  const char* text = line + position;
  static const NumberedSubKey kToolSubKeys[] = {{"D", kMemoryD}, {"H", kMemoryH}, {"F", kMemoryF}};
  // The single letters can be tried first because none of the longer sub-keys begins with D, H or
  // F. A match returns at once, so a D without digits gives 0 and no other form is tried.
  for (const NumberedSubKey& key : kToolSubKeys) {
    if (starts_with_case_free(text, key.letters)) return parse_numbered_target(line, position, key, target);
  }
  if (starts_with_case_free(text, "EXOFS")) {
    target->sub_key = kMemoryCommonOffset;
    target->number = 0;
    target->entry = 0;
    target->values_position = position + 5;
    return 1;
  }
  if (starts_with_case_free(text, "WK")) return parse_numbered_target(line, position, {"WK", kMemoryWorkOffset}, target);
  if (starts_with_case_free(text, "G5")) return parse_numbered_target(line, position, {"G5", kMemoryG5Offset}, target);
  if (starts_with_case_free(text, "REF-PT")) {
    int32_t index = position + 6;
    char digit = char_at(line, index);
    target->sub_key = kMemoryReferencePoint;
    // "REF-PT3" gives number 3 and entry 2, and the digit is passed over. "REF-PT=" gives number 1
    // and entry 0, and scanning starts at the '='.
    if (digit >= '1' && digit <= '4') {
      target->number = digit - '0';
      index++;
    } else {
      target->number = 1;
    }
    target->entry = target->number - 1;
    target->values_position = index;
    return 1;
  }
  return 0;
}

int read_memory_line(const char* line) {
  if (!starts_with_case_free(line, "MEMORY")) return 0;
  MemoryLineTarget target;
  // The 6 is the length of "MEMORY". "MEMORY D01= 10.5,0.2" ends up as d[1] = 10.5 and d_wear[1] =
  // 0.2.
  if (!parse_memory_line_target(line, value_start(line, 6), &target)) return 0;
  apply_target(line, target);
  return 1;
}

int read_bare_offset_line(const char* line) {
  if (!line) return 0;
  bool offset_letter = starts_with_case_free(line, "D") || starts_with_case_free(line, "H") ||
                       starts_with_case_free(line, "F");
  // The letter test is needed because the parser would also accept "WK1" or "EXOFS" here, and
  // those count only behind "MEMORY".
  if (!offset_letter || !is_digit(char_at(line, 1))) return 0;
  MemoryLineTarget target;
  if (!parse_memory_line_target(line, 0, &target)) return 0;
  apply_target(line, target);
  return 1;
}

void reset_offset_memories() {
  // Assigning fresh objects brings back the member defaults, so the work offset indices return to
  // 1; filling the tables with zero bytes would select entry 0.
  g_tool_offset_memory = ToolOffsetMemory{};
  g_work_offset_table = WorkOffsetTable{};
  g_reference_points = ReferencePoints{};
}
