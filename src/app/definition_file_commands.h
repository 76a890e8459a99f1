// The readers that the definition-file commands call, as a record that
// tests replace to see the order of the reads. This file owns the installed
// record; by default the real readers run.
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
