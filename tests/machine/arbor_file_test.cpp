// Tests of the holder line forms and the arbor file reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/arbor_file.h"
#include "machine/tool_file_reading.h"
#include "tool_test_support.h"

namespace {

// The lists may differ in length: a flagged holder has one more diameter than steps, for the top
// of its last step. The checks run over the lists, and the step count is compared separately.
struct FormCase {
  const char* line;
  int32_t kind;
  int32_t count;
  std::vector<float> diameters;
  std::vector<float> heights;
  std::vector<int32_t> flags;
};

TEST(ArborLineForm, StepsOfTheThreeForms) {
  // In the plain form, diameter 0 ends the list: (40, 30), (50, 20), (0, 10) gives 2 steps. The
  // flagged form reads diameter, height and flag, then the next diameter, so 32, 10, 2.7, 40 is
  // one step from 32 to 40 with flag 2. Eleven pairs are cut to 10.
  const FormCase cases[] = {
      {"ARBOR 40, 30, 50, 20, 0, 10", kArborPlain, 2, {40, 50}, {30, 20}, {}},
      {"ARBOR 40, 30", kArborPlain, 1, {40}, {30}, {}},
      {"ARBOR2 40, 30, 45, 0, 0", kArborCones, 1, {40}, {30}, {}},  // (45, 0) dropped before D 0
      {"ARBOR2 40, 0, 50, 20", kArborCones, 2, {40, 50}, {0, 20}, {}},
      {"ARBOR2 40, 30", kArborCones, 1, {40}, {30}, {}},
      {"ARBOR3 32, 10, 1, 40, 20, 0, 50, 0, 0, 0", kArborFlagged, 2, {32, 40, 50}, {10, 20}, {1, 0}},
      {"ARBOR3 32, 10, 2.7, 40", kArborFlagged, 1, {32, 40}, {10}, {2}},
      {"arbor 40, 30", kArborPlain, 1, {40}, {30}, {}},
      {"ARBOR 1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,11,11", kArborPlain, 10,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new record for each line, so steps of an earlier case cannot satisfy a later one.
    ArborRecord record;
    int32_t position = 0;
    ASSERT_EQ(read_arbor_line_form(c.line, &position, &record), 1);
    EXPECT_EQ(record.defined, 1);
    EXPECT_EQ(record.kind, c.kind);
    ASSERT_EQ(record.count, c.count);
    for (size_t i = 0; i < c.diameters.size(); i++) EXPECT_FLOAT_EQ(record.diameter[i], c.diameters[i]) << i;
    for (size_t i = 0; i < c.heights.size(); i++) EXPECT_FLOAT_EQ(record.height[i], c.heights[i]) << i;
    for (size_t i = 0; i < c.flags.size(); i++) EXPECT_EQ(record.flag[i], c.flags[i]) << i;
  }
  ArborRecord untouched;
  int32_t position = 0;
  EXPECT_EQ(read_arbor_line_form("SHIFT 2", &position, &untouched), 0);
  EXPECT_EQ(untouched.defined, 0);
}

class ArborFileTest : public ToolTest {};

TEST_F(ArborFileTest, FirstFormAfterCommentsIsRead) {
  // The commented form and the HOLDER line are passed over. Reading stops at the first match, so
  // 60, 60 does not become a second step.
  std::string path = folder_.write("holder.atl", "# holder\n#ARBOR 99, 99\nHOLDER BT40\nARBOR 40, 30\nARBOR 60, 60\n");
  std::string name = path;
  ArborRecord record;
  // A stale count that the reader must overwrite.
  record.count = 7;
  EXPECT_EQ(read_arbor_definition_file(&name, &record), 1);
  EXPECT_EQ(record.defined, 1);
  EXPECT_EQ(record.count, 1);
  EXPECT_FLOAT_EQ(record.diameter[0], 40.0f);
  EXPECT_EQ(g_arbor_file_state.state, kArborFileNotRead);  // not the arbor in force

  std::string without = folder_.write("empty.atl", "# nothing\n");
  // The file opens but holds no form, which gives 0 and not the -1 of a file that cannot be
  // opened. The record still held the 40, 30 step and must be emptied.
  EXPECT_EQ(read_arbor_definition_file(&without, &record), 0);
  EXPECT_EQ(record.defined, 0);
  EXPECT_EQ(record.count, 0);
}

TEST_F(ArborFileTest, NameWithoutFolderTakesTheToolTableFolder) {
  folder_.write("shop/HOLDER1.ATL", "ARBOR 50, 40\n");
  g_file_names.tool_table = folder_ / "shop/a.ttl";
  std::string name = "HOLDER1.ATL";
  // Passing the arbor in force itself is what updates the file state. The name is completed in
  // place, so it is compared after the call.
  EXPECT_EQ(read_arbor_definition_file(&name, &g_arbor_in_force), 1);
  EXPECT_EQ(name, folder_ / "shop/HOLDER1.ATL");
  EXPECT_EQ(g_arbor_file_state.state, kArborFileRead);
  EXPECT_GT(g_arbor_file_state.file_time, 0);
  EXPECT_FLOAT_EQ(g_arbor_in_force.diameter[0], 50.0f);

  // Backslashes count as separators too. A name keeps its form if the tool table has no folder or
  // if the name already has one.
  EXPECT_EQ(complete_arbor_file_name("HOLDER1.ATL", "C:\\TOOLS\\A.TTL"), "C:\\TOOLS\\HOLDER1.ATL");
  EXPECT_EQ(complete_arbor_file_name("HOLDER1.ATL", "A.TTL"), "HOLDER1.ATL");
  EXPECT_EQ(complete_arbor_file_name("sub\\H.ATL", "C:\\TOOLS\\A.TTL"), "sub\\H.ATL");
}

TEST_F(ArborFileTest, MissingFileLeavesNoHolderAndTellsTheWatcher) {
  // A stale holder of 2 steps, to show that a failed read clears it.
  g_arbor_in_force.defined = 1;
  g_arbor_in_force.count = 2;
  std::string name = folder_ / "missing.atl";
  EXPECT_EQ(read_arbor_definition_file(&name, &g_arbor_in_force), -1);
  EXPECT_EQ(g_arbor_in_force.defined, 0);
  EXPECT_EQ(g_arbor_in_force.count, 0);
  EXPECT_EQ(g_arbor_file_state.state, kArborFileMissing);

  // A drive letter cannot be opened here and says so.
  std::string windows = "C:\\TOOLS\\H.ATL";
  EXPECT_EQ(read_arbor_definition_file(&windows, &g_arbor_in_force), -1);
  // The single message names the drive-letter path, so the plain missing file above left none.
  ASSERT_EQ(tool_test_messages().size(), 1u);
  EXPECT_NE(tool_test_messages()[0].find("C:\\TOOLS\\H.ATL"), std::string::npos);
}

}  // namespace
