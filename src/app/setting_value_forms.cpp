// The value forms of the settings file; see setting_value_forms.h.
// Stateless.
#include "app/setting_value_forms.h"

#include "nc/config/number_scanners.h"
#include "platform/numbers.h"

// Turns setting texts into words, numbers and lists without keeping state. Words match as
// prefixes, so the order of a list given to match_setting_word matters: with "PEN" ahead of
// "PENKI", the text "PENKI" would take the value of "PEN".
bool begins_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char a = text[i], b = word[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

int match_setting_word(std::string_view text, std::initializer_list<SettingWord> words, int32_t* value) {
  for (const SettingWord& word : words) {
    if (begins_with_word(text, word.word)) {
      *value = word.value;
      return 1;
    }
  }
  return 0;
}

double setting_number(const std::string& text) { return parse_double_prefix(text.c_str(), nullptr); }

int32_t setting_integer(const std::string& text) { return parse_int_prefix(text.c_str(), nullptr); }

void setting_list(const std::string& text, size_t start, double* out, int count) {
  // A start beyond the end moves to the terminating NUL, which keeps the scan inside the text.
  if (start > text.size()) start = text.size();
  int32_t position = static_cast<int32_t>(start);
  for (int i = 0; i < count; ++i) {
    // The first number has no comma before it; the later ones are found by theirs.
    if (i == 0)
      scan_next_double(&position, text.c_str(), &out[i]);
    else
      scan_double_after_comma(&position, text.c_str(), &out[i]);
  }
}
