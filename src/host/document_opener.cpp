// The installed document opener; see document_opener.h.
#include "host/document_opener.h"

#include <atomic>

namespace {
// Passes a path to the installed callback, held in an atomic pointer.
std::atomic<void (*)(const char*)> g_open_document{nullptr};
}

void install_document_opener(void (*open_document)(const char* path)) {
  g_open_document.store(open_document);
}

void open_document_in_shell(const char* path) {
  // Loaded once, so the pointer tested is the one called.
  void (*open_document)(const char*) = g_open_document.load();
  if (path == nullptr || open_document == nullptr) return;
  open_document(path);
}
