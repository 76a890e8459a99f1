// UiLanguage: whether the interface shows the English or the Japanese twin of
// every status text, caption and message of the lower subsystems. This file
// owns `g_ui_language`; the shell sets it once at start-up, everyone else
// reads it.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int32_t kUiLanguageJapanese = 0;  // the built-in interface
inline constexpr int32_t kUiLanguageEnglish = 1;

// Default kUiLanguageJapanese. Read by the worker thread too, hence atomic.
extern std::atomic<int32_t> g_ui_language;

// Returns `english` while g_ui_language is not kUiLanguageJapanese, else
// `japanese`. Never fails.
const char* ui_text(const char* japanese, const char* english);
