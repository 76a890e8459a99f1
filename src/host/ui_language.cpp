// The interface language flag and the choice of a text's twin. This file
// owns `g_ui_language`.
#include "host/ui_language.h"

std::atomic<int32_t> g_ui_language{kUiLanguageJapanese};

const char* ui_text(const char* japanese, const char* english) {
  return g_ui_language.load(std::memory_order_relaxed) != kUiLanguageJapanese ? english : japanese;
}
