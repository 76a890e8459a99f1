// Loading, the keep rules and unloading of the plug-in libraries (see
// plugin_loader.h). Works on `g_plugin_tables`; holds no state of its own.
#include "app/plugin_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "app/nccom_plugin_link.h"
#include "app/plugin_tables.h"
#include "app/sync_plugin_link.h"
#include "host/machine_reader_services.h"
#include "host/nccom_plugin.h"
#include "host/reader_plugin.h"
#include "host/run_log.h"
#include "host/settings_reader_services.h"

namespace {

struct FamilyRule {
  const char* base_names[4];
  int candidate_count;
  int max_kept;
  int marker_count;  // the first entries that each decide the name form
  bool (*keep)(const PluginSlot& slot);
};

bool has(const PluginSlot& slot, int entry) { return slot.entries[entry] != nullptr; }

bool keep_reader(const PluginSlot& s) { return has(s, kReadKind) && (has(s, kReadPath) || has(s, kReadPathIjk)); }
bool keep_simulation(const PluginSlot& s) { return has(s, kSimGetWork) && has(s, kSimCutWork); }
bool keep_loader(const PluginSlot& s) {
  return has(s, kLoadKind) && has(s, kLoadGetWorkSize) && has(s, kLoadLoadWork);
}
bool keep_modifier(const PluginSlot& s) { return has(s, kModModWork); }
bool keep_saver(const PluginSlot& s) { return has(s, kSaveKind) && has(s, kSaveSaveWork); }
// The single-library families are kept whenever a marker matched.
bool keep_marked(const PluginSlot&) { return true; }

const FamilyRule kRules[kPluginFamilyCount] = {
    {{"zmread", "zmread1", "zmread2", "zmread3"}, 4, kMaxPluginSlots, 1, keep_reader},
    {{"zmsim", "zmsim1", "zmsim2", "zmsim3"}, 4, kMaxPluginSlots, 1, keep_simulation},
    {{"zmload", "zmload1", "zmload2", "zmload3"}, 4, kMaxPluginSlots, 1, keep_loader},
    {{"zmmod", "zmmod1", "zmmod2", "zmmod3"}, 4, kMaxPluginSlots, 1, keep_modifier},
    {{"zmsave", "zmsave1", "zmsave2", "zmsave3"}, 4, kMaxPluginSlots, 1, keep_saver},
    {{"zmnccom"}, 1, 1, 2, keep_marked},
    {{"zmeditor"}, 1, 1, 1, keep_marked},
    {{"zmsync"}, 1, 1, 2, keep_marked},
};

PluginEntry look_up(void* library, const char* prefix, const char* name) {
  std::string symbol = std::string(prefix) + name;
  return reinterpret_cast<PluginEntry>(dlsym(library, symbol.c_str()));
}

// Resolves every entry of `family` in the name form whose marker the
// library exports. Returns false when neither form has a marker.
bool resolve_entries(int family, int marker_count, void* library, PluginSlot* slot) {
  for (const char* prefix : {"", "_"}) {
    bool marked = false;
    for (int m = 0; m < marker_count && !marked; m++)
      marked = look_up(library, prefix, plugin_export_name(family, m)) != nullptr;
    if (!marked) continue;
    for (int e = 0; e < plugin_entry_count(family); e++)
      slot->entries[e] = look_up(library, prefix, plugin_export_name(family, e));
    return true;
  }
  return false;
}

// Opens `path`: null when it does not exist (silently) or does not load
// (reported with the loader's message).
void* open_library(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return nullptr;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library) return library;
  const char* reason = dlerror();
  std::string text = "Cannot load the plug-in " + path + ": " + (reason ? reason : "unknown error") + "\n";
  write_run_log(text.c_str());
  return nullptr;
}

int load_family(int family, const std::string& folder) {
  const FamilyRule& rule = kRules[family];
  PluginFamily& f = plugin_family(family);
  for (int c = 0; c < rule.candidate_count && f.count < rule.max_kept; c++) {
    void* library = open_library(folder + "/" + rule.base_names[c] + ".so");
    if (!library) continue;
    PluginSlot& slot = f.slots[f.count];
    slot = PluginSlot{};
    if (resolve_entries(family, rule.marker_count, library, &slot) && rule.keep(slot)) {
      slot.library = library;
      f.count++;
      continue;
    }
    slot = PluginSlot{};
    dlclose(library);
  }
  return f.count;
}

// Asks a kept slot for its suffix list and, for a reader, its path colours.
void ask_suffix_and_colours(int family, PluginSlot* slot) {
  // SUFFIX is the marker, entry 0, of all three families.
  static_assert(kReadSuffix == 0 && kLoadSuffix == 0 && kSaveSuffix == 0);
  if (ZmSuffixEntry* suffix = plugin_entry<ZmSuffixEntry>(*slot, 0)) {
    suffix(slot->suffix);
    slot->suffix[ZM_SUFFIX_SIZE - 1] = '\0';
  }
  if (family != kPluginReader) return;
  if (ZmReadPathColourEntry* colours = plugin_entry<ZmReadPathColourEntry>(*slot, kReadPathColour)) {
    int count = 0;
    int values[ZM_PATH_COLOUR_COUNT] = {};
    colours(&count, values);
    slot->colour_count = count < 0 ? 0 : count > ZM_PATH_COLOUR_COUNT ? ZM_PATH_COLOUR_COUNT : count;
    for (int i = 0; i < ZM_PATH_COLOUR_COUNT; i++) slot->colours[i] = i < slot->colour_count ? values[i] : 0;
  }
}

// The editor plug-in's EXECPROGRAM and EXECOPTION, handed to the settings
// reader while the plug-in is loaded.
EditorPluginSettingEntries g_editor_setting_entries;

void install_editor_setting_entries() {
  const PluginSlot& editor = plugin_slot(kPluginEditor);
  if (!editor.library) {
    install_editor_plugin_setting_entries(nullptr);
    return;
  }
  g_editor_setting_entries.exec_program = plugin_entry<ZmEditorTextEntry>(editor, kEditorExecProgram);
  g_editor_setting_entries.exec_option = plugin_entry<ZmEditorTextEntry>(editor, kEditorExecOption);
  install_editor_plugin_setting_entries(&g_editor_setting_entries);
}

}  // namespace

int load_plugins(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return -1;
  int kept = 0;
  for (int family = 0; family < kPluginFamilyCount; family++) kept += load_family(family, folder);
  for (int family : {kPluginReader, kPluginLoader, kPluginSaver}) {
    PluginFamily& f = plugin_family(family);
    for (int s = 0; s < f.count; s++) ask_suffix_and_colours(family, &f.slots[s]);
  }
  install_editor_setting_entries();
  install_nccom_plugin_link();
  install_sync_plugin_link();
  return kept;
}

void unload_plugin_slot(PluginSlot* slot) {
  if (!slot) return;
  if (slot->library) dlclose(slot->library);
  slot->library = nullptr;
  for (PluginEntry& entry : slot->entries) entry = nullptr;
}

void unload_plugins() {
  install_reader_plugin(kBuiltInNcReading, nullptr);
  install_editor_plugin_setting_entries(nullptr);
  install_nccom_plugin_services(nullptr);
  install_sync_machine_name_receiver(nullptr);
  reset_sync_plugin_link();
  for (int family = 0; family < kPluginFamilyCount; family++) {
    for (PluginSlot& slot : plugin_family(family).slots) unload_plugin_slot(&slot);
  }
  clear_plugin_tables();
}
