// The view's mouse and key state (see view_input_state.h).
#include "view/view_input_state.h"

ViewInputState g_view_input_state;

void reset_view_input_state() { g_view_input_state = ViewInputState{}; }
