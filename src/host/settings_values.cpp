// The stored settings values with their defaults, the initial work box and the
// work presence flags. This file owns every global it defines; the defaults
// themselves are the member initialisers in the header.
#include "host/settings_values.h"

#include <new>

#include "host/check_modes.h"

FileNames g_file_names;
DefineSettings g_define_settings;
PitchSettingValues g_pitch_setting_values;
DifferenceSettings g_difference_settings;
DmeDataSettings g_dme_data_settings;
OutputFileSettings g_output_file_settings;
InitialWorkDefinition g_initial_work_definition;

std::atomic<int32_t> g_work_exists_flag{0};
std::atomic<int32_t> g_work_enable_state{kWorkEnabled};

int reset_settings_values_to_defaults() {
  g_define_settings = DefineSettings{};
  g_pitch_setting_values = PitchSettingValues{};
  g_difference_settings = DifferenceSettings{};
  g_dme_data_settings = DmeDataSettings{};
  g_initial_work_definition = InitialWorkDefinition{};
  reset_check_modes_to_defaults();
  try {
    g_file_names = FileNames{};
    g_output_file_settings = OutputFileSettings{};
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}
