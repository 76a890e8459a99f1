// The QPainter replay of the drawing primitives.
#include "ui/qt/draw_ops_painter.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <QString>

namespace {

// Replays a list of drawing steps in order on a painter. Move and line steps share a current
// point, and lines use the pen last set by a pen step; the other shapes bring their own colours.
// Antialiasing is off for shapes and text, and the painter's state is saved first and restored at
// the end.
QColor to_qcolor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Right and bottom are exclusive here but inclusive in QRect's two-point form: 10 to 20 covers
// pixels 10 to 19.
QRect to_qrect(const PixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

void paint_draw_ops(QPainter* p, const DrawOps& ops) {
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, false);
  QFont font = p->font();
  font.setStyleStrategy(QFont::NoAntialias);
  p->setFont(font);
  QPen pen(QColor(255, 255, 255));
  QPoint current;
  for (const DrawOp& op : ops) {
    switch (op.kind) {
      case kDrawMove:
        current = QPoint(op.point.x, op.point.y);
        break;
      case kDrawLine: {
        QPoint next(op.point.x, op.point.y);
        // Set again for each line, since other steps put their own pen on the painter.
        p->setPen(pen);
        p->drawLine(current, next);
        current = next;
        break;
      }
      case kDrawPen:
        // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
        pen = QPen(to_qcolor(op.colour), 0, op.dotted ? Qt::DotLine : Qt::SolidLine);
        break;
      case kDrawPolygon: {
        QPolygon poly;
        for (const PixelPoint& q : op.polygon) poly << QPoint(q.x, q.y);
        p->setPen(QPen(to_qcolor(op.colour)));
        p->setBrush(to_qcolor(op.fill));
        p->drawPolygon(poly);
        p->setBrush(Qt::NoBrush);
        break;
      }
      case kDrawFillRect:
        p->fillRect(to_qrect(op.rect), to_qcolor(op.colour));
        break;
      case kDrawPixel:
        p->setPen(QPen(to_qcolor(op.colour)));
        p->drawPoint(op.point.x, op.point.y);
        break;
      case kDrawText: {
        int flags = op.align == kTextRight ? (Qt::AlignRight | Qt::AlignVCenter)
                    : op.align == kTextCentreTop ? (Qt::AlignHCenter | Qt::AlignTop)
                                                 : Qt::AlignCenter;
        p->setPen(QPen(to_qcolor(op.colour)));
        p->drawText(to_qrect(op.rect), flags, QString::fromUtf8(op.text.c_str()));
        break;
      }
      case kDrawClip:
        p->setClipRect(to_qrect(op.rect));
        break;
      case kDrawUnclip:
        p->setClipping(false);
        break;
      case kDrawArc:
        p->setPen(QPen(to_qcolor(op.colour)));
        // Qt counts angles in sixteenths of a degree, so 90 becomes 1440.
        p->drawArc(op.point.x - op.radius, op.point.y - op.radius, 2 * op.radius, 2 * op.radius,
                   op.start_angle * 16, op.span * 16);
        break;
      default:
        break;
    }
  }
  p->restore();
}
