// Definition-file readers that only note their calls in `g_reads`: "T" the
// tool table, "C" the controller, "M1" or "M0" the machine definition with
// or without the vices reset, "S" the tool solid. For the tests of the
// reading orders.
#pragma once

#include <cstdint>
#include <string>

#include "app/definition_file_commands.h"

inline std::string g_reads;

inline const DefinitionFileReaders kRecordingReaders = {
    [] { return g_reads += "T", 1; },
    [] { return g_reads += "C", 1; },
    [](int32_t reset_vices) { return g_reads += reset_vices ? "M1" : "M0", 1; },
    [] { return g_reads += "S", 1; },
};
