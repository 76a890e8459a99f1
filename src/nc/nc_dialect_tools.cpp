// The dialect statements' tool selection. Stateless.
#include "nc/nc_dialect_tools.h"

#include <cctype>
#include <charconv>

#include "host/settings_values.h"
#include "machine/tool_table.h"
#include "nc/nc_address_words.h"

namespace {

bool same_name_case_free(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); k++) {
    unsigned char x = static_cast<unsigned char>(a[k]);
    unsigned char y = static_cast<unsigned char>(b[k]);
    if (x >= 0x80 || y >= 0x80) {
      if (x != y) return false;
    } else if (std::toupper(x) != std::toupper(y)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void apply_dialect_t_word(int32_t value) {
  // The T word handler reads the value from a text of its own; that text is
  // no dialect statement, so the handler takes it as a plain T word.
  char text[16] = {};
  std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 2, value);
  *written.ptr = '\n';
  int32_t position = 0;
  scan_t_word(text, &position);
}

int32_t find_tool_by_name(std::string_view name) {
  int32_t last = g_define_settings.max_magazine;
  if (last > max_tool_pot()) last = max_tool_pot();
  for (int32_t pot = 1; pot <= last; pot++) {
    const ToolShape& shape = g_tool_table.shapes[static_cast<size_t>(pot)];
    if (!shape.defined || !shape.named) continue;
    if (same_name_case_free(shape.name, name)) return pot;
  }
  return 0;
}
