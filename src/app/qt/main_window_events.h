// The main window's drop and watcher events on Qt: files dragged onto the
// window or the view (which does not take drops itself, so they reach the
// window) become the names of their text/uri-list, handled by the drop
// passes; activation, moves and paints start the definition-file watcher.
// Both run queued after the event, so that their commands and message boxes
// never run inside a drag or a paint. User-interface thread.
#pragma once

class QMainWindow;

// Makes `window` accept drops and routes its drop, activation, move and
// paint events as above. Call once per window.
void install_main_window_events(QMainWindow* window);
