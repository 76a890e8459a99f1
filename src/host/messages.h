// Status-bar text, message boxes and Yes/No questions that the lower
// subsystems and the shell's commands ask of the application shell. This file
// owns the installed service record and the installed question asker; the
// shell installs its own at start-up. Until then status texts are dropped,
// messages go to standard error and questions take their safe answer, No.
#pragma once

// The shell's side of the message services. Either member may be null: a
// null member behaves as the default of its function below.
struct MessageServices {
  void (*set_status_text)(const char* text);
  void (*show_message)(const char* text, const char* caption);
};

// Makes `services` the message services; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged while
// installed.
void install_message_services(const MessageServices* services);

// Shows `text` (UTF-8, passed through unchanged; null counts as empty) in
// part 0 of the status bar, e.g. "Backup(C-Key=UNDO)". Default: nothing.
// Never fails.
void set_status_text(const char* text);

// Shows `text` in a message box of the shell with `caption` as its title
// (UTF-8, passed through; null counts as empty). Default: writes the line
// "caption: text" to standard error. Never fails.
void show_message(const char* text, const char* caption);

// The default of show_message: writes the line "caption: text" to standard
// error in one write (null counts as empty). For a shell's service that
// cannot show its box. Never fails.
void write_message_line_to_stderr(const char* text, const char* caption);

// The answers of a question.
inline constexpr int kQuestionNo = 0;  // also the safe answer when no one can answer
inline constexpr int kQuestionYes = 1;

// The shell's side of the questions: asks `text` (UTF-8, never null) under
// `caption` (never null) with Yes and No, and returns kQuestionYes or
// kQuestionNo.
using QuestionAsker = int (*)(const char* text, const char* caption);

// Makes `asker` the question asker; nullptr restores the default. Never
// fails.
void install_question_asker(QuestionAsker asker);

// Asks `text` under `caption` (UTF-8, passed through; null counts as empty)
// as a question with a question icon and the buttons Yes and No, as the
// shell shows it. Returns kQuestionYes only when Yes was chosen; kQuestionNo
// for No and for anything else the asker returns. Default: writes the line
// of write_question_line_to_stderr and returns kQuestionNo. Never fails.
int ask_question(const char* text, const char* caption);

// The default of ask_question: writes the line "caption: text (No)" to
// standard error in one write (the answer in the language of the interface;
// null counts as empty), for a question that no one can answer. Never fails.
void write_question_line_to_stderr(const char* text, const char* caption);
