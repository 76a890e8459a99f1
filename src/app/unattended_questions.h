// Questions that no one can answer: those of a run without a display, before
// the window shows its boxes and after it went. They take the safe answer No,
// said on standard error and, while it is open, in the run log. Stateless.
#pragma once

// Takes the safe answer to the question `text` under `caption` (UTF-8; null
// counts as empty): writes "caption: text (No)" to standard error and, while
// the run log is open, a record of `text` followed by " - caption (No)" and a
// line end (the answer in the language of the interface). Returns
// kQuestionNo. Never fails.
int answer_question_unattended(const char* text, const char* caption);

// Makes answer_question_unattended the host's question asker. Never fails.
void install_unattended_questions();
