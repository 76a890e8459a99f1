// What the file and NC commands ask of the loaded plug-ins, in the form the
// commands use: the reader and work-loader choice by a file's extension,
// which optional plug-ins are loaded, the saver plug-ins' parameter entry,
// the NC-communication plug-in's per-file tool data and opening the NC
// program in the external editor. Stateless; forwards to the plug-in links.
#pragma once

#include <cstdint>

// The two words a saver plug-in's parameter entry gets.
struct SaveParameterRecord {
  int32_t words[2] = {0, 0};  // 0: the plug-in's result word; 1: 1 while the interactive save runs
};

// Makes the first reader plug-in whose suffix list holds the extension of
// `path` the active reader and returns its slot (0 to 2); with none, the
// built-in reading becomes active and -1 is returned (also when refused
// during a run).
int32_t choose_nc_reader_for_file(const char* path);

// The slot (0 to 2) of the first work-loader plug-in whose suffix list holds
// the extension of `path`, or -1.
int32_t work_loader_slot_for_file(const char* path);

// 1 when the NC-communication, the sync or simulation plug-in `slot` (0 to
// 2) is loaded, else 0.
int32_t nccom_plugin_is_loaded();
int32_t sync_plugin_is_loaded();
int32_t simulation_plugin_is_loaded(int32_t slot);

// Hands `record` to the parameter entry of saver plug-in `slot`. Returns 1
// when the plug-in has that entry and was called, 0 otherwise (the caller
// then sets word 0 to 1).
int32_t hand_save_record_to_saver_plugin(int32_t slot, SaveParameterRecord* record);

// The NC-communication plug-in's per-file tool data for the selected
// program (nothing while it is not loaded or not enabled). Never fails.
void apply_nccom_tool_data_to_file();

// Opens the selected NC program in the external editor. Never fails.
void open_nc_program_in_external_editor();
