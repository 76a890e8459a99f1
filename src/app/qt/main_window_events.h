// The main window's drop and watcher events on Qt: drops on the window or
// the view (which takes none itself) go to the drop passes, activation, move
// and paint start the definition-file watcher, both queued after the event
// so that no command or message box runs inside a drag or a paint.
// User-interface thread.
#pragma once

class QMainWindow;

// Makes `window` accept drops and routes its drop, activation, move and
// paint events as above. Call once per window.
void install_main_window_events(QMainWindow* window);
