// Message boxes and Yes/No questions on Qt: the shell's message service and
// question asker while the window exists. A box of the user-interface thread
// is shown at once; one of another thread (the worker, a macro thread) is
// handed to the user-interface thread, and that thread waits until the box
// was answered. This file owns the installed record, the waiting requests
// and the test hooks.
#pragma once

class QWidget;

// Installs the message service and the question asker that show boxes owned
// by `owner` (the main window; nullptr gives boxes without an owner), with
// status texts going to part 0 of the status bar. A question shows a
// question icon with Yes (the default button) and No (the answer of Escape
// and of closing the box). Call on the user-interface thread after the
// QApplication exists.
void install_message_boxes(QWidget* owner);

// Answers every box still waiting for the user-interface thread (the thread
// that asked goes on: a message writes its line to standard error instead, a
// question takes the safe answer No as answer_question_unattended does) and
// shows no more boxes until install_message_boxes runs again: later messages
// and questions of any thread get those answers too. Call on the
// user-interface thread before it waits for a worker that may be waiting for
// a box, and when the window goes. Never fails.
void release_message_boxes();

// Test hook: while `answer` is set, a message box is not shown; `answer` is
// called on the user-interface thread with the box's text and caption in its
// place. nullptr restores the boxes.
void set_message_box_answerer(void (*answer)(const char* text, const char* caption));

// Test hook: while `answer` is set, a question box is not shown; `answer` is
// called on the user-interface thread with the question's text and caption
// and its result is the answer (kQuestionYes, else No). nullptr restores the
// boxes.
void set_question_box_answerer(int (*answer)(const char* text, const char* caption));
