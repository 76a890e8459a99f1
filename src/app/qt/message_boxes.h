// Message boxes on Qt: the shell's message service while the window exists.
// A message of the user-interface thread shows a QMessageBox at once; one of
// another thread (the worker, a macro thread) is handed to the
// user-interface thread, and that thread waits until the box was answered.
// This file owns the installed record, the waiting requests and the test hook.
#pragma once

class QWidget;

// Installs the message service that shows boxes owned by `owner` (the main
// window; nullptr gives boxes without an owner), with status texts going to
// part 0 of the status bar. Call on the user-interface thread after the
// QApplication exists.
void install_message_boxes(QWidget* owner);

// Answers every message still waiting for the user-interface thread (the
// thread that asked writes its line to standard error instead and goes on)
// and shows no more boxes until install_message_boxes runs again: later
// messages of any thread go to standard error. Call on the user-interface
// thread before it waits for a worker that may be waiting for a box, and
// when the window goes. Never fails.
void release_message_boxes();

// Test hook: while `answer` is set, a box is not shown; `answer` is called on
// the user-interface thread with the box's text and caption in its place.
// nullptr restores the boxes.
void set_message_box_answerer(void (*answer)(const char* text, const char* caption));
