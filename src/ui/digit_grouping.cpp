// Digit grouping with commas.
#include "ui/digit_grouping.h"

// Copies leading signs and blanks, then the digits with a comma wherever a multiple of three
// digits remains, then the rest unchanged.
std::string group_digits_with_commas(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && (text[first] == '-' || text[first] == '+' || text[first] == ' ')) first++;
  size_t end = first;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') end++;
  std::string out(text.substr(0, first));
  for (size_t i = first; i < end; i++) {
    out += text[i];
    const size_t left = end - i - 1;
    // In 1234567 commas follow 1 (six left) and 4 (three left).
    if (left > 0 && left % 3 == 0) out += ',';
  }
  out += text.substr(end);
  return out;
}
