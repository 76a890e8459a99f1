// Fuzz target: the settings file, read into every settings record, written
// back at exit over the same bytes and read again (the profile reader, every
// value form, the file-name resolution and the profile writer).
#include "fuzz_support.h"

#include "app/profile_file.h"
#include "app/settings_file.h"
#include "app/settings_write_back.h"
#include "app/shell_records_reset.h"
#include "host/settings_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  begin_fuzz_input();
  reset_every_shell_record();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ProfileFile profile;
  if (parse_profile_text(&profile, bytes) == 1) read_settings_from_profile(profile);
  g_file_names.settings_path = write_fuzz_file("zelmor.ini", bytes);
  MainWindowPlacement placement;
  placement.right = 800;
  placement.bottom = 600;
  if (write_ini_settings_at_exit(&placement) == 1) {
    ProfileFile written;
    if (load_profile_file(&written, g_file_names.settings_path) == 1) read_settings_from_profile(written);
  }
  reset_every_shell_record();
  return 0;
}
