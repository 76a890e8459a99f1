// Tests of the colour values, the colour file and the float colour records.
#include <gtest/gtest.h>

#include <string>

#include "app/colour_values.h"
#include "app/settings_file.h"
#include "app_test_support.h"

namespace {

// Follows colours from text to the float records used for drawing. A colour file fills the
// dialog's working set, a separate copy step brings that set into the colour table, and the
// rebuild functions turn the table into float records with an alpha for each group. The three
// stages are global records, so a test can change one and check that the next keeps its old values
// until its own step runs. The base fixture resets them around each test.
class ColourValuesTest : public ShellRecordsTest {};

// Numbers are cut to whole values and held to 0 to 255: 300 gives 255, -5 gives 0 and 12.9 gives
// 12. Missing places are 0, and text without a usable number or word is black.
TEST_F(ColourValuesTest, ColourTextsGiveTheirColours) {
  struct Case {
    const char* text;
    uint32_t colour;
  };
  const Case cases[] = {
      {"(300,-5,128)", make_colour(255, 0, 128)}, {"(12.9,0,0)", make_colour(12, 0, 0)},
      {"(255)", make_colour(255, 0, 0)},          {"no digits", 0},
      {"WHITE", 0xFFFFFF},                         {"white", 0xFFFFFF},
      {"BLACK", 0},                                {"WHITE ", 0},  // the whole text must be the word
      {"  (1,2,3)", make_colour(1, 2, 3)},         {"(1e9,-7,3)", make_colour(255, 0, 3)},
      // The scanners seek the next number after a comma: an empty place
      // takes the following number.
      {"(1,,3)", make_colour(1, 3, 0)},            {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_color_value(c.text), c.colour) << c.text;
  EXPECT_EQ(format_color_value(make_colour(1, 2, 3)), "(1,2,3)");
}

TEST_F(ColourValuesTest, TheColourFileSetsTheWorkingSetOnly) {
  // The lines vary on purpose: both kinds of line end and none at all, an equals sign, a tab,
  // lower case and double blanks. PEN10 and PEN1 get different colours, as do HEAD1 and HEAD, so a
  // key matched only by its beginning would show.
  const std::string path = folder_.write(
      "scheme.ctc",
      "PEN10 COLOR (10,0,0)\r\n"
      "HEAD1 COLOR=(0,1,0)\n"
      "head color\t(0,0,2)\n"
      "WORK COLOR  (5,5,5)\n"
      "BACKGROUND COLOR WHITE\n"
      "CUT-PATH COLOR (7,7,7)\n"
      "PENKI COLOR  WHITE\n"
      "# a comment line\n"
      "BASE COLOR (9,9,9)\n"
      "PEN1 COLOR (1,1,1)");
  // A copy by value, taken before the read, so the later comparisons do not look at the live
  // table.
  const ColourTable before = g_colour_table;
  ASSERT_EQ(read_color_file(path), 1);
  const DialogColourSet& set = g_dialog_colour_set;
  // The pen entries follow one another, so pen 10 lies 9 after pen 1.
  EXPECT_EQ(set.colours[kColourPen1 + 9], make_colour(10, 0, 0));
  EXPECT_EQ(set.colours[kColourPen1], make_colour(1, 1, 1));  // without a line end
  EXPECT_EQ(set.colours[kColourHead1], make_colour(0, 1, 0));
  EXPECT_EQ(set.colours[kColourHead], make_colour(0, 0, 2));
  EXPECT_EQ(set.colours[kColourWork], make_colour(5, 5, 5));
  EXPECT_EQ(set.colours[kColourBackground], 0xFFFFFFu);
  EXPECT_EQ(set.colours[kColourTopPath2], make_colour(7, 7, 7));
  EXPECT_EQ(set.colours[kColourPenki], 0u);  // a word after two blanks reads as black
  EXPECT_EQ(set.colours[kColourBase], before.colours[kColourBase]);  // not a colour file key
  EXPECT_EQ(set.colours[kColourVice], before.colours[kColourVice]);
  // Reading must leave the whole table alone; only the copy step below carries the new colours
  // over.
  for (int entry = 0; entry < kColourEntryCount; ++entry) EXPECT_EQ(g_colour_table.colours[entry], before.colours[entry]);
  copy_colours_from_dialog_set();
  EXPECT_EQ(g_colour_table.colours[kColourHead], make_colour(0, 0, 2));
}

TEST_F(ColourValuesTest, AnEmptyColourFileChangesNothingAndAMissingOneIsRefused) {
  // 42 differs from the table's value, so it shows whether the working set was reloaded. A missing
  // file leaves it, while an empty file returns 1 and loads the set from the table.
  g_dialog_colour_set.colours[kColourWork] = 42;
  EXPECT_EQ(read_color_file(folder_ / "missing.ctc"), 0);
  EXPECT_EQ(g_dialog_colour_set.colours[kColourWork], 42u);
  ASSERT_EQ(read_color_file(folder_.write("empty.ctc", "")), 1);
  EXPECT_EQ(g_dialog_colour_set.colours[kColourWork], g_colour_table.colours[kColourWork]);
}

TEST_F(ColourValuesTest, TheColourFileOfTheCommandLineIsAppliedAtStartUp) {
  folder_.write("scheme.ctc", "VICE COLOR (1,2,3)\n");
  // The relative name is found because the fixture made the temporary folder the current one.
  g_file_names.colour_file = "scheme.ctc";
  g_startup_request.colour_file_given = 1;
  ASSERT_EQ(read_ini_settings(), 0);
  EXPECT_EQ(g_colour_table.colours[kColourVice], make_colour(1, 2, 3));
  // The request is used up by the read, so a later read of the settings does not apply the file
  // again.
  EXPECT_EQ(g_startup_request.colour_file_given, 0);
}

TEST_F(ColourValuesTest, EachRebuildRemakesItsGroupWithItsAlpha) {
  // A channel is divided by 255: 51 gives 0.2 and 255 gives 1.
  g_colour_table.colours[kColourToolSide] = make_colour(255, 0, 51);
  g_colour_table.tool_alpha = 0.3f;
  build_gl_colour_table();
  const GlColour side = g_gl_colour_table.records[kColourToolSide];
  EXPECT_FLOAT_EQ(side.red, 1.0f);
  EXPECT_FLOAT_EQ(side.blue, 0.2f);
  EXPECT_FLOAT_EQ(side.alpha, 0.3f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourArbor].alpha, 0.3f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourHead].alpha, 0.5f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourBackground].alpha, 1.0f);

  g_colour_table.work_alpha = 0.8f;
  g_colour_table.base_alpha = 0.1f;
  // Changed as well, although the pen rebuild must not use it: the tool record has to keep the 0.3
  // of the full build.
  g_colour_table.tool_alpha = 0.9f;
  rebuild_pen_table();
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourWork].alpha, 0.8f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourPen15].alpha, 0.8f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourPenki].alpha, 0.8f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourBase].alpha, 0.1f);
  EXPECT_FLOAT_EQ(g_gl_colour_table.records[kColourToolTop].alpha, 0.3f);  // not this group
  g_colour_table.machine_alpha = 0.6f;
  rebuild_machine_part_colors();
  // The loop relies on the machine parts being neighbours in the entry order. An entry added
  // between these two ends must belong to the same group.
  for (int entry = kColourHeadOneAxis; entry <= kColourBasic; ++entry)
    EXPECT_FLOAT_EQ(g_gl_colour_table.records[entry].alpha, 0.6f) << entry;
}

}  // namespace
