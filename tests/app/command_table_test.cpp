// The command dispatcher: every id of the table reaches its handler or the
// "not there yet" report, every menu item has a command, ids outside the
// table get the default handling, and the few built handlers act.
#include <set>

#include "app/command_table.h"
#include "app/program_startup.h"
#include "app/cursors.h"
#include "host/model_operation_busy.h"
#include "shell_test_support.h"

namespace {

// Sends menu command ids through dispatch_command and checks the result code together with the
// global settings, menu check marks and window state that the handlers change. The first two tests
// sweep the whole command table and the whole menu tree, and the later ones follow single
// commands. The state is global, so a sweep must end any run it started before it sends the next
// id, and it must not send the exit command.
class CommandTableTest : public ShellLogicTest {};

// Walks the menu tree depth first: an entry of another kind adds no id of its own, but its
// children are still visited.
void collect_ids(const std::vector<MenuItem>& items, std::vector<int32_t>* ids) {
  for (const MenuItem& m : items) {
    if (m.kind == kMenuItem) ids->push_back(m.command_id);
    collect_ids(m.items, ids);
  }
}

TEST_F(CommandTableTest, EveryIdOfTheTableReachesItsHandlerOrTheReport) {
  int count = 0;
  const CommandEntry* table = command_table(&count);
  // Keeps the loop below from passing without checking anything if the table comes back empty or
  // cut short.
  ASSERT_GT(count, 50);
  for (int i = 0; i < count; ++i) {
    for (int32_t id = table[i].first_id; id <= table[i].last_id; ++id) {
      // Id 105 asks the main window to close, which would break the check after the loops that no
      // other command does so.
      if (id == 105) continue;  // below
      int result = dispatch_command(id, 0);
      end_run_before_exit();  // a cut command started a run
      if (table[i].handler == nullptr) {
        EXPECT_EQ(result, kCommandNotThereYet) << id;
        EXPECT_EQ(last_unavailable_command(), id);
      } else {
        EXPECT_TRUE(result == kCommandHandled || result == kCommandRefused) << id;
      }
    }
  }
  EXPECT_EQ(main_window_close_requested(), 0);
}

TEST_F(CommandTableTest, EveryMenuItemIsACommandAndUnknownIdsFallToTheDefault) {
  std::vector<int32_t> ids;
  collect_ids(g_main_menu.popups, &ids);
  ASSERT_GT(ids.size(), 55u);
  for (int32_t id : ids) {
    // Id 105 is swapped for the harmless sound switch 32794. Handled, refused and not there yet
    // all pass here; only the default result means that a menu item has no command.
    EXPECT_NE(dispatch_command(id == 105 ? 32794 : id, 0), kCommandDefault) << id;
    end_run_before_exit();  // a cut command started a run
  }
  // 257 and 261 are commands, so 258 to 260 and 262 probe the gaps right beside them; 0, -5 and
  // 65535 lie far from the menu's ids.
  for (int32_t id : {0, 1, 258, 259, 260, 262, 32770, 32954, 65535, -5})
    EXPECT_EQ(dispatch_command(id, 0), kCommandDefault) << id;
}

TEST_F(CommandTableTest, ExitAsksTheWindowToClose) {
  EXPECT_EQ(dispatch_command(105, 0), kCommandHandled);
  EXPECT_EQ(main_window_close_requested(), 1);
}

TEST_F(CommandTableTest, SwitchesFlipTheirSettingAndTheirCheckMark) {
  EXPECT_EQ(g_define_settings.real_rotation, 0);
  EXPECT_EQ(dispatch_command(32902, 0), kCommandHandled);
  EXPECT_EQ(g_define_settings.real_rotation, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32902)->checked, 1);
  dispatch_command(32902, 0);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32902)->checked, 0);
  dispatch_command(32856, 0);  // single block
  EXPECT_EQ(g_controller_settings.stop_mode, 3);
  // The stop modes form a group with one check mark: 32856 stands three places after 32853, which
  // fits stop mode 3, and the other four items must be unchecked.
  for (int32_t id = 32853; id <= 32857; ++id)
    EXPECT_EQ(find_menu_item(&g_main_menu, id)->checked, id == 32856 ? 1 : 0) << id;
  dispatch_command(32794, 0);
  EXPECT_EQ(g_define_settings.sound, 1);
  EXPECT_EQ(find_menu_item(&g_main_menu, 32794)->checked, 1);
}

TEST_F(CommandTableTest, ModelCommandsAreRefusedWhileAModelOperationRuns) {
  // The scope object marks the model as busy for as long as it lives, so it has to outlast the
  // dispatches below.
  ModelOperationScope busy;
  EXPECT_EQ(dispatch_command(32784, 0), kCommandRefused);
  EXPECT_EQ(dispatch_command(32905, 0), kCommandRefused);
  EXPECT_EQ(dispatch_command(32902, 0), kCommandHandled);
}

TEST_F(CommandTableTest, ConstructionPointsRefuseThemselvesDuringARun) {
  g_simulation_run_state.run_mode = kRunModeRealCut;
  EXPECT_EQ(dispatch_command(32800, 0), kCommandRefused);
  // The refusal has to come before the switch is flipped, so the setting still holds 0.
  EXPECT_EQ(g_display_switches.construction_points, 0);
}

TEST_F(CommandTableTest, MouseModesOfTheViewPopup) {
  // The modes do not follow from the ids by a fixed offset (249 gives 9, but 250 gives 1), so each
  // pair is written out.
  const std::pair<int32_t, int32_t> cases[] = {{248, 8}, {249, 9}, {250, 1}, {256, 7}, {257, 11}, {261, 14}};
  for (auto [id, mode] : cases) {
    EXPECT_EQ(dispatch_command(id, 0), kCommandHandled);
    EXPECT_EQ(g_cursor_state.mouse_mode, mode) << id;
  }
  g_cursor_state.mouse_mode = 11;
}

}  // namespace
