// The tool display panel widget: back buffer, mouse and wheel, timers,
// buttons.
#include "ui/qt/tool_display_panel_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QWheelEvent>

#include "host/tool_plugin_flags.h"
#include "host/ui_language.h"
#include "machine/tool_table.h"
#include "ui/qt/draw_ops_painter.h"
#include "ui/tool_magazine.h"
#include "ui/tool_panel_buttons.h"
#include "ui/tool_panel_paint.h"
#include "ui/tool_parameter_texts.h"

namespace {

// Shows the tool magazine from a back buffer and turns user input into magazine actions. Clicks,
// wheel turns and the first button get an action code from the magazine logic, and act()
// translates it into the part to repaint, a timer to start or the tool_selected callback.
// paint_now draws into back_, and paintEvent merely copies that picture. Layout and turning state
// live in the global g_tool_magazine, shared with that logic.
constexpr int kPanelWidth = 543;   // 362 x 94 dialog units
// At 1.5 pixels per horizontal unit and 1.625 per vertical one, 362 gives 543 and 94 gives 152.75,
// rounded to 153.
constexpr int kPanelHeight = 153;

}  // namespace

ToolDisplayPanelWidget::ToolDisplayPanelWidget(QWidget* parent)
    : QWidget(parent), back_(kPanelWidth, kPanelHeight, QImage::Format_RGB32) {
  setObjectName("ToolDisplayPanel");
  setFixedSize(kPanelWidth, kPanelHeight);
  back_.fill(QColor(240, 240, 240));
  // Comes before the buttons, which are placed relative to the ready slot computed here.
  compute_tool_panel_layout({0, 0, kPanelWidth, kPanelHeight}, &g_tool_magazine.layout);
  const PixelRect& s5 = g_tool_magazine.layout.pot_slots[kReadySlot];
  auto button = [this, &s5](int id, const char* japanese, const char* english, int row) {
    QPushButton* b = new QPushButton(QString::fromUtf8(ui_text(japanese, english)), this);
    b->setObjectName(QString::number(id));
    // Rows 0, 1 and 2 start at y 8, 36 and 64, with 4 pixels between buttons; their right edge
    // stays 6 pixels left of the slot.
    b->setGeometry(s5.left - 58, 8 + row * 28, 52, 24);
    return b;
  };
  first_button_ = button(1016, "先頭", "1-st", 0);
  editor_button_ = button(1015, "編集", "Editor", 1);
  change_button_ = button(1017, "変更", "Change", 2);
  connect(first_button_, &QPushButton::clicked, this, [this] { act(tool_panel_first_button()); });
  connect(editor_button_, &QPushButton::clicked, this, [] { tool_panel_editor_button(); });
  connect(change_button_, &QPushButton::clicked, this, [this] {
    // Unlike the painting in act(), this goes through the permission check.
    if (tool_panel_change_button(this) != 0) repaint_parts(kPaintBoth);
  });
  connect(&turning_timer_, &QTimer::timeout, this, &ToolDisplayPanelWidget::turning_tick);
  connect(&repeat_timer_, &QTimer::timeout, this, &ToolDisplayPanelWidget::repeat_tick_event);
}

void ToolDisplayPanelWidget::paint_now(int32_t part) {
  DrawOps ops;
  paint_tool_display(part, &ops);
  QPainter painter(&back_);
  paint_draw_ops(&painter, ops);
  painter.end();
  refresh_caption();
  update();
}

void ToolDisplayPanelWidget::repaint_parts(int32_t part) {
  // A refused request is dropped, not remembered; the picture stays as it is until a later paint.
  if (g_tool_magazine.repeat_state == 0 && tool_panel_paint_allowed()) paint_now(part);
}

void ToolDisplayPanelWidget::render_all() { paint_now(kPaintBoth); }

void ToolDisplayPanelWidget::refresh_caption() {
  // Loaded once, so the range check and both lookups use the same pot even if the value changes
  // meanwhile. Out of range, the old caption stays.
  const int32_t pot = g_tool_table.current_pot.load();
  if (pot < 0 || pot > max_tool_pot()) return;
  setWindowTitle(QString::fromStdString(
      tool_panel_caption(g_tool_table.shapes[pot], g_tool_table.arbors[pot], temporary_tool_shown() != 0)));
}

void ToolDisplayPanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, back_);
}

void ToolDisplayPanelWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  repaint_parts(kPaintBoth);
}

void ToolDisplayPanelWidget::act(int action) {
  switch (action) {
    case kPanelModeCycled:
      paint_now(kPaintToolArea);
      break;
    case kPanelTurning:
      paint_now(kPaintSlots);
      // The timer fires again at this interval until turning_tick stops it.
      if (g_tool_magazine.pending_steps > 0) turning_timer_.start(g_tool_magazine.step_interval_ms);
      break;
    case kPanelRepeatStarted:
      paint_now(kPaintSlots);
      // Ticks come every 10 ms until repeat_tick first returns true; repeat_tick_event then
      // restarts the timer at 50 ms.
      repeat_timer_.start(10);
      break;
    case kPanelToolSelected:
      paint_now(kPaintToolArea);
      // The callback is optional, and calling an empty std::function would throw.
      if (tool_selected) tool_selected();
      break;
    default:
      break;
  }
}

void ToolDisplayPanelWidget::turning_tick() {
  // No early return here: the slots are painted after the last step too, to show the final
  // position.
  if (turning_step() == 0) turning_timer_.stop();
  paint_now(kPaintSlots);
}

void ToolDisplayPanelWidget::repeat_tick_event() {
  // Remembered so that a tick that leaves the ready pot unchanged costs no repaint.
  const int32_t before = g_tool_magazine.ready_pot;
  if (repeat_tick()) repeat_timer_.start(50);
  if (g_tool_magazine.ready_pot != before) paint_now(kPaintSlots);
}

void ToolDisplayPanelWidget::mousePressEvent(QMouseEvent* event) {
  // Presses on the panel are ignored while the magazine turns, so they cannot start another action
  // in the middle of its steps.
  if (event->button() != Qt::LeftButton || turning_timer_.isActive()) return;
  QPoint p = event->position().toPoint();
  act(tool_panel_click(p.x(), p.y()));
}

void ToolDisplayPanelWidget::mouseReleaseEvent(QMouseEvent*) {
  // Releases arrive after ordinary clicks too; only a running auto-repeat has something to stop.
  if (g_tool_magazine.repeat_state == 0) return;
  repeat_timer_.stop();
  stop_repeat();
  paint_now(kPaintSlots);
}

void ToolDisplayPanelWidget::wheelEvent(QWheelEvent* event) {
  if (turning_timer_.isActive()) return;
  // Qt gives the wheel's turn in eighths of a degree: a usual notch of 15 degrees is 120, positive
  // when turned away from the user.
  act(tool_panel_wheel(event->angleDelta().y()));
}
