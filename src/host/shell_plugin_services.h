// The plug-in and editor calls of the shell's file and NC commands: the reader and
// work-loader choice by a file's extension, the NC-communication plug-in's
// per-file tool data, the saver plug-ins and which optional plug-ins are
// loaded. This file owns the installed service record; the plug-in manager
// installs its own when it loads plug-ins. Until then no plug-in is loaded:
// the built-in reading and loaders serve every file.
#pragma once

#include <cstdint>

// The two words a saver plug-in's parameter entry gets.
struct SaveParameterRecord {
  int32_t words[2] = {0, 0};  // 0: the plug-in's result word; 1: 1 while the interactive save runs
};

// The plug-in manager's side. Every member may be null: a null member
// behaves as the default of its function below.
struct ShellPluginServices {
  int32_t (*select_nc_reader_for_file)(const char* path);
  int32_t (*work_loader_for_file)(const char* path);
  int32_t (*nccom_plugin_loaded)();
  void (*apply_nccom_plugin_to_file)();
  int32_t (*call_saver_plugin)(int32_t slot, SaveParameterRecord* record);
  int32_t (*simulation_plugin_loaded)(int32_t slot);
  int32_t (*sync_plugin_loaded)();
  void (*open_nc_program_in_editor)();
};

// Makes `services` the shell's plug-in services; nullptr restores the
// defaults. Used in place, not copied.
void install_shell_plugin_services(const ShellPluginServices* services);

// Makes the first reader plug-in whose suffix list holds the extension of
// `path` the active reader and returns its slot (0 to 2), or makes the
// built-in reading active and returns -1. Default: the built-in reading, -1.
int32_t choose_nc_reader_for_file(const char* path);

// The slot (0 to 2) of the first work-loader plug-in whose suffix list holds
// the extension of `path`, or -1 (default).
int32_t work_loader_slot_for_file(const char* path);

// 1 when an NC-communication plug-in is loaded, else 0 (default).
int32_t nccom_plugin_is_loaded();

// Applies the NC-communication plug-in's per-file tool data to the NC
// program. Default: nothing. Never fails.
void apply_nccom_tool_data_to_file();

// Hands `record` to the saver plug-in of `slot` through its parameter entry.
// Returns 1 when the plug-in has that entry and was called, 0 otherwise
// (default; the caller then sets word 0 to 1).
int32_t hand_save_record_to_saver_plugin(int32_t slot, SaveParameterRecord* record);

// 1 when simulation plug-in `slot` (0 to 2) is loaded, else 0 (default).
int32_t simulation_plugin_is_loaded(int32_t slot);

// 1 when the sync plug-in is loaded, else 0 (default).
int32_t sync_plugin_is_loaded();

// Opens the selected NC program in the external editor (the editor link).
// Default: nothing. Never fails.
void open_nc_program_in_external_editor();
