// The main menu as data: seven popups of items, separators and nested
// popups, each item with its command id, text, greyed state and check mark.
// This file owns `g_main_menu`; the main window builds its menu bar from it,
// the message file and the plug-ins edit its texts and items, the menu-state
// functions grey and check its items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/message_file.h"

inline constexpr int32_t kMenuItem = 0;
inline constexpr int32_t kMenuSeparator = 1;
inline constexpr int32_t kMenuPopup = 2;

// The top-level popups, by position.
inline constexpr int kMenuNcData = 0;
inline constexpr int kMenuWork = 1;
inline constexpr int kMenuMachining = 2;
inline constexpr int kMenuSettingsFiles = 3;
inline constexpr int kMenuDisplay = 4;
inline constexpr int kMenuOptions = 5;
inline constexpr int kMenuHelp = 6;
inline constexpr int kMenuPopupCount = 7;

struct MenuItem {
  int32_t kind = kMenuItem;
  int32_t command_id = 0;  // 0 for separators and popups
  std::string text;        // UTF-8, "&" marks the accelerator letter
  int32_t greyed = 0;
  int32_t checked = 0;
  std::vector<MenuItem> items;  // a popup's entries
};

struct MenuModel {
  std::vector<MenuItem> popups;  // the menu bar, all of kind kMenuPopup
  uint32_t revision = 0;         // grows with every change, so a view can refresh
};

extern MenuModel g_main_menu;

// Makes `menu` the built-in Japanese menu with its initial greyed items.
// Returns 1, or -1 when memory runs out (the menu is then empty).
int build_main_menu(MenuModel* menu);

// The item with `command_id` anywhere in `menu` (nested popups included), or
// nullptr.
MenuItem* find_menu_item(MenuModel* menu, int32_t command_id);

// Greys (1) or enables (0) the item with `command_id`. Returns 1, or 0 when
// no item has that id.
int set_menu_item_greyed(MenuModel* menu, int32_t command_id, int32_t greyed);

// Checks (1) or unchecks (0) the item with `command_id`. Returns 1, or 0 when
// no item has that id.
int set_menu_item_checked(MenuModel* menu, int32_t command_id, int32_t checked);

// Greys or enables the entry at `position` of top-level popup `popup` (a
// nested popup with all its items). Returns 1, or 0 when there is no such
// entry.
int set_menu_position_greyed(MenuModel* menu, int popup, int position, int32_t greyed);

// Inserts an item before `position` of top-level popup `popup` (at the end
// when `position` is past it). Returns 1, 0 for a popup that does not exist,
// or -1 when memory runs out (nothing inserted).
int insert_menu_item(MenuModel* menu, int popup, int position, int32_t command_id,
                     const std::string& text, int32_t greyed);

// The texts of `menu` in the order the message file gives them: each
// top-level popup, then its entries; a nested popup's title, then its items
// with a command id; separators have no slot. Returns 1, or -1 when memory
// runs out.
int collect_menu_text_slots(const MenuModel& menu, std::vector<MenuTextSlot>* slots);

// Gives the entries of `menu` the texts of `slots` in the order of
// collect_menu_text_slots; extra slots are ignored, missing ones leave their
// texts. Returns 1.
int apply_menu_text_slots(MenuModel* menu, const std::vector<MenuTextSlot>& slots);

// Looks for the message file and applies it to `menu` and the command bar
// labels (see load_english_messages). Returns what load_english_messages
// returns.
int load_english_menu(MenuModel* menu);
