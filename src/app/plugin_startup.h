// The plug-ins' start-up and shutdown calls: INIT, KIND and MENUITEM with
// the menu items they add, and FREE at the end. Works on `g_plugin_tables`
// (owned by plugin_tables.cpp) and the menu model it is given.
#pragma once

#include <cstdint>

struct MenuModel;

// Command ids of the plug-in menu items.
inline constexpr int32_t kSimulationPluginFirstCommand = 32901;  // + slot, Machining menu
inline constexpr int32_t kModifierPluginFirstCommand = 32951;    // + slot, Work menu
inline constexpr int32_t kNcComPluginCommand = 32931;            // Settings files menu, top

// Calls INIT of every kept plug-in (a refusal unloads the library; its slot
// stays counted and later walks skip it), KIND or MENUITEM into the slots'
// names in `language` (a UiLanguage value), and inserts the simulation,
// work-modifier and NC-communication items into `menu`. The texts of the
// items are built outside the plug-ins' buffers. Returns the number of menu
// items inserted, or -1 when memory ran out (the items inserted so far
// stay).
int init_plugins_and_add_menu_items(MenuModel* menu, int32_t language);

// Calls FREE of every kept slot that still has a library: reader,
// simulation, loader, modifier and saver slots, then the NC-communication
// and sync plug-ins. Nothing is unloaded. Never fails.
void call_plugin_free_functions();
