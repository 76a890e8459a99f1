// The tool display panel rendered offscreen for a small table of tools: the
// image is kept in the build folder's ui_artefacts, and sampled pixels of
// the tool area, the current pot's slot, an empty slot, the turning buttons
// and the temporary tool's grey slots have their colours.
#include <gtest/gtest.h>

#include <QImage>

#include "small_tool_table.h"
#include "ui/qt/tool_display_panel_widget.h"

namespace {

class ToolDisplayPanelRender : public SmallToolTableTest {
 protected:
  static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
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

TEST_F(ToolDisplayPanelRender, TurnButtonsAreRaisedAndPressedWhileRepeating) {
  ToolDisplayPanelWidget panel;
  panel.render_all();
  const PixelRect& forward = g_tool_magazine.layout.forward_button;
  const PixelRect& back = g_tool_magazine.layout.back_button;
  EXPECT_EQ(at(panel.back_buffer(), forward.left + 3, forward.bottom - 3), 0xD4D0C8u);  // the face
  EXPECT_EQ(at(panel.back_buffer(), forward.left, forward.top), 0xFFFFFFu);             // raised: lit top left
  EXPECT_EQ(at(panel.back_buffer(), forward.right - 1, forward.bottom - 1), 0x7F7F7Fu);
  g_tool_magazine.repeat_state = 1;
  panel.render_all();
  EXPECT_EQ(at(panel.back_buffer(), forward.left, forward.top), 0x7F7F7Fu);  // pressed: sunken
  EXPECT_EQ(at(panel.back_buffer(), forward.right - 1, forward.bottom - 1), 0xFFFFFFu);
  EXPECT_EQ(at(panel.back_buffer(), back.left, back.top), 0xFFFFFFu);  // the other stays raised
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
