// Tests of the message file: menu entries in menu order, the command menu
// bar labels and the English tool panel labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/message_file.h"
#include "app_test_support.h"

namespace {

// A test layout of the menu model: two popups, a separator and a nested
// popup.
std::vector<MenuTextSlot> test_menu() {
  return {
      {0, 1, "ファイル(&F)"}, {101, 0, "開く"}, {0, 0, ""}, {0, 1, "最近"}, {102, 0, "一"},
      {103, 0, "終了"},       {0, 1, "表示"},   {201, 0, "全体"},
  };
}

std::string labels(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class MessageFileTest : public ShellRecordsTest {};

TEST_F(MessageFileTest, MenuTextsAreTakenInMenuOrderAndLabelsFollow) {
  std::vector<MenuTextSlot> menu = test_menu();
  const std::string text =
      "# the menu\r\n"
      "[File]\r\n"
      " Open\r\n"
      "x skipped\r\n"
      "  Recent\r\n"
      "  One\r\n"
      "\r\n"
      " Exit\r\n"
      "[View\r\n"
      " All\r\n" +
      labels({"Menu", "Init", "Full", "# a comment between labels", "Zoom", "Wide", "Smal", "1st ", "2nd ", "3rd ",
              "4th ", " -15", " +15", "Back", "XZ  ", "YZ  ", "XY  ", "Up  ", "Dn  ", "Draw", "Pers", " Und", "Save"});
  ASSERT_EQ(apply_message_text(text, &menu), 1);
  EXPECT_EQ(g_ui_language.load(), kUiLanguageEnglish);
  const char* expected[] = {"File", "Open", "", "Recent", "One", "Exit", "Vie", "All"};
  for (size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(menu[i].text, expected[i]) << i;
  const CommandBarLabels& l = g_command_bar_labels;
  EXPECT_EQ(l.caption, "Menu");
  EXPECT_EQ(l.buttons[0], "Init(&R)");
  EXPECT_EQ(l.buttons[2], "Zoom(&Z)");  // the comment line is skipped
  EXPECT_EQ(l.buttons[9], " -15(&5)");
  EXPECT_EQ(l.buttons[19], " Und(&C)");  // a blank-led line is a label
  EXPECT_EQ(l.buttons[20], "Save(&B)");
  EXPECT_EQ(g_tool_panel_labels.labels[0], "Dia ");
  EXPECT_EQ(g_tool_panel_labels.labels[16], " Ra ");
}

TEST_F(MessageFileTest, AShortFileRepeatsItsLastEntryAndLastLine) {
  std::vector<MenuTextSlot> menu = test_menu();
  ASSERT_EQ(apply_message_text("[File]\n Open\nAb\n", &menu), 1);
  EXPECT_EQ(menu[1].text, "Open");
  EXPECT_EQ(menu[7].text, "Open");  // every later item keeps the last entry
  // The menu reads skipped "Ab" looking for entries; every label takes that
  // last line read again, and being short it loses the accelerator part.
  EXPECT_EQ(g_command_bar_labels.caption, "Ab");
  EXPECT_EQ(g_command_bar_labels.buttons[0], "Ab");
  EXPECT_EQ(g_command_bar_labels.buttons[20], "Ab");
}

TEST_F(MessageFileTest, ALabelOfFewerThanFourCharactersEndsTheLabel) {
  std::vector<MenuTextSlot> menu;
  ASSERT_EQ(apply_message_text(labels({"Menu", "Ab", "初期化す"}), &menu), 1);
  EXPECT_EQ(g_command_bar_labels.buttons[0], "Ab");
  EXPECT_EQ(g_command_bar_labels.buttons[1], "初期化す(&F)");  // four characters, not four bytes
}

TEST_F(MessageFileTest, CodePage932LinesAreReadAsUtf8) {
  std::vector<MenuTextSlot> menu = {{0, 1, "x"}};
  // "[テスト]" in code page 932.
  ASSERT_EQ(apply_message_text("[\x83\x65\x83\x58\x83\x67]\n", &menu), 1);
  EXPECT_EQ(menu[0].text, "テスト");
}

TEST_F(MessageFileTest, ReadMessageLineReportsTheEntryKind) {
  MessageFileReader reader;
  ASSERT_EQ(open_message_text(&reader, "#c\n[A]\n B\n  C\nD\n"), 1);
  std::string text = "before";
  EXPECT_EQ(read_message_line(&reader, &text), 1);
  EXPECT_EQ(text, "A");
  EXPECT_EQ(read_message_line(&reader, &text), 2);
  EXPECT_EQ(text, "B");
  EXPECT_EQ(read_message_line(&reader, &text), 3);
  EXPECT_EQ(text, "C");
  EXPECT_EQ(read_message_line(&reader, &text), 0);
  EXPECT_EQ(text, "C");
}

TEST_F(MessageFileTest, WithoutTheFileNothingChanges) {
  std::vector<MenuTextSlot> menu = test_menu();
  EXPECT_EQ(load_english_messages(&menu), 0);
  EXPECT_EQ(g_ui_language.load(), kUiLanguageJapanese);
  EXPECT_EQ(menu[0].text, "ファイル(&F)");
  EXPECT_EQ(g_command_bar_labels.buttons[0], "初期(&R)");
  folder_.write(kMessageFileName, "[File]\n");
  EXPECT_EQ(load_english_messages(&menu), 1);
  EXPECT_EQ(menu[0].text, "File");
}

}  // namespace
