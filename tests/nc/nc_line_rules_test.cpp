// The per-line rules of the NC program source: text replacement, the
// character check, block skip, the start and end character, trailing blanks
// and the names of called programs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/reader_plugin.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_character_check.h"
#include "nc/nc_line_marks.h"
#include "nc/nc_run_status.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_text_replacement.h"

namespace {

class NcLineRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    restore_controller_settings_defaults();
    free_nc_text_replacements();
    clear_nc_run_status();
    install_reader_plugin(kBuiltInNcReading, nullptr);
  }
};

struct ReplacementCase {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string line;
  int32_t capacity;
  std::string expected;
  int expected_count;
};

TEST_F(NcLineRulesTest, ReplacementsFollowTheScanRules) {
  const std::string forty_marks = [] {
    std::string s;
    for (int i = 0; i < 40; i++) s += "A.";
    return s;
  }();
  const std::string forty_replaced = [] {
    std::string s;
    for (int i = 0; i < 40; i++) s += "B.";
    return s;
  }();
  const ReplacementCase cases[] = {
      // The character right after a match is never the start of another.
      {{{"AB", "X"}}, "ABAB", 64, "XAB", 1},
      {{{"AB", "X"}}, "ABxAB\n", 64, "XxX\n", 2},
      // Patterns compare case-free; the replacement is inserted as written.
      {{{"ab", "X"}}, "zAbq", 64, "zXq", 1},
      // The first pair in table order wins at a position.
      {{{"A", "1"}, {"AB", "2"}}, "AB", 64, "1B", 1},
      // An empty replacement removes the pattern.
      {{{"G0", ""}}, "G0X1\n", 64, "X1\n", 1},
      {{{"Q", "R"}}, "G01 X1\n", 64, "G01 X1\n", 0},
      // Every match is replaced, however many.
      {{{"A", "B"}}, forty_marks, 128, forty_replaced, 40},
      // A growth that would not leave room for the line end and the NUL
      // stops the replacing; the rest stays as it was.
      {{{"A", "AAAA"}}, "A.A\n", 8, "AAAA.A\n", 1},
      {{{"A", "AAAA"}}, "A.A", 8, "AAAA.A", 1},
  };
  for (const ReplacementCase& c : cases) {
    free_nc_text_replacements();
    for (const auto& [pattern, replacement] : c.pairs) ASSERT_EQ(add_nc_text_replacement(pattern, replacement), 1);
    std::vector<char> buffer(static_cast<size_t>(c.capacity), '\0');
    std::memcpy(buffer.data(), c.line.data(), c.line.size());
    int32_t length = static_cast<int32_t>(c.line.size());
    EXPECT_EQ(apply_nc_text_replacements(&length, buffer.data(), c.capacity), c.expected_count) << c.line;
    EXPECT_EQ(std::string(buffer.data()), c.expected) << c.line;
    EXPECT_EQ(length, static_cast<int32_t>(c.expected.size())) << c.line;
  }
}

struct CharacterCheckCase {
  const char* allowed;
  const char* line;
  int32_t error;   // 0: passes
  int32_t column;  // 1-based
};

TEST_F(NcLineRulesTest, CharacterCheckFindsInvalidCharactersAndDoubleDecimalPoints) {
  const CharacterCheckCase cases[] = {
      {"GXYZ.", "G01 X1.0\n", kNcErrorInvalidCharacter, 4},  // the blank
      {"GXYZ.", "G01X1.0Y-2.\n", kNcErrorInvalidCharacter, 9},  // the minus sign
      {"", "X1.2.3\n", kNcErrorDoubleDecimalPoint, 5},
      {"", "X1..\r\n", kNcErrorDoubleDecimalPoint, 4},
      {"", "X1.2Y3.4\n", 0, 0},  // a letter starts a new word
      {"", "#1=1.5#2=2.5\n", 0, 0},
      {"", "x1.2y3.4\n", kNcErrorDoubleDecimalPoint, 7},  // lower case starts no word
      {"", "(A.B.C)X1.\n", 0, 0},  // comments are not checked
      {"GXYZ.()", "(no check here: %&)X1.\n", 0, 0},
      {"GXYZ.", "(c)X1.\n", kNcErrorInvalidCharacter, 1},  // '(' must be allowed
      {"GXYZ.(", "(c)X1.\n", kNcErrorInvalidCharacter, 3},  // and so must ')'
      {"G", "G01\r\n", 0, 0},  // the line end is not part of the line
      {"G", "\n", 0, 0},
  };
  for (const CharacterCheckCase& c : cases) {
    clear_nc_run_status();
    g_controller_settings.check_characters = c.allowed;
    int32_t column = -1;
    EXPECT_EQ(check_nc_line_characters(c.line, &column), c.error ? 1 : 0) << c.line;
    EXPECT_EQ(g_nc_run_status.nc_error.load(), c.error) << c.line;
    EXPECT_EQ(column, c.column) << c.line;
    if (c.error) {
      EXPECT_EQ(g_nc_run_status.error_column, c.column) << c.line;
      EXPECT_EQ(g_nc_run_status.error_character, c.line[c.column - 1]) << c.line;
    }
  }
}

TEST_F(NcLineRulesTest, CharacterCheckKeepsTheFirstErrorOfThePass) {
  set_nc_error(kNcErrorArcRadius);
  EXPECT_EQ(check_nc_line_characters("X1.2.3\n", nullptr), 1);
  EXPECT_EQ(g_nc_run_status.nc_error.load(), kNcErrorArcRadius);
}

TEST_F(NcLineRulesTest, BlockSkipMarkSelectsItsSwitch) {
  struct Case {
    int switch_on;  // -1: none
    const char* line;
    int skipped;
  } cases[] = {
      {3, "/3G00 X1\n", 1},  {-1, "/3G00 X1\n", 0}, {1, "/3G00 X1\n", 0},
      {0, "/ G00 X1\n", 1},  {0, "/G00\n", 1},       {0, "/0G00\n", 1},  // '0' is no switch digit
      {3, "/ G00 X1\n", 0},  {0, " /G00\n", 0},      {0, "G00 /1 X1\n", 0},
      {9, "/9\n", 1},
  };
  for (const Case& c : cases) {
    reset_controller_settings();
    if (c.switch_on >= 0) g_controller_settings.optional_block_skip[c.switch_on] = 1;
    EXPECT_EQ(is_block_skipped(c.line), c.skipped) << c.line << " switch " << c.switch_on;
  }
  EXPECT_EQ(is_block_skipped(nullptr), 0);
}

TEST_F(NcLineRulesTest, StartAndEndLinesNeedANonBlankEorCharacter) {
  struct Case {
    char eor;
    const char* line;
    int start_end;
  } cases[] = {
      {'%', "%\n", 1}, {'%', " %\n", 1}, {'%', "%O100\n", 1}, {'%', "X%\n", 0}, {'%', "  %\n", 0},
      {'%', "\n", 0},
      // A blank EOR means no start code: no line is a start or end line,
      // not even one that starts with two blanks.
      {' ', "  X1\n", 0}, {' ', " \n", 0}, {' ', "%\n", 0},
  };
  for (const Case& c : cases) {
    g_controller_settings.eor = c.eor;
    EXPECT_EQ(is_nc_start_end_line(c.line), c.start_end) << '[' << c.line << "] eor " << c.eor;
  }
  static const ReaderPluginEntries plugin = {};
  install_reader_plugin(0, &plugin);
  g_controller_settings.eor = '%';
  EXPECT_EQ(is_nc_start_end_line("%\n"), 0);
}

TEST_F(NcLineRulesTest, TrimTrailingBlanksStopsAtTheLastOtherCharacter) {
  EXPECT_EQ(trim_trailing_blanks(6, "AB  \t \n"), 2);
  EXPECT_EQ(trim_trailing_blanks(7, "AB  \t \n"), 7);  // the line feed is no blank
  EXPECT_EQ(trim_trailing_blanks(4, "ABCD"), 4);
  EXPECT_EQ(trim_trailing_blanks(3, " \t "), 0);
  EXPECT_EQ(trim_trailing_blanks(0, "AB"), 0);
  EXPECT_EQ(trim_trailing_blanks(-5, "AB"), 0);
  EXPECT_EQ(trim_trailing_blanks(100, "AB "), 2);  // beyond the text: its end
  EXPECT_EQ(trim_trailing_blanks(3, nullptr), 0);
}

TEST_F(NcLineRulesTest, CalledProgramNamesAreCutFromTheLine) {
  EXPECT_EQ(bracketed_program_name("<SUB1.NC>\n"), "SUB1.NC");
  EXPECT_EQ(bracketed_program_name("<a b>X<c>"), "a b");
  EXPECT_EQ(bracketed_program_name("<>"), "");
  EXPECT_EQ(bracketed_program_name("<SUB1.NC\n"), "");  // no closing bracket
  EXPECT_EQ(bracketed_program_name("SUB>"), "");
  EXPECT_EQ(rest_of_line_program_name("  PART7.H \t\r\n"), "PART7.H");
  EXPECT_EQ(rest_of_line_program_name("O1234\n"), "O1234");
  EXPECT_EQ(rest_of_line_program_name(" \n"), "");
}

}  // namespace
