// Colour values as the settings file and the colour file (.CTC) write them,
// the settings colour keys, the colour file reader, the working colour set
// that the colour dialog and the colour file fill, and the float colour
// records made from the colour table. This file owns `g_dialog_colour_set`;
// the colour file reader and the colour dialog fill it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/display_settings.h"

struct ProfileFile;

// The settings key and default text of each colour table entry.
struct ColourSettingKey {
  const char* key;
  const char* default_text;
};
extern const ColourSettingKey kColourSettingKeys[kColourEntryCount];

// One colour per entry of the colour table: the working copy.
struct DialogColourSet {
  uint32_t colours[kColourEntryCount] = {};
};
extern DialogColourSet g_dialog_colour_set;

// The colour of `text`: "BLACK" 0 and "WHITE" 0xFFFFFF (the whole text,
// without regard to case), else three numbers red, green, blue found as the
// list scanners find them (a missing one reads 0), each cut toward zero and
// clamped to 0 to 255. Never fails.
uint32_t parse_color_value(std::string_view text);

// The colour of `key` of section "Define" of `profile`, read from
// `default_text` when the key is missing.
uint32_t read_ini_color(const ProfileFile& profile, const char* key, const char* default_text);

// "(%d,%d,%d)" of `colour`'s red, green and blue bytes.
std::string format_color_value(uint32_t colour);

// Copies every entry of g_colour_table into g_dialog_colour_set.
void copy_colours_to_dialog_set();
// Copies every entry of g_dialog_colour_set into g_colour_table (the float
// records and the dirty flags are not touched).
void copy_colours_from_dialog_set();

// Reads the colour file at `path`: first copies the colour table into the
// working set, then sets the working colour of every part a line names
// (the part key compared without regard to case, the value from one
// character after it). The colour table itself is not changed.
// Returns 1, or 0 when the file cannot be opened (nothing changed).
int read_color_file(const std::string& path);

// The same over the bytes of a colour file. Returns 1.
int read_color_text(std::string_view bytes);

// Remakes the float records of the machine parts with "MACHINE ALPHA", of
// the tool top, side and arbor with "TOOL ALPHA", and of the work, the pens
// and paint with "WORK ALPHA" plus the basic shape with "BASE ALPHA".
void rebuild_machine_part_colors();
void rebuild_tool_colors();
void rebuild_pen_table();

// Makes every float record of g_gl_colour_table: the paths, construction
// points and background with alpha 1, the rest by the three rebuilds.
void build_gl_colour_table();
