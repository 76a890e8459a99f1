// The cursor choice (see cursors.h).
#include "app/cursors.h"

#include "app/colour_values.h"
#include "app/shell_view.h"

// Chooses a cursor from the shared spin flag and mouse mode and publishes its id; store both
// before calling set_busy_cursor.
CursorState g_cursor_state;

void set_mouse_cursor(int32_t cursor) { publish_cursor(cursor); }

int32_t busy_cursor_for_state() {
  if (!g_cursor_state.view_spinning) return kCursorArrow;
  return g_cursor_state.mouse_mode == 11 ? 238 : 258;
}

void set_busy_cursor() { set_mouse_cursor(busy_cursor_for_state()); }

void load_cursors_and_pens() { build_gl_colour_table(); }
