// What the settings reader asks of the subsystems that come after it: the
// editor plug-in's EXECPROGRAM and EXECOPTION entries, the information
// panel's default cell layout and the view's angle sines. This file owns the
// three installed hooks; the plug-in manager, the information panel and the
// view install theirs at start-up. Until then each call does nothing.
#pragma once

#include <string>

// The editor plug-in's two settings entries: each may rewrite `text` (room
// for 256 bytes, NUL-terminated). Either may be null: that entry is absent.
struct EditorPluginSettingEntries {
  void (*exec_program)(char* text);
  void (*exec_option)(char* text);
};

// Makes `entries` the loaded editor plug-in's entries; nullptr means no
// editor plug-in is loaded. The record is used in place, not copied.
void install_editor_plugin_setting_entries(const EditorPluginSettingEntries* entries);

// When an editor plug-in with an EXECPROGRAM entry is loaded: passes
// `program` (cut to 255 bytes) to it and stores what it leaves; returns 1.
// Returns 0 when none is loaded (nothing changed). Never fails otherwise.
int call_editor_plugin_exec_program(std::string* program);

// As call_editor_plugin_exec_program for the EXECOPTION entry and the option
// template.
int call_editor_plugin_exec_option(std::string* option_template);

// Makes `layout` the information panel's layout of its default cell
// rectangles (which also clears the panel state); nullptr restores the
// default (nothing).
void install_panel_default_cells_layout(void (*layout)());

// Lays out the information panel's default cells. Default: nothing.
void lay_out_default_panel_cells();

// Makes `update` the view's update of its angle sines and cosines from the
// view angles of the settings; nullptr restores the default (nothing).
void install_view_angle_sines_update(void (*update)());

// Brings the view's sines and cosines up to date with the view angles.
// Default: nothing.
void update_view_angle_sines();
