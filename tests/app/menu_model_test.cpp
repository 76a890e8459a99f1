// The menu model: the seven popups and the positions the menu states
// address, the message file's texts in menu order, greying during a run and
// the check marks.
#include "app/menu_states.h"
#include "shell_test_support.h"

namespace {

class MenuModelTest : public ShellLogicTest {};

// Looks an item up by its place in the popup, where separators count as positions too. Neither
// index is checked, so the popup and the position must exist.
int32_t id_at(int popup, int position) { return g_main_menu.popups[popup].items[position].command_id; }

TEST_F(MenuModelTest, SevenPopupsWithThePositionsTheMenuStatesUse) {
  // Stops the test if a popup is missing, because the lookups that follow index the list directly.
  ASSERT_EQ(g_main_menu.popups.size(), 7u);
  EXPECT_EQ(id_at(kMenuNcData, 0), 32771);
  EXPECT_EQ(id_at(kMenuNcData, 2), 32773);
  EXPECT_EQ(g_main_menu.popups[kMenuWork].items[5].kind, kMenuSeparator);
  EXPECT_EQ(id_at(kMenuMachining, 0), 32774);
  EXPECT_EQ(id_at(kMenuMachining, 6), 32777);
  EXPECT_EQ(id_at(kMenuMachining, 7), 32778);
  EXPECT_EQ(id_at(kMenuDisplay, 5), 32779);
  ASSERT_NE(find_menu_item(&g_main_menu, 32794), nullptr);
  // These commands are greyed in the fresh menu, while 32771 can be used from the start. The
  // result of the lookup is used without a null check, so an id listed here must be in the menu.
  for (int32_t id : {32773, 32813, 32774, 32775, 32776, 32777, 32778, 32905, 32786, 32826, 32827, 32788, 32906,
                     32789, 32790, 32820, 32851, 32893})
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 1) << id;
  EXPECT_EQ(find_menu_item(&g_main_menu, 32771)->greyed, 0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32856)->text, "シングルブロック(&S)");
}

// Texts are matched by order and not by id: the slots are collected from the menu, filled from the
// message text and written back. The bracketed line goes to the first popup title, "Select" to
// 32771 and "Select with work" to the item after it.
TEST_F(MenuModelTest, TheMessageFileRenamesPopupsAndItemsInMenuOrder) {
  std::vector<MenuTextSlot> slots;
  ASSERT_EQ(collect_menu_text_slots(g_main_menu, &slots), 1);
  // Every popup title, nested titles and every item with an id, no separators.
  EXPECT_EQ(slots[0].text, "ＮＣデータ(&N)");
  EXPECT_EQ(slots[1].command_id, 32771);
  std::string text = "# English\n[NC Data]\n Select\n Select with work\n";
  ASSERT_EQ(apply_message_text(text, &slots), 1);
  apply_menu_text_slots(&g_main_menu, slots);
  EXPECT_EQ(g_main_menu.popups[0].text, "NC Data");
  EXPECT_EQ(find_menu_item(&g_main_menu, 32771)->text, "Select");
  // Items past the file's entries keep the last text read.
  EXPECT_EQ(find_menu_item(&g_main_menu, 104)->text, "Select with work");
  EXPECT_EQ(g_ui_language.load(), kUiLanguageEnglish);
}

TEST_F(MenuModelTest, GreyingDuringARunCoversTheSpecifiedItems) {
  // Several of the checked items start out greyed. They are enabled first, as is 32774 on the next
  // line, so that the greying found afterwards comes from disable_menus_during_run.
  enable_work_menu_items(0);
  set_menu_item_greyed(&g_main_menu, 32774, 0);
  disable_menus_during_run();
  for (int32_t id : {32771, 32772, 32773, 32784, 32787, 32911, 32896, 32905, 32786, 32904, 32893, 32774, 32775,
                     32776, 32777, 32778, 32781, 32782, 32783, 32779, 32907})
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 1) << id;
  // These items are left alone during a run and must stay usable.
  for (int32_t id : {105, 32902, 32908, 32852, 32854, 154, 213, 32901, 104})
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 0) << id;
  // Gives back the run, file and work items, including 32774 and 32786, which are greyed in a
  // fresh menu.
  enable_run_menus();
  for (int32_t id : {32771, 32784, 32786, 32774, 32781, 32779, 32907})
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->greyed, 0) << id;
}

TEST_F(MenuModelTest, DifferencePaintingIsEnabledOnlyWithABasicModel) {
  enable_work_menu_items(0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32905)->greyed, 0);
  g_file_names.basic_model = "ref.stl";
  // The basic model's name is looked at during the call, so setting it changes nothing until the
  // items are enabled again. Item 32905 needs no such model and was already free after the first
  // call.
  enable_work_menu_items(0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32893)->greyed, 0);
}

TEST_F(MenuModelTest, CheckMarksFollowTheSettings) {
  g_view_setting_values.perspective = 0;
  g_display_switches.basic_axis = 1;
  g_controller_settings.tool_centre_control = 2;
  g_window_startup_settings.tool_panel = 1;
  // The marks are brought in line with the settings by this call, so it has to follow the
  // assignments. With tool_centre_control at 2, item 32899 is checked and 32897 is not.
  refresh_menu_checks();
  EXPECT_EQ(find_menu_item(&g_main_menu, 32901)->checked, 0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32828)->checked, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32897)->checked, 0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32899)->checked, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32816)->checked, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32853)->checked, 1);  // stop mode 0
  EXPECT_EQ(find_menu_item(&g_main_menu, 213)->checked, 0);
}

TEST_F(MenuModelTest, PluginItemsAreInsertedByPosition) {
  // Inserting at position 6 pushes the old item 32777 down to 7, so fixed positions behind the new
  // item no longer hold afterwards.
  ASSERT_EQ(insert_menu_item(&g_main_menu, kMenuMachining, 6, 32901 + 2, "Sim or F8", 1), 1);
  EXPECT_EQ(id_at(kMenuMachining, 6), 32903);
  EXPECT_EQ(id_at(kMenuMachining, 7), 32777);
  // Popup 9 lies beyond the seven popups, 0 to 6, and the insertion is refused with 0.
  EXPECT_EQ(insert_menu_item(&g_main_menu, 9, 0, 1, "x", 0), 0);
}

}  // namespace
