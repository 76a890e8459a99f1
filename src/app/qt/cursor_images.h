// The Qt cursors of the program's cursor ids: our own artwork (XBM files in
// cursors/) for rotating and measuring, system shapes where one matches.
// Stateless apart from the cursors made once on first use.
#pragma once

#include <QCursor>
#include <cstdint>

// The cursor of `cursor` (kCursorArrow, kCursorWait or a program cursor id);
// unknown ids give the arrow. Call on the user-interface thread.
QCursor cursor_for(int32_t cursor);
