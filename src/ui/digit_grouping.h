// Digit grouping of the figures the information dialogs show. Stateless.
#pragma once

#include <string>
#include <string_view>

// `text` with a comma after every third digit counted from the right of its
// leading run of digits, wherever another digit stands before it:
// "1234567" gives "1,234,567", "123" stays "123", "1000" gives "1,000",
// "-1234" gives "-1,234". What follows the digits is kept. Never fails.
std::string group_digits_with_commas(std::string_view text);
