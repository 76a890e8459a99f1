// The tool type names (see tool_type_names.h).
#include "machine/tool_type_names.h"

#include "host/ui_language.h"
#include "machine/tool_table.h"

// Picks the text shown for a tool by trying three sources in order: the undefined state, the
// tool's own name, then its shape code. The pot variant checks the pot number and hands that pot's
// shape to the same choice.
void format_tool_type_name(const ToolShape& s, std::string* out) {
  if (!s.defined) {
    *out = ui_text("工具無し", "No Tool");
    return;
  }
  // A set flag with an empty name falls through to the shape code, so a defined tool is not left
  // blank here.
  if (s.named && !s.name.empty()) {
    *out = s.name;
    return;
  }
  switch (s.code) {
    case kShapeBall: *out = ui_text("ボールエンドミル", "Ball End mill"); break;
    case kShapeFlat: *out = ui_text("フラットエンドミル", "Flat End mill"); break;
    case kShapeBull: *out = ui_text("ブルエンドミル", "Bull End mill"); break;
    case kShapeTaperBall: *out = ui_text("テーパーボールエンドミル", "Taper Ball End mill"); break;
    case kShapeVertical: *out = ui_text("バーティカルミル", "Vertical Mill"); break;
    // With diameter 10, a flat radius of 6 gives Oval-R, while exactly 5 is still Oval.
    case kShapeOval:
      *out = s.flat_radius > s.diameter / 2.0f ? ui_text("複合楕円ミル", "Oval-R Mill") : ui_text("オーバルミル", "Oval Mill");
      break;
    case kShapeTSlot: *out = ui_text("Tスロー", "T-Throw"); break;
    case kShapeRadius: *out = ui_text("ラジアスミル", "Radius Mill"); break;
    case kShapeScribing: *out = ui_text("ケガキ工具", "Kegaki Tool"); break;
    case kShapeDxfProfile: *out = "Import Dxf"; break;
    case kShapeStlMesh: *out = "Import Tool"; break;
    default: *out = ui_text("その他の工具", "Other Tool"); break;
  }
}

void format_pot_type_name(int32_t pot, std::string* out) {
  out->clear();
  // An unallocated table has highest pot -1, so even pot 0 returns here, before the array is
  // indexed.
  if (pot < 0 || pot > max_tool_pot()) return;
  format_tool_type_name(g_tool_table.shapes[pot], out);
}
