// Text from files made on Windows, which may be code page 932 (Shift-JIS)
// rather than UTF-8, turned into the UTF-8 the system shows and compares.
// Stateless.
#pragma once

#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view bytes);

// `bytes` as UTF-8: valid UTF-8 is returned as it is, anything else is read
// as code page 932 (a byte that is not part of a valid character becomes
// U+FFFD). Returns "" only when memory runs out.
std::string text_to_utf8(std::string_view bytes);

// `text` cut to at most `limit` bytes without splitting a UTF-8 character.
std::string cut_utf8_text(std::string_view text, size_t limit);
