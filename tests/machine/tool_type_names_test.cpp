// The tool type names: by shape code in the interface language, the tool's
// own name, and by pot of the tool table (nothing outside it).
#include <gtest/gtest.h>

#include <string>

#include "host/ui_language.h"
#include "machine/tool_table.h"
#include "machine/tool_type_names.h"

namespace {

// Checks the text made for a tool's type, once from a shape passed in directly and once through a
// pot of the global tool table. Table and interface language are both global, so the teardown
// frees the one and sets the other back to Japanese; the pot test expects Japanese names without
// choosing a language itself.
class ToolTypeNamesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    free_tool_table();
    g_ui_language.store(kUiLanguageJapanese);
  }
};

TEST_F(ToolTypeNamesTest, ByShapeCodeOrOwnName) {
  g_ui_language.store(kUiLanguageEnglish);
  struct Case {
    int defined, code;
    float D, E;
    const char* expected;
  };
  // The two kShapeOval rows pin the limit: with D = 10, an E of 6 exceeds half the diameter, while
  // 5 equals it.
  const Case cases[] = {{0, kShapeBall, 10, 0, "No Tool"},       {1, kShapeBall, 10, 0, "Ball End mill"},
                        {1, kShapeOval, 10, 6, "Oval-R Mill"},   {1, kShapeOval, 10, 5, "Oval Mill"},
                        {1, kShapeTSlot, 10, 0, "T-Throw"},      {1, 42, 10, 0, "Other Tool"},
                        {1, kShapeStlMesh, 0, 0, "Import Tool"}};
  for (const Case& c : cases) {
    ToolShape s;
    s.defined = c.defined, s.code = c.code, s.diameter = c.D, s.flat_radius = c.E;
    std::string name;
    format_tool_type_name(s, &name);
    EXPECT_EQ(name, c.expected);
  }
  ToolShape named;
  named.defined = 1, named.named = 1, named.name = "MY TOOL";
  std::string name;
  format_tool_type_name(named, &name);
  EXPECT_EQ(name, "MY TOOL");
}

TEST_F(ToolTypeNamesTest, ByPotOfTheTable) {
  ASSERT_EQ(alloc_tool_table(), 1);
  ToolShape& s = g_tool_table.shapes[3];
  s.defined = 1, s.code = kShapeBull, s.diameter = 10.0f, s.corner_radius = 2.0f;
  std::string name = "left over";
  format_pot_type_name(3, &name);
  EXPECT_EQ(name, "ブルエンドミル");
  format_pot_type_name(4, &name);
  EXPECT_EQ(name, "工具無し");
  // The name still holds the previous result here, so an empty string shows it was cleared.
  for (int32_t pot : {-1, max_tool_pot() + 1}) {
    format_pot_type_name(pot, &name);
    EXPECT_EQ(name, "") << pot;
  }
}

}  // namespace
