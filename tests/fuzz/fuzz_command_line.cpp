// Fuzz target: the command line, one argument per line of the input (the
// files it names are looked for in the empty temporary folder), and the same
// bytes read as a Windows shell-link file.
#include "fuzz_support.h"

#include "app/command_line.h"
#include "app/shell_records_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  reset_every_shell_record();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  size_t from = 0;
  while (from <= bytes.size() && arguments.size() < 64) {
    size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    arguments.push_back(bytes.substr(from, end - from));
    from = end + 1;
  }
  parse_command_line(arguments);
  std::string target;
  read_shortcut_target(bytes, &target);
  reset_every_shell_record();
  return 0;
}
