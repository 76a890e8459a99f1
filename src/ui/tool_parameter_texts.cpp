// The parameter lines, type names and caption of the tool display panel.
#include "ui/tool_parameter_texts.h"

#include <vector>

#include "app/nccom_plugin_link.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "platform/printf_numbers.h"

namespace {

// Builds the text beside the tool drawing and the panel's caption. The first column takes the
// lines chosen by shape code, then the length record's lines as far as room remains, and the
// second column takes the arbor steps. A Lines object carries each column's position downwards, so
// the order of the calls decides both where a line lands and whether a later one still fits.
struct Label {
  const char* japanese;
  const char* english;
};

// The 24 labels of the parameter lines.
const Label kLabels[24] = {
    {"直径", "Dia "}, {"角Ｒ", "C-r "}, {"Ｅ幅", "E-w "}, {"Ｆ高", "F-h "}, {"底角", "BotA"}, {"側角", "SidA"},
    {"有効", " H  "}, {"突出", "Len "}, {"TopR", "TopR"}, {"Cp-w", "Cp-w"}, {"首下", " Lu "}, {"Tp-L", " Lt "},
    {"Ｓ径", " Ds "}, {"ARad", "ARad"}, {"BRad", "BRad"}, {"Aang", "Aang"}, {"Bang", "Bang"}, {"内高", " Hi "},
    {"上径", " Du "}, {"    ", "    "}, {"厚み", " Th "}, {"下Ｒ", "Crl "}, {"上Ｒ", "Cru "}, {"軸径", " Ra "},
};

// These values index kLabels, so both lists must keep the same order and length. kRa is 23, the
// last label.
enum LabelIndex {
  kDia, kCr, kEw, kFh, kBotA, kSidA, kH, kLen, kTopR, kCpw, kLu, kLt, kDs, kARad, kBRad, kAang, kBang, kHi, kDu,
  kBlank, kTh, kCrl, kCru, kRa
};

// One column of framed cells, each 15 high. y starts at 5 whatever the area's top and stands at 5
// + 15n after n lines, which is what the limits in length_lines are measured against.
struct Lines {
  DrawOps* ops;
  int32_t left, right;
  int32_t y = 5;
  void text(const std::string& t) {
    add_cell_frame(ops, {left, y, right, y + 15}, 0);
    add_text(ops, {left, y, right, y + 15}, t, make_colour(0, 255, 255), kTextCentre);
    y += 15;
  }
  void value(int label, double v) {
    text(std::string(ui_text(kLabels[label].japanese, kLabels[label].english)) + format_printf_numbers("=%6.2f", {v}));
  }
};

void shape_lines(const ToolShape& s, const ToolLengthRecord& len, const ArborRecord& a, Lines* l) {
  const int code = s.code;
  // A taper ball and a mesh show no diameter line, and a DXF profile adds its own below the
  // heading.
  if (code != kShapeTaperBall && code != kShapeStlMesh && code != kShapeDxfProfile) l->value(kDia, s.diameter);
  switch (code) {
    case kShapeBall: case kShapeFlat: case kShapeScribing:
      l->value(kH, s.length);
      break;
    case kShapeBull:
      l->value(kCr, s.corner_radius), l->value(kH, s.length);
      break;
    case kShapeTaperBall:
      l->value(kTopR, s.corner_radius), l->value(kSidA, s.side_angle);
      if (s.taper_end_diameter != 0.0f) l->value(kDu, s.taper_end_diameter);
      l->value(kH, s.length);
      break;
    case kShapeVertical:
      l->value(kCpw, s.ring_width), l->value(kH, s.length);
      break;
    case kShapeOval:
      l->value(kARad, s.corner_height), l->value(kBRad, s.flat_radius);
      // The corner radius appears once the flat radius exceeds half the diameter: with diameter
      // 10, a flat radius of 6 shows it and 5 does not.
      if (s.flat_radius > s.diameter / 2.0f) l->value(kCr, s.corner_radius);
      l->value(kH, s.length);
      break;
    case kShapeTSlot:
      if (s.taper_end_diameter != 0.0f && s.taper_end_diameter != s.diameter) l->value(kDu, s.taper_end_diameter);
      l->value(kTh, s.thickness), l->value(kCrl, s.corner_radius), l->value(kCru, s.second_corner_radius);
      l->value(kRa, s.neck_diameter);
      break;
    case kShapeRadius:
      l->value(kCr, s.corner_radius), l->value(kHi, s.corner_height);
      break;
    case kShapeDxfProfile:
      l->text("Import Dxf");
      l->value(kDia, s.diameter), l->value(kH, s.length), l->value(kDs, len.shank_diameter);
      l->value(kLen, len.length);
      if (a.defined && a.count > 0) {
        l->text(format_printf_numbers("D=%6.2f", {a.diameter[0]}));
        l->text(format_printf_numbers("H=%6.2f", {a.height[0]}));
      }
      break;
    case kShapeStlMesh:
      l->text("Import Tool");
      break;
    default:
      if (s.corner_radius != 0.0f) l->value(kCr, s.corner_radius);
      // A negative corner radius passes the test above too, so it is shown with its sign, followed
      // by the corner height when that is positive.
      if (s.corner_radius < 0.0f && s.corner_height > 0.0f) l->value(kFh, s.corner_height);
      if (s.bottom_angle > 0.0f) l->value(kBotA, s.bottom_angle);
      if (s.side_angle > 0.0f) {
        l->value(kSidA, s.side_angle);
        if (s.taper_end_diameter != 0.0f) l->value(kDu, s.taper_end_diameter);
      }
      l->value(kH, s.length);
      break;
  }
}

// Relies on the order of the length kinds: those up to kLengthNone add nothing, and those from
// kLengthNeck on add neck lines. Each limit is tested against y after the lines already placed. A
// ball leaves y at 35, so a plain neck puts Lu at 35 and Lt at 50. y is then 65, past the limit
// for Ds, and Len still fits at 65.
void length_lines(const ToolLengthRecord& len, Lines* l) {
  if (len.kind <= kLengthNone) return;
  const bool taper = len.kind == kLengthTaperNeck || len.kind == kLengthTaperNeckCut;
  if (len.kind >= kLengthNeck) {
    if (l->y <= 80) l->value(kLu, len.a);
    if (l->y <= 65) l->value(kLt, len.b);
    if (taper && l->y <= 35) l->value(kAang, len.c);
    if (taper && l->y <= 20) l->value(kBang, len.d);
    if (l->y <= 50) l->value(kDs, len.shank_diameter);
  }
  if (l->y < 96) l->value(kLen, len.length);
}

}  // namespace

void draw_tool_parameter_texts(const PixelRect& area, const ToolShape& shape, const ToolLengthRecord& length,
                               const ArborRecord& arbor, DrawOps* ops) {
  if (!shape.defined) return;
  Lines col1{ops, area.right + 5, area.right + 85};
  shape_lines(shape, length, arbor, &col1);
  // Uses the same column object, so these lines continue directly under the shape's.
  length_lines(length, &col1);
  if (!arbor.defined) return;
  Lines col2{ops, area.right + 85, area.right + 156};
  // The stored count is capped at the array size before it is used as a bound, and the loop shows
  // no more than the first four steps.
  const int count = arbor.count < kMaxArborSteps ? arbor.count : kMaxArborSteps;
  for (int i = 0; i < count && i < 4; i++) {
    // The first step is shown whatever its diameter. Later ones without a positive diameter are
    // skipped but keep their number, so diameters 10, 0 and 8 give D1, H1, D3 and H3.
    if (i > 0 && !(arbor.diameter[i] > 0.0f)) continue;
    const double n = i + 1;
    col2.text(format_printf_numbers("D%.0f=%6.2f", {n, arbor.diameter[i]}));
    col2.text(format_printf_numbers("H%.0f=%6.2f", {n, arbor.height[i]}));
  }
}

// Appends to the type name in a fixed order: arbor note, table name, move pitch, plug-in mark. A
// temporary tool comes from a plug-in and not from the tool table, so the table's name is left out
// for it.
std::string tool_panel_caption(const ToolShape& shape, const ArborRecord& arbor, bool temporary_tool) {
  std::string caption;
  format_tool_type_name(shape, &caption);
  caption += arbor.defined ? ui_text("(保持具定義有り)", "(Arbor Exists)") : ui_text("(保持具定義無し)", "(None Arbor)");
  if (!temporary_tool) caption += " in " + g_file_names.tool_table;
  caption += format_printf_numbers(ui_text(" 移動ピッチ=%2.2f", " Move Pitch=%2.2f"), {g_pitch_setting_values.move_pitch});
  if (nccom_plugin_loaded()) caption += " *";
  return caption;
}
