// Status text, message boxes and questions: forwards each call to the
// installed record or asker, or does the default. This file owns the
// installed record pointer and the installed asker.
#include "host/messages.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <string>

#include "host/ui_language.h"

namespace {

// Read by the worker thread as well, so it is an atomic pointer.
std::atomic<const MessageServices*> g_installed_message_services{nullptr};
std::atomic<QuestionAsker> g_installed_question_asker{nullptr};

const MessageServices* installed() {
  return g_installed_message_services.load(std::memory_order_acquire);
}

}  // namespace

namespace {

// "caption: text" and `tail`, then the line end, in one write, so that lines
// of two threads do not mix.
void write_line_to_stderr(const char* text, const char* caption, const char* tail) {
  try {
    std::string line = caption ? caption : "";
    line += ": ";
    line += text ? text : "";
    line += tail;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  } catch (const std::bad_alloc&) {
    std::fputs(caption ? caption : "", stderr);
    std::fputs(": ", stderr);
    std::fputs(text ? text : "", stderr);
    std::fputs(tail, stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

}  // namespace

void write_message_line_to_stderr(const char* text, const char* caption) { write_line_to_stderr(text, caption, ""); }

void write_question_line_to_stderr(const char* text, const char* caption) {
  write_line_to_stderr(text, caption, ui_text(" (いいえ)", " (No)"));
}

void install_message_services(const MessageServices* services) {
  g_installed_message_services.store(services, std::memory_order_release);
}

void set_status_text(const char* text) {
  const MessageServices* services = installed();
  if (services && services->set_status_text) services->set_status_text(text ? text : "");
}

void show_message(const char* text, const char* caption) {
  const MessageServices* services = installed();
  if (services && services->show_message) {
    services->show_message(text ? text : "", caption ? caption : "");
    return;
  }
  write_message_line_to_stderr(text, caption);
}

void install_question_asker(QuestionAsker asker) { g_installed_question_asker.store(asker); }

int ask_question(const char* text, const char* caption) {
  QuestionAsker asker = g_installed_question_asker.load();
  if (asker == nullptr) {
    write_question_line_to_stderr(text, caption);
    return kQuestionNo;
  }
  return asker(text ? text : "", caption ? caption : "") == kQuestionYes ? kQuestionYes : kQuestionNo;
}
