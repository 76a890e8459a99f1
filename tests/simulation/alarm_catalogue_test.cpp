/*
 * Checks which text an alarm code produces and where it goes, a message box or the run log. The
 * tests set the global state that the texts draw on, such as line counter, run mode and language,
 * then call show_alarm, show_or_log_message or show_first_alarm and look at what arrived in
 * g_shown_messages and g_run_log_text. Both collect across calls, so a test that looks at one
 * message at a time clears the list first. alarm_message_texts gives the same wording in both
 * languages without showing anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/nc_run_status.h"
#include "simulation/alarm_catalogue.h"
#include "simulation/alarm_flags.h"
#include "simulation_test_support.h"

using AlarmCatalogueTest = AlarmStateTest;

// The file path becomes the text of the box and the message its caption. The language is read at
// each call, so two equal calls give different captions once g_ui_language has changed.
TEST_F(AlarmCatalogueTest, BoxShowsPathAsTextAndMessageInTheInterfaceLanguage) {
  EXPECT_EQ(show_or_log_message(kMessageToBox, "C:/nc/prog1.nc", "Spindle Stop", "主軸停止"), 1);
  g_ui_language.store(kUiLanguageJapanese);
  EXPECT_EQ(show_or_log_message(kMessageToBox, "C:/nc/prog1.nc", "Spindle Stop", "主軸停止"), 1);
  // This must stop the test when it fails, because the lines below index into the list.
  ASSERT_EQ(g_shown_messages.size(), 2u);
  EXPECT_EQ(g_shown_messages[0].text, "C:/nc/prog1.nc");
  EXPECT_EQ(g_shown_messages[0].caption, "Spindle Stop");
  EXPECT_EQ(g_shown_messages[1].caption, "主軸停止");
  EXPECT_TRUE(g_run_log_text.empty());
}

TEST_F(AlarmCatalogueTest, LogModeWritesLineCounterPrefixWithoutLineEnd) {
  g_nc_run_status.line_counter.store(42);
  g_nc_run_status.block_counter.store(7);  // a sub-program line: not the counter logged
  EXPECT_EQ(show_or_log_message(kMessageToRunLog, "prog1.nc", "Spindle Stop", "主軸停止"), 1);
  EXPECT_EQ(show_alarm(kMessageToRunLog, "prog1.nc", kToolVsVice), 1);
  // With no line end written, the second entry follows straight after the first. The file name
  // given to both calls does not appear in the log.
  EXPECT_EQ(g_run_log_text, "(42) - Spindle Stop(42) - TOOLvsVICE interfered.");
  EXPECT_TRUE(g_shown_messages.empty());
}

TEST_F(AlarmCatalogueTest, EnglishTextsOfTheCatalogue) {
  // These values fill the variable parts of the texts: the axis letter goes into code 91, the
  // column into 104 and 105, the character into 104, and the line counter into 106 to 108.
  g_over_stroke_axis_letter.store('Y');
  g_nc_run_status.error_column = 12;
  g_nc_run_status.error_character = '$';
  g_nc_run_status.line_counter.store(42);
  // The run mode decides the wording of code 1, which ends in "(G00 interference)" during this
  // kind of run.
  g_simulation_run_state.run_mode.store(kRunModeRealCut);
  struct Case {
    int32_t code;
    const char* english;
  } cases[] = {
      {1, "The tool was dameged. (G00 interference)"},
      {2, "Arbor interfered."},
      {3, "Cut in an invalid part of tool length."},
      {4, "Cut in an invalid part of bottom."},
      {5, "Tool side (*tapa*) interfered."},
      {6, "RAPID Interference(Too fast Feedrate)."},
      {7, "Too heavy Cutting. Tool was dameged."},
      {8, "Attachment interfered"},
      {9, "Spindle Stop"},
      {11, "TOOLvsVICE interfered."},
      {14, "TOOLvsTABLE interfered."},
      {17, "TOOLvsBASIC interfered."},
      {24, "ARBORvsBASIC interfered."},
      {27, "HEAD2vsTABLE interfered."},
      {33, "HEAD1vsTABLE1 interfered."},
      {45, "HEADvsBASIC interfered."},
      {91, "Over Stroke of Y-axis!"},
      {101, "G02/G03 IJK Error - Invalid IJK Value."},
      {102, "Zero Feedrate!"},
      {104, "12\"$\" - Invalid Character!"},
      {105, "12th - Double decimal points!"},
      {106, "Over Offset - Reverse Arc!(42Line)"},
      {107, "Over Offset - Alarm(42Line)"},
      {108, "NURBS data over the limits!(42Line)"},
  };
  for (const Case& c : cases) {
    // Cleared for each code, so that entry 0 is the message of this code and the size check means
    // exactly one box.
    g_shown_messages.clear();
    EXPECT_EQ(show_alarm(kMessageToBox, "prog1.nc", c.code), 1) << c.code;
    ASSERT_EQ(g_shown_messages.size(), 1u) << c.code;
    EXPECT_EQ(g_shown_messages[0].caption, c.english) << c.code;
  }
}

// Goes through all codes from 0 to 120, gaps included. A code outside the catalogue must return 0
// and open no box.
TEST_F(AlarmCatalogueTest, EveryCodeHasAJapaneseTwinAndCodesWithoutEntryShowNothing) {
  g_ui_language.store(kUiLanguageJapanese);
  for (int32_t code = 0; code <= 120; code++) {
    g_shown_messages.clear();
    bool listed = (code >= 1 && code <= 10) || is_structure_pair_code(code) || code == 91 || code == 92 ||
                  (code >= 101 && code <= 108);
    EXPECT_EQ(show_alarm(kMessageToBox, "prog1.nc", code), listed ? 1 : 0) << code;
    EXPECT_EQ(g_shown_messages.size(), listed ? 1u : 0u) << code;
    // The checks above do not end the test, so this also keeps the loop from reading entry 0 of an
    // empty list when a listed code has shown nothing.
    if (!listed || g_shown_messages.empty()) continue;
    std::string english, japanese;
    ASSERT_EQ(alarm_message_texts(code, kMessageToBox, &english, &japanese), 1);
    EXPECT_EQ(g_shown_messages[0].caption, japanese) << code;
    EXPECT_NE(japanese, english) << code;
  }
}

// Code 103 has one English text for the box and another for the log, so each is compared in full.
// Both contain the character held in g_controller_settings.eor.
TEST_F(AlarmCatalogueTest, StartCodeMissingUsesTwoWordings) {
  g_controller_settings.eor = '%';
  g_nc_run_status.line_counter.store(3);
  EXPECT_EQ(show_alarm(kMessageToBox, "prog1.nc", 103), 1);
  EXPECT_EQ(show_alarm(kMessageToRunLog, "prog1.nc", 103), 1);
  ASSERT_EQ(g_shown_messages.size(), 1u);
  EXPECT_EQ(g_shown_messages[0].caption, "Start Code(%) is not Fonud !");
  EXPECT_EQ(g_run_log_text, "(3) - Start Code(%) is Not Found !");
}

// Two conditions act separately on code 1: the run mode changes the English text, and the
// destination decides whether the Japanese text gets the key hint at its end.
TEST_F(AlarmCatalogueTest, ToolDamagedWordingByRunAndJKeyHintOnlyInTheJapaneseBox) {
  std::string english, japanese;
  ASSERT_EQ(alarm_message_texts(1, kMessageToBox, &english, &japanese), 1);
  EXPECT_EQ(english, "The tool was dameged.");  // outside a run
  const std::string hint = " --- Jキーで干渉位置と往復";
  EXPECT_EQ(japanese.substr(japanese.size() - hint.size()), hint);
  // Kept aside because the next call overwrites japanese. The log text plus the hint must equal
  // the box text, so the hint is the only difference between them.
  std::string japanese_box = japanese;
  ASSERT_EQ(alarm_message_texts(1, kMessageToRunLog, &english, &japanese), 1);
  EXPECT_EQ(japanese + hint, japanese_box);
  g_simulation_run_state.run_mode.store(kRunModeSkipCut);
  ASSERT_EQ(alarm_message_texts(1, kMessageToBox, &english, &japanese), 1);
  EXPECT_EQ(english, "The tool was dameged. (G00 interference)");
}

// One comparison picks the wording: a minimum above the speed means low, anything else means over.
// So 499 is low against 500, while 500 itself, though below the maximum of 2000, gets the same
// text as 2500.
TEST_F(AlarmCatalogueTest, SpindleSpeedLowOnlyWhenTheMinimumIsAboveTheSpeed) {
  g_check_modes.spindle_minimum_speed = 500;
  g_check_modes.spindle_maximum_speed = 2000;
  struct Case {
    double speed;
    const char* english;
  } cases[] = {{499, "Low Spindle Speed"}, {500, "Over Spindle Speed"}, {2500, "Over Spindle Speed"}};
  for (const Case& c : cases) {
    g_nc_modal_state.spindle_speed_value = c.speed;
    std::string english, japanese;
    ASSERT_EQ(alarm_message_texts(kAlarmSpindleSpeed, kMessageToBox, &english, &japanese), 1);
    EXPECT_EQ(english, c.english) << c.speed;
  }
}

TEST_F(AlarmCatalogueTest, FirstAlarmAfterManualMoveIsFirstPairInCodeOrderElseToolDamaged) {
  g_file_names.nc_program = "jog.nc";
  // The pair with the higher code is set first (ARBORvsBASIC is 24 in the table above, TOOLvsTABLE
  // 14). The message for 14 then proves that code order counts, not the order in which the flags
  // were set.
  set_structure_pair_flag(kArborVsBasic);
  set_structure_pair_flag(kToolVsTable);
  EXPECT_EQ(show_first_alarm(), 1);
  // With no pair flag left, the second call falls back to the tool damage text, here in its
  // wording outside a run.
  reset_alarm_flags();
  EXPECT_EQ(show_first_alarm(), 1);
  ASSERT_EQ(g_shown_messages.size(), 2u);
  EXPECT_EQ(g_shown_messages[0].text, "jog.nc");
  EXPECT_EQ(g_shown_messages[0].caption, "TOOLvsTABLE interfered.");
  EXPECT_EQ(g_shown_messages[1].caption, "The tool was dameged.");
  // The name is global and outlives this test, so it is emptied again.
  g_file_names.nc_program.clear();
}
