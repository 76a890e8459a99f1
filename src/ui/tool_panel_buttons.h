// The buttons of the tool display panel without a toolkit: "Editor" opens
// the arbor file (when the tool table uses one) and the tool table in the
// tool table editor; "Change" reads another tool table. Both are refused
// while a plug-in temporary tool is shown, "Change" also during a run.
// Owns no state.
#pragma once

#include <string>

// Opens the files in "EXEC_TTL_EDITOR". Returns 1 when the editor was
// started for the tool table, 0 when refused, else what the start returned.
int tool_panel_editor_button();

// Reads the tool table `path` (chosen by the user; empty: cancelled):
// names it in the file names, reads it, refreshes the main window's title,
// plays "toolchg.wav" when "SOUND" is on. Returns 1 when read, 0 when
// refused or cancelled, else what the reader returned (the message of a
// failed read is the reader's).
int tool_panel_change_tool_table(const std::string& path);

// "Change": asks for a tool table (open kind 0, from the folder of the
// current one, `owner` the panel) and reads the one chosen as above.
// Returns what tool_panel_change_tool_table returned; 0 when refused or
// cancelled (no dialog is shown when refused).
int tool_panel_change_button(void* owner);
