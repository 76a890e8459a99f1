// The plug-ins' INIT, KIND, MENUITEM and FREE calls and their menu items
// (see plugin_startup.h). Works on `g_plugin_tables`; holds no state.
#include "app/plugin_startup.h"

#include <new>
#include <string>

#include "app/menu_model.h"
#include "app/plugin_loader.h"
#include "app/plugin_tables.h"
#include "host/ui_language.h"

namespace {

// Runs five families through one table that pairs each with its INIT, name and FREE entries, so
// start-up and shutdown walk the same list; the NC-communication and sync plug-ins follow
// separately. At start-up a slot goes through INIT, then its name, then its menu item, since the
// item's text is built from the name. The slots must be filled beforehand.
struct NamedFamily {
  int family;
  int init_entry;
  int name_entry;
  int free_entry;
};

const NamedFamily kNamedFamilies[] = {
    {kPluginReader, kReadInit, kReadKind, kReadFree},
    {kPluginSimulation, kSimInit, kSimMenuItem, kSimFree},
    {kPluginLoader, kLoadInit, kLoadKind, kLoadFree},
    {kPluginModifier, kModInit, kModMenuItem, kModFree},
    {kPluginSaver, kSaveInit, kSaveKind, kSaveFree},
};

// INIT of `slot`; a refusal unloads it. Returns true when it stays loaded.
bool initialise(PluginSlot* slot, int init_entry) {
  if (!slot->library) return false;
  // Starts as accepted, so a library that exports no INIT, or whose INIT leaves the value alone,
  // stays loaded.
  int ok = 1;
  if (ZmInitEntry* init = plugin_entry<ZmInitEntry>(*slot, init_entry)) init(&ok);
  if (ok != 0) return true;
  // This clears the entries as well, so the later FREE walk finds nothing to call in this slot.
  unload_plugin_slot(slot);
  return false;
}

void ask_name(PluginSlot* slot, int name_entry, int32_t language) {
  ZmNameEntry* name = plugin_entry<ZmNameEntry>(*slot, name_entry);
  if (!name) return;
  int english = language != kUiLanguageJapanese ? 1 : 0;
  name(&english, slot->name);
  // Ends the text inside the buffer even when the plug-in filled it to the last byte.
  slot->name[ZM_NAME_SIZE - 1] = '\0';
}

std::string simulation_item_text(const PluginSlot& slot, int index, int32_t language) {
  std::string text = slot.name;
  const bool japanese = language == kUiLanguageJapanese;
  // Slots 0 and 1 name a function key; slot 2 shows the plug-in's name alone.
  if (index == 0) text += japanese ? " or F8キー" : " or F8";
  if (index == 1) text += japanese ? " or F9キー" : " or F9";
  return text;
}

// Inserts the item of `slot` (index `index` of its family) when the family
// has one. Returns 1 inserted, 0 none, -1 out of memory.
int add_family_item(MenuModel* menu, int family, int index, PluginSlot* slot, int32_t language) {
  int popup = 0, position = 0;
  int32_t id = 0;
  std::string text;
  if (family == kPluginSimulation) {
    popup = kMenuMachining;
    position = 6 + index;
    // The slot number counts, not the items inserted so far: slot 1 gets id 32902 and position 7
    // even when slot 0 refused INIT.
    id = kSimulationPluginFirstCommand + index;
    text = simulation_item_text(*slot, index, language);
  } else if (family == kPluginModifier) {
    popup = kMenuWork;
    position = 12 + index;
    id = kModifierPluginFirstCommand + index;
    text = slot->name;
  } else {
    return 0;
  }
  const int inserted = insert_menu_item(menu, popup, position, id, text, 1);
  // Stored only after a successful insertion, so that 0 goes on meaning no item.
  if (inserted == 1) slot->menu_command_id = id;
  return inserted;
}

int add_nccom_item(MenuModel* menu, int32_t language) {
  const char* text = language == kUiLanguageJapanese ? "zmnccom.dllの無効化(&N)" : "Disable zmnccom.dll(&N)";
  const int inserted = insert_menu_item(menu, kMenuSettingsFiles, 0, kNcComPluginCommand, text, 0);
  // The item reads as disabling, so its check mark is the inverse of the enable flag: flag 1 shows
  // unchecked.
  if (inserted == 1) set_menu_item_checked(menu, kNcComPluginCommand, g_plugin_tables.nccom_enabled == 0 ? 1 : 0);
  return inserted;
}

}  // namespace

int init_plugins_and_add_menu_items(MenuModel* menu, int32_t language) {
  int items = 0;
  try {
    for (const NamedFamily& named : kNamedFamilies) {
      PluginFamily& f = plugin_family(named.family);
      for (int s = 0; s < f.count; s++) {
        PluginSlot& slot = f.slots[s];
        if (!initialise(&slot, named.init_entry)) continue;
        ask_name(&slot, named.name_entry, language);
        // Without a menu the plug-ins are still initialised and named, and the result is 0.
        const int inserted = menu ? add_family_item(menu, named.family, s, &slot, language) : 0;
        // Leaves at once, so the slots and families after this one get no INIT.
        if (inserted < 0) return -1;
        items += inserted;
      }
    }
    // INIT stands before the menu test so that it runs even when menu is null.
    if (initialise(&plugin_slot(kPluginNcCom), kNcComInit) && menu) {
      const int inserted = add_nccom_item(menu, language);
      if (inserted < 0) return -1;
      items += inserted;
    }
    initialise(&plugin_slot(kPluginSync), kSyncInit);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return items;
}

void call_plugin_free_functions() {
  for (const NamedFamily& named : kNamedFamilies) {
    PluginFamily& f = plugin_family(named.family);
    for (int s = 0; s < f.count; s++) {
      if (ZmFreeEntry* free_entry = plugin_entry<ZmFreeEntry>(f.slots[s], named.free_entry)) free_entry();
    }
  }
  if (ZmFreeEntry* free_entry = plugin_entry<ZmFreeEntry>(plugin_slot(kPluginNcCom), kNcComFree)) free_entry();
  if (ZmFreeEntry* free_entry = plugin_entry<ZmFreeEntry>(plugin_slot(kPluginSync), kSyncFree)) free_entry();
}
