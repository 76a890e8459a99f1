// Every settings record, the command-line request and the shell's own
// records back at their defaults: the reset of the shell tests and of the
// fuzz targets of the shell's readers (no test framework needed).
#pragma once

#include "app/app_settings.h"
#include "app/colour_values.h"
#include "app/external_editor.h"
#include "app/message_file.h"
#include "app/plugin_loader.h"
#include "host/check_modes.h"
#include "host/display_settings.h"
#include "host/editor_link.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/nc_records.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"

inline void reset_every_shell_record() {
  reset_settings_values_to_defaults();
  reset_display_settings_to_defaults();
  reset_app_settings_to_defaults();
  reset_editor_link_to_defaults();
  unload_plugins();
  reset_editor_link_state();
  install_editor_services(nullptr);
  reset_message_labels_to_defaults();
  g_startup_request = StartupRequest{};
  g_dialog_colour_set = DialogColourSet{};
  g_ui_language.store(kUiLanguageJapanese);
  g_work_file_settings = WorkFileSettings{};
  g_import_coordinate_override = ImportCoordinateOverride{};
  g_stl_import_transform = StlImportTransform{};
  g_scaling_mirror_state = ScalingMirrorState{};
  g_pitch_settings = PitchSettings{};
  for (auto& axis : g_program_position.axes) axis.store(0.0);
  free_tool_table();
}
