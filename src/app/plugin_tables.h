// The plug-in tables: every loaded plug-in library of the eight families,
// its resolved entries and the texts it gave (display names, suffix lists,
// path colours), the NC-communication enable flag and the active reader.
// This file owns `g_plugin_tables`; the plug-in loader fills and empties it,
// the other parts of the shell read it and call the entries through it.
#pragma once

#include <cstdint>

#include "zelmor_plugin.h"

// The families, in their loading order.
enum PluginFamilyIndex {
  kPluginReader,
  kPluginSimulation,
  kPluginLoader,
  kPluginModifier,
  kPluginSaver,
  kPluginNcCom,
  kPluginEditor,
  kPluginSync,
  kPluginFamilyCount,
};

inline constexpr int kMaxPluginSlots = 3;      // kept slots of the first five families
inline constexpr int kMaxPluginEntries = 14;   // the reader family has the most entries
inline constexpr int32_t kNoActiveReader = -1;

// Entries of each family, in the order of their export names
// (plugin_export_name). The first one or two of a family are its markers.
enum ReaderEntry {
  kReadSuffix, kReadInit, kReadKind, kReadPathColour, kReadTotalBlock, kReadOpen, kReadTool, kReadToolLength,
  kReadArbor, kReadStartPoint, kReadPath, kReadPathIjk, kReadClose, kReadFree,
};
enum SimulationEntry {
  kSimMenuItem, kSimGetWork, kSimCutWork, kSimInit, kSimParameter, kSimPathType, kSimStart, kSimGetTool,
  kSimGetToolLength, kSimGetArbor, kSimEnd, kSimFree,
};
enum LoaderEntry {
  kLoadSuffix, kLoadKind, kLoadGetWorkSize, kLoadLoadWork, kLoadInit, kLoadParameter, kLoadStartPoint, kLoadFree,
};
enum ModifierEntry { kModMenuItem, kModModWork, kModInit, kModParameter, kModGetBasicModel, kModFree };
enum SaverEntry {
  kSaveSuffix, kSaveKind, kSaveSaveWork, kSaveInit, kSaveParameter, kSaveGetBasicModel, kSaveGetSaveLevel,
  kSaveFree,
};
enum NcComEntry {
  kNcComTool, kNcComToolFile, kNcComInit, kNcComToolLength, kNcComToolLengthFile, kNcComArbor, kNcComArborFile,
  kNcComFree,
};
enum EditorEntry {
  kEditorFindWindow, kEditorExecProgram, kEditorExecOption, kEditorTop, kEditorDown, kEditorDown2, kEditorJump,
  kEditorJump2, kEditorExit,
};
enum SyncEntry { kSyncGet, kSyncPut, kSyncInit, kSyncGetName, kSyncFree };

// A resolved entry; null when the library does not export it.
using PluginEntry = void (*)();

// One kept library. The texts are NUL-terminated at their last byte.
struct PluginSlot {
  void* library = nullptr;  // dlopen handle; null: empty, or unloaded after a refused INIT
  PluginEntry entries[kMaxPluginEntries] = {};
  char name[ZM_NAME_SIZE] = {};        // KIND or MENUITEM text
  char suffix[ZM_SUFFIX_SIZE] = {};    // reader, loader, saver
  int32_t colour_count = 0;            // reader: 0 to 10
  int32_t colours[ZM_PATH_COLOUR_COUNT] = {};  // reader: 0x00BBGGRR
  int32_t menu_command_id = 0;         // simulation, modifier: the inserted item's id, 0 none
};

struct PluginFamily {
  PluginSlot slots[kMaxPluginSlots];
  int32_t count = 0;  // slots 0 to count-1 were kept (one at most for the last three families)
};

struct PluginTables {
  PluginFamily families[kPluginFamilyCount];
  int32_t nccom_enabled = 1;               // NC-communication enable flag, toggled by command 32931
  int32_t active_reader = kNoActiveReader; // -1: the built-in interpreter reads the NC program
};

extern PluginTables g_plugin_tables;

// The family record of `family` (a PluginFamilyIndex). Never null.
PluginFamily& plugin_family(int family);

// The one slot of a single-library family (NC-communication, editor, sync),
// or slot `slot` of the others. Never null; the slot may be empty.
PluginSlot& plugin_slot(int family, int slot = 0);

// The export name of entry `entry` of `family` in its plain form (for
// example "ZMREADSUFFIX"), or null when there is no such entry.
const char* plugin_export_name(int family, int entry);

// The number of entries of `family`.
int plugin_entry_count(int family);

// Entry `entry` of `slot` as its function type, or null when absent or the
// slot is empty.
template <typename Entry>
Entry* plugin_entry(const PluginSlot& slot, int entry) {
  if (!slot.library || entry < 0 || entry >= kMaxPluginEntries) return nullptr;
  return reinterpret_cast<Entry*>(slot.entries[entry]);
}

// 1 when `library` is not null and `name` ends, ignoring case, with one of
// the endings of `suffix_list` (separated by ';'; an empty ending never
// matches), else 0.
int file_name_has_extension(const void* library, const char* name, const char* suffix_list);

// The reader slot (0 to 2) whose suffix list matches `name` first, in slot
// order, or -1 when none does (no reader, or none matches).
int32_t choose_reader_for_file(const char* name);

// The loader slot (0 to 2) whose suffix list matches `name` first, or -1.
int32_t choose_loader_for_file(const char* name);

// Empties the tables without unloading anything (the caller has unloaded or
// never loaded): no libraries, counts 0, enable flag 1, no active reader.
void clear_plugin_tables();
