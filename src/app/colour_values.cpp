// Colour values, the settings colour keys, the colour file reader, the
// working colour set and the float colour records. This file owns
// `g_dialog_colour_set`; the colour table and the float records belong to
// src/host/display_settings.h.
#include "app/colour_values.h"


#include "app/profile_file.h"
#include "app/setting_value_forms.h"
#include "app/settings_file.h"
#include "app/file_bytes.h"

DialogColourSet g_dialog_colour_set;

// The defaults are kept as texts because read_ini_color passes them through the same parser as a
// stored value.
const ColourSettingKey kColourSettingKeys[kColourEntryCount] = {
    {"WORK COLOR", "(127,127,255)"},  {"PEN1 COLOR", "(0,255,0)"},        {"PEN2 COLOR", "(255,255,0)"},
    {"PEN3 COLOR", "(192,192,192)"},  {"PEN4 COLOR", "(191,191,0)"},      {"PEN5 COLOR", "(191,0,191)"},
    {"PEN6 COLOR", "(0,191,191)"},    {"PEN7 COLOR", "(255,0,127)"},      {"PEN8 COLOR", "(63,63,127)"},
    {"PEN9 COLOR", "(0,127,0)"},      {"PEN10 COLOR", "(127,127,0)"},     {"PEN11 COLOR", "(95,95,95)"},
    {"PEN12 COLOR", "(95,95,0)"},     {"PEN13 COLOR", "(95,0,95)"},       {"PEN14 COLOR", "(0,95,95)"},
    {"PEN15 COLOR", "(127,0,63)"},    {"PENKI COLOR", "(255,127,0)"},     {"BASE COLOR", "(128,128,0)"},
    {"TOP-PATH COLOR", "(255,0,0)"},  {"TOP-PATH2 COLOR", "(255,128,0)"}, {"CONSTRUCTION COLOR", "(255,255,0)"},
    {"TOOL-TOP COLOR", "(255,0,128)"}, {"TOOL-SIDE COLOR", "(128,128,192)"}, {"ARBOR COLOR", "(0,128,0)"},
    {"HEAD(*) COLOR", "(113,145,113)"}, {"HEAD(**) COLOR", "(163,195,163)"}, {"HEAD COLOR", "(63,95,63)"},
    {"HEAD1 COLOR", "(63,127,63)"},   {"HEAD2 COLOR", "(31,63,31)"},      {"TABLE(*) COLOR", "(50,178,242)"},
    {"TABLE COLOR", "(0,128,192)"},   {"TABLE1 COLOR", "(127,127,127)"},  {"TABLE2 COLOR", "(0,63,63)"},
    {"VICE COLOR", "(127,127,63)"},   {"BASIC COLOR", "(64,128,128)"},    {"BACKGROUND", "(0,0,0)"}};

namespace {

// The colour file's part keys in the order they are tried.
struct ColourFileKey {
  const char* key;
  ColourEntry entry;
};
// These names differ in places from the settings keys: "CUT-PATH COLOR" sets the second path
// colour and "BACKGROUND COLOR" the background. The basic shape, head(*), head(**) and table(*)
// have no key here, so a colour file leaves them as they are in the colour table.
constexpr ColourFileKey kColourFileKeys[] = {
    {"WORK COLOR", kColourWork},     {"PENKI COLOR", kColourPenki},   {"TOOL-TOP COLOR", kColourToolTop},
    {"TOOL-SIDE COLOR", kColourToolSide}, {"ARBOR COLOR", kColourArbor}, {"HEAD COLOR", kColourHead},
    {"HEAD1 COLOR", kColourHead1},   {"HEAD2 COLOR", kColourHead2},   {"TABLE COLOR", kColourTable},
    {"TABLE1 COLOR", kColourTable1}, {"TABLE2 COLOR", kColourTable2}, {"VICE COLOR", kColourVice},
    {"BASIC COLOR", kColourBasic},   {"TOP-PATH COLOR", kColourTopPath}, {"CUT-PATH COLOR", kColourTopPath2},
    {"CONSTRUCTION COLOR", kColourConstruction}, {"BACKGROUND COLOR", kColourBackground}};

// Bytes of a line past this length are dropped, not read as another line.
constexpr size_t kColourFileLineLength = 255;

// The equal length turns the prefix test into a match of the whole text.
bool equals_word(std::string_view text, std::string_view word) {
  return text.size() == word.size() && begins_with_word(text, word);
}

// Limits come before the cast because converting a NaN or an out-of-range double to an integer is
// undefined. 254.9 gives 254, 300 gives 255 and -5 gives 0.
uint32_t colour_byte(double number) {
  if (!(number > 0.0)) return 0;  // NaN, 0 and below
  if (number >= 255.0) return 255;
  return static_cast<uint32_t>(number);  // toward zero
}

// The working colour that a colour file line names, or null.
uint32_t* entry_of_line(std::string_view line, size_t* key_length) {
  for (const ColourFileKey& key : kColourFileKeys) {
    if (begins_with_word(line, key.key)) {
      *key_length = std::string_view(key.key).size();
      return &g_dialog_colour_set.colours[key.entry];
    }
  }
  // The space after the number keeps the pens apart: "PEN12 COLOR" does not begin with "PEN1
  // COLOR".
  for (int pen = 15; pen >= 1; --pen) {
    std::string key = "PEN" + std::to_string(pen) + " COLOR";
    if (begins_with_word(line, key)) {
      *key_length = key.size();
      return &g_dialog_colour_set.colours[kColourPen1 + pen - 1];
    }
  }
  return nullptr;
}

// A line that names no known key is skipped without an error, which also covers comments and empty
// lines.
void read_color_line(std::string_view line) {
  size_t key_length = 0;
  uint32_t* colour = entry_of_line(line, &key_length);
  if (!colour) return;
  // One character after the key is skipped, whatever it is: in "WORK COLOR=(1,2,3)" the key takes
  // 10 bytes and the value starts at offset 11. A line that ends at the key or the separator gives
  // an empty value.
  std::string_view value = line.size() > key_length + 1 ? line.substr(key_length + 1) : std::string_view();
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
  *colour = parse_color_value(value);
}

// Colours come from g_colour_table, not from the working set, so changes in the working set must
// be copied over before the records are rebuilt.
void set_records(std::initializer_list<int> entries, float alpha) {
  for (int entry : entries) g_gl_colour_table.records[entry] = colorref_to_rgba(g_colour_table.colours[entry], alpha);
}

}  // namespace

// The two words are tested first; any other text is read as a list of three numbers, each brought
// into 0 to 255 by colour_byte.
uint32_t parse_color_value(std::string_view text) {
  if (equals_word(text, "BLACK")) return 0;
  if (equals_word(text, "WHITE")) return 0xFFFFFF;
  std::string line(text);
  double numbers[3];
  setting_list(line, 0, numbers, 3);
  return make_colour(colour_byte(numbers[0]), colour_byte(numbers[1]), colour_byte(numbers[2]));
}

uint32_t read_ini_color(const ProfileFile& profile, const char* key, const char* default_text) {
  return parse_color_value(read_profile_string(profile, kSectionDefine, key, default_text));
}

// Red is the lowest byte, then green, then blue: 0x007FFF gives "(255,127,0)".
std::string format_color_value(uint32_t colour) {
  return "(" + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF) + ")";
}

void copy_colours_to_dialog_set() {
  for (int entry = 0; entry < kColourEntryCount; ++entry) g_dialog_colour_set.colours[entry] = g_colour_table.colours[entry];
}

// Copies the colours only; the float records keep their old values until build_gl_colour_table or
// a group's rebuild runs.
void copy_colours_from_dialog_set() {
  for (int entry = 0; entry < kColourEntryCount; ++entry) g_colour_table.colours[entry] = g_dialog_colour_set.colours[entry];
}

// When the file cannot be read, 0 is returned before the working set is touched.
int read_color_file(const std::string& path) {
  std::string bytes;
  if (read_file_bytes(path, &bytes) != 1) return 0;
  return read_color_text(bytes);
}

int read_color_text(std::string_view bytes) {
  // Starting from the current table lets a file name just some of the colours; the others keep
  // their present values. When a key occurs twice, the later line wins.
  copy_colours_to_dialog_set();
  size_t start = 0;
  while (start < bytes.size()) {
    // Either character ends a line, so "\r\n" yields an extra empty line, which matches no key.
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    read_color_line(line.substr(0, kColourFileLineLength));
    start = end + 1;
  }
  return 1;
}

// Each group has its own rebuild, so that a change of one alpha value remakes only the records
// that use it.
void rebuild_machine_part_colors() {
  set_records({kColourHeadOneAxis, kColourHeadTwoAxis, kColourHead, kColourHead1, kColourHead2, kColourTableOneAxis,
               kColourTable, kColourTable1, kColourTable2, kColourVice, kColourBasic},
              g_colour_table.machine_alpha);
}

void rebuild_tool_colors() {
  set_records({kColourToolTop, kColourToolSide, kColourArbor}, g_colour_table.tool_alpha);
}

void rebuild_pen_table() {
  set_records({kColourWork, kColourPenki}, g_colour_table.work_alpha);
  // kColourPen1 + 0 to + 14 are pens 1 to 15, which share the alpha of the work.
  for (int pen = 0; pen < 15; ++pen) set_records({kColourPen1 + pen}, g_colour_table.work_alpha);
  set_records({kColourBase}, g_colour_table.base_alpha);
}

// The four groups together cover every colour entry once, with the same alphas as
// colour_entry_alpha; a new entry must be added to one of them as well, or its record is not
// filled here.
void build_gl_colour_table() {
  set_records({kColourTopPath, kColourTopPath2, kColourConstruction, kColourBackground}, 1.0f);
  rebuild_tool_colors();
  rebuild_machine_part_colors();
  rebuild_pen_table();
}
