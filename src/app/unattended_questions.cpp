// The safe answer to questions that no one can answer (see
// unattended_questions.h).
#include "app/unattended_questions.h"

#include <new>
#include <string>

#include "app/batch_log.h"
#include "host/messages.h"
#include "host/ui_language.h"

int answer_question_unattended(const char* text, const char* caption) {
  write_question_line_to_stderr(text, caption);
  if (!batch_log_is_open()) return kQuestionNo;
  try {
    std::string tail = " - ";
    tail += caption ? caption : "";
    tail += ui_text(" (いいえ)\n", " (No)\n");
    write_batch_log_line(text ? text : "");
    write_batch_log_text(tail.c_str());
  } catch (const std::bad_alloc&) {
    // The line on standard error has said it.
  }
  return kQuestionNo;
}

void install_unattended_questions() { install_question_asker(answer_question_unattended); }
