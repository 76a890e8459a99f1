// Cursor ids to Qt cursors (see cursor_images.h).
#include "app/qt/cursor_images.h"

#include <QBitmap>

#include "app/cursors.h"
#include "app/qt/cursors/measure_cursor.xbm"
#include "app/qt/cursors/rotate_cursor.xbm"

namespace {

// Builds a cursor from an image and a mask of the same square size with the hot spot in the
// middle; cursor_for uses it for rotating and measuring and takes system shapes for the other ids.
// XBM data stores the leftmost pixel in the lowest bit, hence the LSB format; the MSB one would
// mirror each group of eight pixels.
QCursor from_bits(const unsigned char* bits, const unsigned char* mask, int size) {
  QBitmap image = QBitmap::fromData(QSize(size, size), bits, QImage::Format_MonoLSB);
  QBitmap shape = QBitmap::fromData(QSize(size, size), mask, QImage::Format_MonoLSB);
  return QCursor(image, shape, size / 2, size / 2);
}

}  // namespace

QCursor cursor_for(int32_t cursor) {
  switch (cursor) {
    case kCursorWait: return QCursor(Qt::WaitCursor);
    // Only the width is passed on, so the artwork must be square; a smaller height would make Qt
    // read past the arrays.
    case 238: return from_bits(rotate_cursor_bits, rotate_cursor_mask_bits, rotate_cursor_width);
    case 258: return QCursor(Qt::BusyCursor);
    case 265:
    case 266: return from_bits(measure_cursor_bits, measure_cursor_mask_bits, measure_cursor_width);
    case 239: return QCursor(Qt::SizeVerCursor);  // zoom drag
    case 240: return QCursor(Qt::SizeAllCursor);  // pan drag
    default: return QCursor(Qt::ArrowCursor);
  }
}
