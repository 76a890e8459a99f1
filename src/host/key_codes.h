// The key codes of the shell's key handlers: the Windows virtual-key numbers
// that the settings file's key values ("STOP KEY", "ESCAPE KEY") and the
// macro KEY command use. A letter or a digit is its upper-case character
// code. The GUI layer turns its toolkit's keys into these. Constants only.
#pragma once

#include <cstdint>

inline constexpr int32_t kKeyTab = 9;
inline constexpr int32_t kKeyShift = 16;
inline constexpr int32_t kKeyControl = 17;
inline constexpr int32_t kKeyLeft = 37;
inline constexpr int32_t kKeyRight = 39;
inline constexpr int32_t kKeyZero = '0';
inline constexpr int32_t kKeyF1 = 112;  // F1 to F9 are kKeyF1 + 0 to 8
inline constexpr int32_t kKeyF5 = kKeyF1 + 4;
inline constexpr int32_t kKeyF6 = kKeyF1 + 5;
inline constexpr int32_t kKeyF7 = kKeyF1 + 6;
inline constexpr int32_t kKeyF8 = kKeyF1 + 7;
inline constexpr int32_t kKeyF9 = kKeyF1 + 8;
inline constexpr int32_t kKeyFirstPunctuation = 186;  // ";" and the other punctuation keys
