// The value forms of the settings file: words compared over their own
// length, numbers, integers and parenthesised lists. Stateless.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One word of a key's table and the value it stands for.
struct SettingWord {
  const char* word;
  int32_t value;
};

// True when `text` begins with `word`, compared without regard to ASCII case
// over the word's length ("NO" matches "NOT", "PEN" matches "PEN COLOR").
bool begins_with_word(std::string_view text, std::string_view word);

// Tries the words in order; the first that `text` begins with decides.
// Returns 1 with *value set to its value, or 0 with *value unchanged.
int match_setting_word(std::string_view text, std::initializer_list<SettingWord> words, int32_t* value);

// The leading decimal number of `text` (blanks skipped, an exponent taken;
// no number reads 0).
double setting_number(const std::string& text);

// The leading decimal integer of `text` (no number reads 0).
int32_t setting_integer(const std::string& text);

// Reads `count` numbers of a list such as "(0.0,0.0,100.0)" into `out`: the
// first at the first of "1234567890-.\n" from `start`, each further one after
// the next ','. A missing number reads 0.
void setting_list(const std::string& text, size_t start, double* out, int count);
