// Fuzz target: the English message file applied to a menu layout of two
// popups, a separator and a nested popup, and to the command bar labels.
#include "fuzz_support.h"

#include "app/message_file.h"
#include "app/shell_records_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  reset_every_shell_record();
  std::vector<MenuTextSlot> menu = {
      {0, 1, "ファイル(&F)"}, {101, 0, "開く(&O)"}, {0, 0, ""},       {0, 1, "最近"},
      {102, 0, "一"},          {103, 0, "終了"},     {0, 1, "表示(&V)"}, {201, 0, "全体"},
  };
  apply_message_text(std::string_view(reinterpret_cast<const char*>(data), size), &menu);
  reset_every_shell_record();
  return 0;
}
