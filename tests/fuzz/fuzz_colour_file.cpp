// Fuzz target: the .CTC colour file, read into the dialog's colour set and
// copied through the colour table into the float colours of the view.
#include "fuzz_support.h"

#include "app/colour_values.h"
#include "app/shell_records_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  reset_every_shell_record();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (read_color_text(bytes) == 1) {
    copy_colours_from_dialog_set();
    build_gl_colour_table();
    copy_colours_to_dialog_set();
  }
  reset_every_shell_record();
  return 0;
}
