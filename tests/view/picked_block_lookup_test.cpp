// The block that cut a picked face: the line read back from the NC file
// (any line end, long lines cut), the NC cell's text and states, and the
// editor jump with the characters before the line.
#include <gtest/gtest.h>

#include <string>

#include "host/editor_link.h"
#include "host/nc_cell_display.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "platform/temp_folder.h"
#include "view/picked_block_lookup.h"
#include "view/view_picking.h"

namespace {

// Reads single lines out of small NC files by line number, and follows a picked face from its
// block id to the text, line number and state of the NC cell. read_nc_block_line() is checked
// alone; show_block_of_picked_point() then works on the shared picked point and program name, with
// the selection state and lookup switch set first. The second test puts those globals back by hand
// at its end.
TEST(BlockLine, ReadsTheLineOfTheBlockWithAnyLineEnd) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.write("p.nc", "G90\r\nG01 X1.\rG01 X2.\n" + std::string(1500, 'Y') + "\nG01 X3.\n");
  struct Case {
    int32_t line;
    int ok;
    std::string text;
    int64_t offset;
  };
  const Case cases[] = {{1, 1, "G90", 0},  {2, 1, "G01 X1.", 5},          {3, 1, "G01 X2.", 13},
                        {5, 1, "G01 X3.", 21 + 1501}, {6, 0, "", 0}, {0, 0, "", 0}};
  for (const Case& c : cases) {
    std::string text = "kept";
    int64_t offset = -1;
    EXPECT_EQ(read_nc_block_line(path, c.line, &text, &offset), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(text, c.text) << c.line;
    EXPECT_EQ(offset, c.offset) << c.line;
  }
  std::string text;
  int64_t offset;
  ASSERT_EQ(read_nc_block_line(path, 4, &text, &offset), 1);
  EXPECT_EQ(text, std::string(kNcLineLimit, 'Y')) << "a long line is cut at 1024 characters";
}

TEST(BlockLine, APickedFaceShowsItsBlockInTheNcCell) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  g_file_names.nc_program = folder.write("p.nc", "G90\nG01 X10. F100.\nG01 Y10.\n");
  PickedPoint kept = g_picked_point;
  g_nc_selection_state = 1;
  g_block_lookup_enabled = 1;
  g_block_blink_milliseconds = 0;
  g_picked_point.block_id = -3;  // a negative id: the face of a corner move
  EXPECT_EQ(show_block_of_picked_point(), 3);
  std::string text;
  read_nc_cell_text(&text);
  EXPECT_EQ(text, "G01 Y10.");
  EXPECT_EQ(g_nc_cell_display.line_number.load(), 3);
  EXPECT_EQ(g_nc_cell_display.state.load(), kNcCellPickedBlock);
  EXPECT_EQ(g_nc_cell_display.picked_block.load(), -3);
  g_picked_point.block_id = 0;
  EXPECT_EQ(show_block_of_picked_point(), 0);
  EXPECT_EQ(g_nc_cell_display.state.load(), kNcCellNotCut) << "a face of the made work";
  g_picked_point.block_id = kSpecialBlockId;
  show_block_of_picked_point();
  EXPECT_EQ(g_nc_cell_display.state.load(), kNcCellDash);
  g_picked_point = kept;
  g_nc_selection_state = 0;
  g_block_lookup_enabled = 0;
  g_block_blink_milliseconds = 100;
  g_nc_cell_display.state = kNcCellIdle;
  g_nc_cell_display.picked_block = 0;
  g_file_names.nc_program.clear();
}

}  // namespace
