// The type names of the tools, in the interface language: the name of each
// shape code, or the tool's own name, as the tool display panel, its caption
// and the tool length report show them. Owns no state.
#pragma once

#include <cstdint>
#include <string>

#include "machine/tool_shapes.h"

// The type name of `shape`: "No Tool" for an undefined shape, the tool's own
// name when it has one, else the name of its shape code. Never fails.
void format_tool_type_name(const ToolShape& shape, std::string* out);

// The type name of the tool in pot `pot` of g_tool_table, as above; "" for
// a pot outside the table. Never fails.
void format_pot_type_name(int32_t pot, std::string* out);
