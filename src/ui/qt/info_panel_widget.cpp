// The information panel's widgets and their paint (see
// info_panel_widget.h). This file owns the two attached widgets.
#include "ui/qt/info_panel_widget.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include "app/qt/main_window.h"
#include "ui/info_panel.h"

namespace {

// Paints the information panel's cells, either into two attached widgets or in one piece into a
// paint device. Each paint gets a fresh cell list from paint_info_panel, resolves the widths with
// the font's metrics and draws in main-window client coordinates shifted by the part's origin;
// what falls outside a widget is clipped. Attaching installs request_repaint, which queues
// updates, and detaching uninstalls it and drops the pointers, leaving the widgets to their Qt
// parents.
QPointer<InfoPanelPart> g_panel_column;
QPointer<InfoPanelPart> g_nc_band;

constexpr int kPanelFontPixels = 13;
const QColor kPanelFace(212, 208, 200);

// Red sits in the low byte: 0x0000FF gives pure red, 0xFF0000 pure blue.
QColor colour_of(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Callback for resolve_cell_widths; `context` must be the QFontMetrics that paint_cells passes
// along with it.
int32_t measure_text(const std::string& text, void* context) {
  const QFontMetrics* metrics = static_cast<const QFontMetrics*>(context);
  return metrics->horizontalAdvance(QString::fromStdString(text));
}

// Two marker values stand for the client's edge, which is known only when painting. With a window
// edge of 800 they give 800 and 799; other values pass through unchanged.
int32_t edge(int32_t value, int32_t window_edge) {
  if (value == kPanelWindowEdge) return window_edge;
  if (value == kPanelWindowEdgeLessOne) return window_edge - 1;
  return value;
}

// The cell's text by the status-cell rule: the parts between tabs are drawn
// left, centred and right-aligned.
void draw_cell_text(QPainter* painter, const QRect& inner, const PanelCell& cell) {
  // A text of A, tab, B draws A left and B centred; two tabs before C draw C at the right only, as
  // empty parts are skipped. Parts past the third are not drawn.
  QStringList parts = QString::fromStdString(cell.text).split('\t');
  const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  painter->setPen(cell.colour == kCellDefaultColour ? QColor(Qt::black) : colour_of(cell.colour));
  for (int i = 0; i < parts.size() && i < 3; ++i) {
    if (!parts[i].isEmpty()) painter->drawText(inner, alignments[i] | Qt::AlignVCenter, parts[i]);
  }
}

void draw_cell(QPainter* painter, const PanelCell& cell, QSize client, QPoint origin) {
  // A QRect made from two points includes both, while the cell's right and bottom are exclusive,
  // hence the -1: left 10 and right 20 cover pixels 10 to 19.
  QRect r(QPoint(cell.rect.left, cell.rect.top),
          QPoint(edge(cell.rect.right, client.width()) - 1, edge(cell.rect.bottom, client.height()) - 1));
  // From client to widget coordinates: with an origin x of 200, a cell at 210 is drawn at 10.
  r.translate(-origin);
  if (r.isEmpty()) return;
  // A fill cell only clears its area; its border and text are ignored.
  if (cell.flags & kCellFill) {
    painter->fillRect(r, kPanelFace);
    return;
  }
  QPalette palette;
  palette.setColor(QPalette::Window, kPanelFace);
  // Without this fill, whatever was painted there earlier shows through behind a transparent
  // cell's text.
  if (!(cell.flags & kCellTransparent)) painter->fillRect(r, kPanelFace);
  if (cell.border != kCellNoBorder) qDrawShadePanel(painter, r, palette, cell.border == kCellSunken, 1);
  draw_cell_text(painter, r.adjusted(2, 0, -2, 0), cell);
}

void paint_cells(QPainter* painter, QSize client, QPoint origin) {
  QFont font = painter->font();
  font.setPixelSize(kPanelFontPixels);
  painter->setFont(font);
  std::vector<PanelCell> cells;
  paint_info_panel(&cells);
  QFontMetrics metrics(font);
  // Must come before drawing, and measures with the same font that draws, so that the widths match
  // the texts.
  resolve_cell_widths(&cells, measure_text, &metrics);
  for (const PanelCell& cell : cells) draw_cell(painter, cell, client, origin);
}

// The main window's client size: the panel column's height and the band's
// right edge.
QSize client_size(const QWidget* part) {
  // Two steps up: the parent is the column or band that the part fills, the grandparent the widget
  // around it. Without a grandparent the part's own size is used.
  const QWidget* area = part->parentWidget() != nullptr ? part->parentWidget()->parentWidget() : nullptr;
  if (area == nullptr) return part->size();
  return area->size();
}

void request_repaint() {
  for (QPointer<InfoPanelPart> part : {g_panel_column, g_nc_band}) {
    // The update runs later in the widget's thread, so the captured QPointer is tested again
    // there: the part may have been destroyed since.
    if (part != nullptr) QMetaObject::invokeMethod(part, [part] { if (part) part->update(); }, Qt::QueuedConnection);
  }
}

void fill_area(QWidget* area, InfoPanelPart* part) {
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(part);
}

}  // namespace

InfoPanelPart::InfoPanelPart(QWidget* parent, QPoint origin) : QWidget(parent), origin_(origin) {
  // Tells Qt not to erase the background, which obliges paintEvent to cover every pixel; its
  // fillRect over the whole widget does so.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void InfoPanelPart::paintEvent(QPaintEvent*) {
  play_first_paint_sound();
  QPainter painter(this);
  painter.fillRect(rect(), kPanelFace);
  paint_cells(&painter, client_size(this), origin_);
}

void attach_info_panel(MainWindow* window) {
  g_panel_column = new InfoPanelPart(window->panel_column(), QPoint(0, 0));
  g_panel_column->setObjectName("InfoPanel");
  fill_area(window->panel_column(), g_panel_column);
  // The band begins where the column ends. The column's width is read once, so it must be final by
  // now.
  g_nc_band = new InfoPanelPart(window->nc_band(), QPoint(window->panel_column()->width(), 0));
  g_nc_band->setObjectName("InfoPanelNcBand");
  fill_area(window->nc_band(), g_nc_band);
  install_info_panel(request_repaint);
}

void detach_info_panel() {
  uninstall_info_panel();
  g_panel_column = nullptr;
  g_nc_band = nullptr;
}

void paint_info_panel_window(QPaintDevice* target) {
  QPainter painter(target);
  painter.fillRect(QRect(0, 0, target->width(), target->height()), kPanelFace);
  // The target's own size serves as the client size, so cells reaching to the window edge end at
  // the picture's edge.
  paint_cells(&painter, QSize(target->width(), target->height()), QPoint(0, 0));
}
