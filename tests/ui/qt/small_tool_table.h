// A small tool table for the Qt panel tests: 12 pots, a bull end mill in
// pot 1 (current), a ball end mill in pot 2 and a flat mill with a holder in
// pot 3, English texts and the magazine's ready pot 2. The fixture restores
// every global it touches.
#pragma once

#include <gtest/gtest.h>

#include "app/qt/qt_test_application.h"
#include "host/settings_values.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "ui/tool_magazine.h"

class SmallToolTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    g_define_settings.max_magazine = 12;
    ASSERT_EQ(alloc_tool_table(), 1);
    g_tool_table.highest_pot = 12;
    define(1, kShapeBull, 10.0f, 2.0f);
    define(2, kShapeBall, 8.0f, 4.0f);
    define(3, kShapeFlat, 6.0f, 0.0f);
    g_tool_table.lengths[3].kind = kLengthPlain;
    g_tool_table.lengths[3].length = 40.0f;
    g_tool_table.arbors[3].defined = 1;
    g_tool_table.arbors[3].count = 1;
    g_tool_table.arbors[3].diameter[0] = 20.0f;
    g_tool_table.arbors[3].height[0] = 15.0f;
    g_tool_table.current_pot.store(1);
    g_ui_language.store(kUiLanguageEnglish);
    reset_tool_magazine();
    g_tool_magazine.ready_pot = 2;
  }
  void TearDown() override {
    free_tool_table();
    g_define_settings.max_magazine = saved_max_;
    g_tool_table.highest_pot = kToolTableHighestPotAtReset;
    g_tool_table.current_pot.store(1);
    g_ui_language.store(kUiLanguageJapanese);
    g_temporary_tool_flag.store(0);
    reset_tool_magazine();
    reset_nc_records();
  }
  static void define(int pot, int code, float D, float R) {
    ToolShape& s = g_tool_table.shapes[pot];
    s.defined = 1, s.code = code, s.diameter = D, s.corner_radius = R;
  }

  int32_t saved_max_ = g_define_settings.max_magazine;
};
