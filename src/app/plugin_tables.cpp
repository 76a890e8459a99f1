// The plug-in tables, the export names of every family and the suffix test
// (see plugin_tables.h). This file owns `g_plugin_tables`.
#include "app/plugin_tables.h"

#include <cctype>
#include <cstring>

// Holds the plug-in tables and the code that reaches them by number or picks a plug-in by file
// name. Each family's export names stand in the order of its entry enum, so one entry number
// selects both a name here and a function in a slot. The choosers walk a family's slots in order
// and hand each suffix list to the suffix test, where the first match wins.
PluginTables g_plugin_tables;

namespace {

// The order must follow ReaderEntry: kReadOpen is 5, and index 5 here is ZMREADOPEN. A name moved
// in one place only would pair an entry with another function's type.
const char* const kReaderNames[] = {
    "ZMREADSUFFIX", "ZMREADINIT",   "ZMREADKIND",    "ZMREADPATHCOLOR", "ZMREADTOTALBLOCK",
    "ZMREADOPEN",   "ZMREADTOOL",   "ZMREADTOOLLEN", "ZMREADARBOR",     "ZMREADSTARTPOINT",
    "ZMREADPATH",   "ZMREADPATHIJK", "ZMREADCLOSE",  "ZMREADFREE",
};
const char* const kSimulationNames[] = {
    "ZMSIMMENUITEM", "ZMSIMGETWORK", "ZMSIMCUTWORK",    "ZMSIMINIT",      "ZMSIMPARAMETER", "ZMSIMPATHTYPE",
    "ZMSIMSTART",    "ZMSIMGETTOOL", "ZMSIMGETTOOLLEN", "ZMSIMGETARBOR", "ZMSIMEND",       "ZMSIMFREE",
};
const char* const kLoaderNames[] = {
    "ZMLOADSUFFIX", "ZMLOADKIND",      "ZMLOADGETWORKSIZE", "ZMLOADLOADWORK",
    "ZMLOADINIT",   "ZMLOADPARAMETER", "ZMLOADSTARTPOINT",  "ZMLOADFREE",
};
const char* const kModifierNames[] = {
    "ZMMODMENUITEM", "ZMMODMODWORK", "ZMMODINIT", "ZMMODPARAMETER", "ZMMODGETBASICMODEL", "ZMMODFREE",
};
const char* const kSaverNames[] = {
    "ZMSAVESUFFIX",    "ZMSAVEKIND",          "ZMSAVESAVEWORK",     "ZMSAVEINIT",
    "ZMSAVEPARAMETER", "ZMSAVEGETBASICMODEL", "ZMSAVEGETSAVELEVEL", "ZMSAVEFREE",
};
const char* const kNcComNames[] = {
    "ZMNCCOMTOOL", "ZMNCCOMTOOLF", "ZMNCCOMINIT", "ZMNCCOMTOOLLEN", "ZMNCCOMTOOLLENF",
    "ZMNCCOMARBOR", "ZMNCCOMARBORF", "ZMNCCOMFREE",
};
const char* const kEditorNames[] = {
    "ZMEDITORFINDWINDOW", "ZMEDITOREXECPROGRAM", "ZMEDITOREXECOPTION", "ZMEDITORTOP",   "ZMEDITORDOWN",
    "ZMEDITORDOWN2",      "ZMEDITORJUMP",        "ZMEDITORJUMP2",      "ZMEDITOREXIT",
};
const char* const kSyncNames[] = {"ZMSYNCGET", "ZMSYNCPUT", "ZMSYNCINIT", "ZMSYNCGETNAME", "ZMSYNCFREE"};

struct FamilyNames {
  const char* const* names;
  int count;
};

template <int N>
constexpr FamilyNames names_of(const char* const (&names)[N]) {
  // Stops the build when a family has more names than a slot has entries; the reader family fills
  // all 14.
  static_assert(N <= kMaxPluginEntries);
  return {names, N};
}

// Indexed by PluginFamilyIndex, so the rows must keep that order.
const FamilyNames kFamilyNames[kPluginFamilyCount] = {
    names_of(kReaderNames), names_of(kSimulationNames), names_of(kLoaderNames), names_of(kModifierNames),
    names_of(kSaverNames),  names_of(kNcComNames),      names_of(kEditorNames), names_of(kSyncNames),
};

bool family_exists(int family) { return family >= 0 && family < kPluginFamilyCount; }

bool ending_matches(const char* name, size_t name_length, const char* ending, size_t ending_length) {
  // The length test keeps the tail from starting before the name, and without the empty test an
  // empty ending would match every file.
  if (ending_length == 0 || ending_length > name_length) return false;
  const char* tail = name + name_length - ending_length;
  for (size_t i = 0; i < ending_length; i++) {
    // The casts matter for non-ASCII file names, because tolower is undefined for negative char
    // values other than EOF.
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(ending[i])))
      return false;
  }
  return true;
}

int32_t choose_slot_for_file(int family, const char* name) {
  const PluginFamily& f = plugin_family(family);
  for (int slot = 0; slot < f.count && slot < kMaxPluginSlots; slot++) {
    // A slot without a library fails this test whatever its suffix text says, so the walk goes on
    // to the next slot.
    if (file_name_has_extension(f.slots[slot].library, name, f.slots[slot].suffix)) return slot;
  }
  return -1;
}

}  // namespace

PluginFamily& plugin_family(int family) {
  // An unknown family number yields the reader family, so the reference is valid but may not be
  // what was asked for.
  return g_plugin_tables.families[family_exists(family) ? family : kPluginReader];
}

PluginSlot& plugin_slot(int family, int slot) {
  // Slot -1 or 3 yields slot 0; a caller that must tell a bad number apart has to check it first.
  return plugin_family(family).slots[slot >= 0 && slot < kMaxPluginSlots ? slot : 0];
}

const char* plugin_export_name(int family, int entry) {
  if (!family_exists(family) || entry < 0 || entry >= kFamilyNames[family].count) return nullptr;
  return kFamilyNames[family].names[entry];
}

int plugin_entry_count(int family) { return family_exists(family) ? kFamilyNames[family].count : 0; }

int file_name_has_extension(const void* library, const char* name, const char* suffix_list) {
  if (!library || !name || !suffix_list) return 0;
  const size_t name_length = std::strlen(name);
  const char* ending = suffix_list;
  for (;;) {
    const char* separator = std::strchr(ending, ';');
    // With "part.nc" and ".tap;.nc", the first ending has length 4 and is compared with "t.nc",
    // which fails; the second has length 3 and matches.
    const size_t length = separator ? static_cast<size_t>(separator - ending) : std::strlen(ending);
    if (ending_matches(name, name_length, ending, length)) return 1;
    // No separator means this was the last ending; after a trailing ';' that is an empty one,
    // which ends the loop without a match.
    if (!separator) return 0;
    ending = separator + 1;
  }
}

int32_t choose_reader_for_file(const char* name) { return choose_slot_for_file(kPluginReader, name); }

int32_t choose_loader_for_file(const char* name) { return choose_slot_for_file(kPluginLoader, name); }

// Assigning a fresh value applies the defaults written in the structs, so a new field with an
// initialiser is reset too.
void clear_plugin_tables() { g_plugin_tables = PluginTables{}; }
