// The tool display panel rendered offscreen for a small table of tools: the
// image is kept in the build folder's ui_artefacts, and sampled pixels of
// the tool area, the current pot's slot, an empty slot and the temporary
// tool's grey slots have their colours.
#include <gtest/gtest.h>

#include <QImage>

#include "app/qt/qt_test_application.h"
#include "host/settings_values.h"
#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "ui/qt/tool_display_panel_widget.h"
#include "ui/tool_magazine.h"

namespace {

class ToolDisplayPanelRender : public ::testing::Test {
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
  static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

  int32_t saved_max_ = g_define_settings.max_magazine;
};

TEST_F(ToolDisplayPanelRender, PanelOfATableOfTools) {
  ToolDisplayPanelWidget panel;
  panel.render_all();
  const QImage& image = panel.back_buffer();
  ASSERT_TRUE(image.save(ZELMOR_UI_ARTEFACTS "/tool_display_panel.png"));
  const ToolPanelLayout& l = g_tool_magazine.layout;
  // The tool area: black, the bull end mill's bottom line white at the tip's
  // height (bottom - 5), its axis pixel holding the gauge mark's work colour.
  const PixelRect& area = l.tool_area;
  EXPECT_EQ(at(image, area.left + 2, area.top + 40), 0x000000u);
  const int tip_x = (area.left + area.right) / 2, tip_y = area.bottom - 5;
  EXPECT_EQ(at(image, tip_x + 3, tip_y), 0xFFFFFFu);
  // Slot 4 shows pot 1, the current pot: grey.
  const PixelRect& s4 = l.pot_slots[4];
  EXPECT_EQ(at(image, s4.left + 2, s4.top + 2), 0x808080u);
  // Slot 6 shows pot 3 (a flat mill with a holder): black around, the
  // holder's grey fill inside.
  const PixelRect& s6 = l.pot_slots[6];
  EXPECT_EQ(at(image, s6.left + 1, s6.top + 1), 0x000000u);
  int holder = 0;
  for (int y = s6.top; y < s6.bottom; y++) {
    for (int x = s6.left; x < s6.right; x++) holder += at(image, x, y) == 0x808080u;
  }
  EXPECT_GT(holder, 20);
  // Slot 0 shows pot 9, not defined: black with its number in cyan.
  const PixelRect& s0 = l.pot_slots[0];
  EXPECT_EQ(at(image, s0.left + 3, s0.top + 3), 0x000000u);
  bool cyan = false;
  for (int y = s0.bottom - 11; y < s0.bottom; y++) {
    for (int x = s0.right - 21; x < s0.right; x++) cyan |= at(image, x, y) == 0x00FFFFu;
  }
  EXPECT_TRUE(cyan);
}

TEST_F(ToolDisplayPanelRender, TemporaryToolGreysEverySlot) {
  g_temporary_tool_flag.store(1);
  ToolDisplayPanelWidget panel;
  panel.render_all();
  const QImage& image = panel.back_buffer();
  ASSERT_TRUE(image.save(ZELMOR_UI_ARTEFACTS "/tool_display_panel_tmp.png"));
  for (const PixelRect& r : g_tool_magazine.layout.pot_slots) EXPECT_EQ(at(image, r.left + 2, r.top + 2), 0x808080u);
  bool red = false;
  const PixelRect& s5 = g_tool_magazine.layout.pot_slots[kReadySlot];
  for (int y = s5.top; y < s5.bottom; y++) {
    for (int x = s5.left; x < s5.right; x++) red |= at(image, x, y) == 0xFF0000u;
  }
  EXPECT_TRUE(red);
}

}  // namespace
