// The tool selection of the dialect statements: a T value applied as a T
// word, and a tool looked up by its name. Stateless; reads the tool table.
#pragma once

#include <cstdint>
#include <string_view>

// Makes `value` the block's T word with every effect of a T word (the
// selected tool, the tool change moves, the split T form, the T-seen flag).
// Never fails.
void apply_dialect_t_word(int32_t value);

// The first pot from 1 to "MAX MAGAZINE" (and within the allocated table)
// whose tool is defined and whose name has the length of `name` and equals
// it in any letter case (ASCII letters; other bytes must be equal).
// Returns that pot, or 0 when no pot has the name.
int32_t find_tool_by_name(std::string_view name);
