// The readers that the definition-file commands call, as a record that
// tests replace to see the order of the reads, and the reading steps that
// the commands and the definition-file watcher share. This file owns the
// installed record; by default the real readers run.
#pragma once

#include <cstdint>

struct DefinitionFileReaders {
  int (*read_tool_table)();
  int (*read_controller_definition)();
  int (*read_machine_definition)(int32_t reset_vices);
  int (*build_tool_solid_model)();
};

// Makes `readers` the readers of the definition-file commands; nullptr
// restores the real ones. Used in place, not copied.
void install_definition_file_readers(const DefinitionFileReaders* readers);

// The installed readers.
const DefinitionFileReaders& definition_file_readers();

// Reads what command `id` reads, in its order, through the installed
// readers: 32781 the tool table (then the machine position and the head and
// tool lists marked), 32782 the controller, the status bar, the machine
// definition without resetting the vices and the tool table, 32783 the
// controller, the machine definition with the vices reset, the tool solid
// and the tool table (the tool list marked). Reader failures are the
// readers' own messages.
void read_definition_files(int32_t id);

// Asks the tool display panel for a repaint when it is shown. Never fails.
void repaint_tool_panel();
