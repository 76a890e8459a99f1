// The main menu's layout and the edits of the menu model (see menu_model.h).
#include "app/menu_model.h"

#include <new>

// Keeps the main menu as a tree of plain records that can be edited without a toolkit.
// build_main_menu fills the tree from a fixed layout, and until then lookups find nothing. The
// setters reach an entry by command id or by position and raise the revision counter so that a
// view can notice. Translation flattens the texts into a list, lets the message loader work on it,
// and writes the result back in the same order.
MenuModel g_main_menu;

namespace {

MenuItem item(int32_t id, const char* text, int32_t greyed = 0) {
  MenuItem m;
  m.kind = kMenuItem;
  m.command_id = id;
  m.text = text;
  m.greyed = greyed;
  return m;
}

MenuItem separator() {
  MenuItem m;
  m.kind = kMenuSeparator;
  return m;
}

MenuItem popup(const char* text, std::vector<MenuItem> items) {
  MenuItem m;
  m.kind = kMenuPopup;
  m.text = text;
  m.items = std::move(items);
  return m;
}

// The order of entries matters beyond looks. The popups must follow the kMenu... position
// constants, menu_states.cpp greys several entries by position, and the message texts are matched
// by order. Moving an entry therefore means checking all three. A last argument of 1 makes an item
// start greyed.
std::vector<MenuItem> layout() {
  return {
      popup("ＮＣデータ(&N)",
            {item(32771, "選択（&S）"), item(32772, "選択して最適被切削材定義(&W)"),
             item(32773, "帳票出力（&V）", 1), item(32813, "エディター編集(&E)", 1), separator(),
             item(105, "終了（&X）")}),
      popup("ワーク(&W)",
            {item(32784, "DME,DMF,STL,,,読み込み(&L)"), item(32787, "2点指示定義(&D)"),
             item(32911, "ワーク座標原点基準定義(&W)"), item(32896, "円柱定義(&U)"),
             item(32905, "削除/無効化/有効化(&N)", 1), separator(),
             item(32786, "DME,STL,,,保存(&S)", 1), item(32826, "回転(&R)", 1),
             item(32827, "移動(&M)", 1), item(32788, "オフセット(&O)", 1),
             item(32906, "XYZ値カット(&Z)", 1), item(32789, "ペンキの全面塗り(&A)", 1),
             item(32790, "ペンキをはがす(&C)", 1), item(32820, "ペンの色をはがす(&E)", 1),
             item(32851, "基準形状指定(&B)", 1), item(32893, "差分塗り(&F)", 1),
             item(32904, "バイス形状(STL)読み込み(&V)")}),
      popup("加工(&M)",
            {item(32774, "実加工(&R)", 1), item(32775, "スキップ加工(&S)", 1),
             item(32776, "加工して結果表示(&T or F5キー)", 1),
             item(32902, "回転動作実加工モード(&A)"), item(32908, "早送り部実加工モード(&0)"),
             separator(), item(32777, "パス表示(&P or F6キー)", 1),
             item(32778, "回転成分を補間しないパス表示(&D or F7)", 1), separator(),
             item(32852, "オプショナルブロックスキップ設定(&B)"),
             popup("停止モード(&T)",
                   {item(32854, "M00停止(&M)　通常モード"), item(32855, "M01も停止(&O) ｵﾌﾟｼｮﾅﾙｽﾄｯﾌﾟ"),
                    item(32856, "シングルブロック(&S)"),
                    item(32857, "指定位置で停止(&D) CTLファイルで定義"),
                    item(32853, "ノンストップ(&N)")}),
             separator(), item(32894, "切削干渉チェックの設定(&I)"),
             item(32912, "構造物干渉チェックの設定(&M)"),
             popup("先端点制御(&C)",
                   {item(32897, "通常(&N)"), item(32898, "強制指定-タイプ1(&1)"),
                    item(32899, "強制指定-タイプ2(&2)")}),
             separator(), item(154, "制御点座標値設定(&X)"), item(32841, "工具径補正値設定(&K)"),
             item(32842, "工具長補正値設定(&L)"), item(32884, "ワーク座標系設定(&W)"), separator(),
             item(32907, "動画保存設定(&V) - 暫定仕様")}),
      popup("設定ファイル(&F)",
            {item(32781, "工具設定ファイルの指定(&T) 編集:F2キー"),
             item(32782, "コントローラー定義ファイルの指定(&C) 編集:F3キー"),
             item(32783, "機械定義ファイルの指定(&M) 編集:F4キー")}),
      popup("表示(&D)",
            {item(213, "コマンドメニュー表示(&M)"), item(32816, "工具表示ダイアログ表示(&T)"),
             item(32800, "パスの構成点表示(&C)"), item(32828, "座標軸表示(&O)"), separator(),
             item(32779, "色の設定(&W)"), item(32900, "表示ON/OFF/半透明制御(&P)"),
             item(32901, "遠近感(&@)")}),
      popup("オプション(&O)",
            {item(138, "ピッチ（精度）指定(&P)"), item(208, "起動時の状態設定(&I)"), separator(),
             item(32794, "効果音(&S)")}),
      popup("ヘルプ(&H)",
            {item(801, "ヘルプ(&H or F1キー)"), item(32821, "ホームページへ(&G)"), separator(),
             item(104, "バージョン/環境情報(&V)")}),
  };
}

// Searches depth first in menu order, so with duplicate ids the first one wins. Only plain items
// can match; a popup is searched but never returned. The pointer leads into the vectors, so
// inserting an entry or rebuilding the menu can make it invalid.
MenuItem* find_in(std::vector<MenuItem>& items, int32_t id) {
  for (MenuItem& m : items) {
    if (m.kind == kMenuItem && m.command_id == id) return &m;
    if (m.kind == kMenuPopup) {
      if (MenuItem* found = find_in(m.items, id)) return found;
    }
  }
  return nullptr;
}

// Recurses so that greying a popup reaches its items too. The items' earlier states are
// overwritten, not remembered: enabling the popup later enables all of them.
void grey_all(MenuItem* m, int32_t greyed) {
  m->greyed = greyed;
  for (MenuItem& child : m->items) grey_all(&child, greyed);
}

}  // namespace

int build_main_menu(MenuModel* menu) {
  try {
    menu->popups = layout();
  } catch (const std::bad_alloc&) {
    // Leaves an empty menu rather than the previous one, so a caller that gets -1 finds no entries
    // to edit.
    menu->popups.clear();
    return -1;
  }
  ++menu->revision;
  return 1;
}

MenuItem* find_menu_item(MenuModel* menu, int32_t command_id) {
  // Separators and popups carry id 0, so 0 names no command and is refused before the search.
  if (command_id == 0) return nullptr;
  return find_in(menu->popups, command_id);
}

int set_menu_item_greyed(MenuModel* menu, int32_t command_id, int32_t greyed) {
  MenuItem* m = find_menu_item(menu, command_id);
  if (m == nullptr) return 0;
  // Compared before the assignment, so setting the same state again does not raise the revision
  // and cause a needless refresh.
  if (m->greyed != greyed) ++menu->revision;
  m->greyed = greyed;
  return 1;
}

int set_menu_item_checked(MenuModel* menu, int32_t command_id, int32_t checked) {
  MenuItem* m = find_menu_item(menu, command_id);
  if (m == nullptr) return 0;
  if (m->checked != checked) ++menu->revision;
  m->checked = checked;
  return 1;
}

int set_menu_position_greyed(MenuModel* menu, int popup_index, int position, int32_t greyed) {
  if (popup_index < 0 || popup_index >= static_cast<int>(menu->popups.size())) return 0;
  std::vector<MenuItem>& items = menu->popups[popup_index].items;
  if (position < 0 || position >= static_cast<int>(items.size())) return 0;
  // The position counts separators as well: in the first popup, entry 4 is the separator and entry
  // 5 is the exit item.
  grey_all(&items[position], greyed);
  ++menu->revision;
  return 1;
}

int insert_menu_item(MenuModel* menu, int popup_index, int position, int32_t command_id,
                     const std::string& text, int32_t greyed) {
  if (popup_index < 0 || popup_index >= static_cast<int>(menu->popups.size())) return 0;
  std::vector<MenuItem>& items = menu->popups[popup_index].items;
  // Out-of-range positions are clamped, not refused: -1 inserts at the front, and 9 in a popup of
  // 4 entries appends at index 4. An invalid popup index, by contrast, returns 0.
  size_t at = position < 0 ? 0 : static_cast<size_t>(position);
  if (at > items.size()) at = items.size();
  try {
    // The new item is complete before the vector is touched, so running out of memory while
    // copying the text leaves the popup as it was.
    MenuItem m = item(command_id, "", greyed);
    m.text = text;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(m));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  ++menu->revision;
  return 1;
}

// Must walk the menu exactly as apply_menu_text_slots does, since slots are paired by order alone.
// The first popup gives six slots: its title, then 32771, 32772, 32773, 32813 and 105, with
// nothing for the separator. Slot 6, counted from 0, is then the title of the second popup.
int collect_menu_text_slots(const MenuModel& menu, std::vector<MenuTextSlot>* slots) {
  try {
    slots->clear();
    for (const MenuItem& p : menu.popups) {
      slots->push_back({0, 1, p.text});
      for (const MenuItem& m : p.items) {
        if (m.kind == kMenuPopup) {
          slots->push_back({0, 1, m.text});
          // Only one nested level is walked; a popup inside a nested popup would get no slot.
          for (const MenuItem& n : m.items) {
            if (n.kind == kMenuItem && n.command_id != 0) slots->push_back({n.command_id, 0, n.text});
          }
        } else if (m.kind == kMenuItem && m.command_id != 0) {
          slots->push_back({m.command_id, 0, m.text});
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

int apply_menu_text_slots(MenuModel* menu, const std::vector<MenuTextSlot>& slots) {
  size_t next = 0;
  auto take = [&](MenuItem* m) {
    // Takes the next slot without comparing its command id, so the list must come from a menu of
    // the same shape. Once the slots run out, the remaining entries keep their texts.
    if (next < slots.size()) m->text = slots[next++].text;
  };
  for (MenuItem& p : menu->popups) {
    take(&p);
    for (MenuItem& m : p.items) {
      if (m.kind == kMenuPopup) {
        take(&m);
        for (MenuItem& n : m.items) {
          if (n.kind == kMenuItem && n.command_id != 0) take(&n);
        }
      } else if (m.kind == kMenuItem && m.command_id != 0) {
        take(&m);
      }
    }
  }
  ++menu->revision;
  return 1;
}

int load_english_menu(MenuModel* menu) {
  std::vector<MenuTextSlot> slots;
  // The current texts are collected first to give the loader a list with the right ids and order.
  if (collect_menu_text_slots(*menu, &slots) < 0) return -1;
  int result = load_english_messages(&slots);
  // Any result other than 1 leaves the menu texts untouched, as the loader worked only on the
  // local list.
  if (result == 1) apply_menu_text_slots(menu, slots);
  return result;
}
