// The plug-in manager with real test plug-ins in a temporary plug-in
// folder: the keep rules, the candidate order, INIT refusals, the suffix
// test, the menu items, FREE before unloading, and the exports of the test
// plug-ins as the system's nm sees them.
#include <stdio.h>

#include <algorithm>
#include <cstring>

#include "app/plugin_queries.h"
#include "app/plugin_startup.h"
#include "app/plugin_test_support.h"
#include "host/ui_language.h"

namespace {

// Installs test plug-ins under chosen file names, loads them and checks which ones get a slot,
// what initialisation does to slots and menu, and which slot a file name selects. The usual order
// is install, load, initialise, free, unload, and the tests stop at the step they are about. The
// plug-ins log their calls, and the two search helpers ask that log whether a call happened and in
// what order. The last test checks the exported names that the keep rules depend on.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives the index of the first equal line, or lines.size() when there is none. An absent line
// therefore ranks behind every present one, and comparing with lines.size() tells whether the line
// exists.
size_t position_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST_F(PluginTest, ReaderIsKeptOnlyWithKindAndAPathEntryInOneNameForm) {
  struct Case {
    const char* built;
    int kept;
  } cases[] = {
      {"tp_reader", 1},          // plain names, PATH
      {"tp_reader_ijk", 1},      // "_" names, PATHIJK only
      {"tp_reader_mixed", 0},    // ZMREADSUFFIX with _ZMREADKIND: no KIND in the plain form
      {"tp_reader_nokind", 0},   // no KIND
      {"tp_reader_nopath", 0},   // neither PATH nor PATHIJK
      {"tp_sim", 0},             // not a reader at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.built);
    // The cases share the file name zmread, so the previous library has to go before its file is
    // replaced and the family is counted afresh.
    unload_plugins();
    install(c.built, "zmread");
    // The return value is the number of plug-ins kept, over all families; with one file installed
    // it equals the reader count.
    EXPECT_EQ(load(), c.kept);
    EXPECT_EQ(plugin_family(kPluginReader).count, c.kept);
    EXPECT_EQ(plugin_slot(kPluginReader).library != nullptr, c.kept == 1);
  }
}

// The mixed plug-in comes first in the order but is not kept and uses up no slot, so zmread1 to
// zmread3 fill slots 0 to 2. Once zmread is valid too, it takes slot 0 and zmread3 is left out.
TEST_F(PluginTest, AtMostThreeReadersAreKeptInTheOrderFound) {
  install("tp_reader_mixed", "zmread");
  for (const char* name : {"zmread1", "zmread2", "zmread3"}) install("tp_reader", name);
  EXPECT_EQ(load(), 3);
  EXPECT_TRUE(slot_holds(plugin_slot(kPluginReader, 0), "zmread1"));
  EXPECT_TRUE(slot_holds(plugin_slot(kPluginReader, 1), "zmread2"));
  EXPECT_TRUE(slot_holds(plugin_slot(kPluginReader, 2), "zmread3"));

  unload_plugins();
  // Drops the lines of the first load, in which zmread3 was still kept, so that the absence check
  // below speaks of the second load only.
  clear_calls();
  install("tp_reader", "zmread");
  EXPECT_EQ(load(), 3);  // four valid candidates: the fourth is never tried
  const auto lines = calls();
  EXPECT_TRUE(contains(lines, "zmread2.so SUFFIX"));
  EXPECT_FALSE(contains(lines, "zmread3.so SUFFIX"));
  EXPECT_STREQ(plugin_slot(kPluginReader, 0).suffix, ".nc;.TAP");
  EXPECT_EQ(plugin_slot(kPluginReader, 0).colour_count, 2);
  EXPECT_EQ(plugin_slot(kPluginReader, 0).colours[1], 0x100);
}

// A refused INIT empties the slot but neither lowers the count nor moves later slots up. Code that
// walks a family must therefore test the library pointer of each slot below the count.
TEST_F(PluginTest, RefusedInitUnloadsTheSlotAndLaterWalksSkipIt) {
  install("tp_reader_refuses", "zmread");
  install("tp_reader", "zmread1");
  install("tp_nccom_refuses", "zmnccom");
  install("tp_sim_refuses", "zmsim");
  ASSERT_EQ(load(), 4);
  // No item is added: the communication and simulation plug-ins both refused, and a reader brings
  // no menu item.
  EXPECT_EQ(init_plugins_and_add_menu_items(&g_main_menu, kUiLanguageEnglish), 0);
  const PluginFamily& readers = plugin_family(kPluginReader);
  EXPECT_EQ(readers.count, 2);  // the count is not reduced
  EXPECT_EQ(readers.slots[0].library, nullptr);
  EXPECT_NE(readers.slots[1].library, nullptr);
  EXPECT_STREQ(readers.slots[1].name, "Test reader");
  EXPECT_EQ(plugin_slot(kPluginNcCom).library, nullptr);
  EXPECT_EQ(find_menu_item(&g_main_menu, kNcComPluginCommand), nullptr);

  const auto lines = calls();
  EXPECT_LT(position_of(lines, "zmread.so INIT"), position_of(lines, "zmread.so unload"));
  EXPECT_TRUE(contains(lines, "zmnccom.so unload"));
  // Slot 0 is empty, so the matching reader is found at its old index 1.
  EXPECT_EQ(choose_reader_for_file("part.nc"), 1);

  // FREE goes only to plug-ins still loaded; those that refused INIT were unloaded without it.
  call_plugin_free_functions();
  const auto after = calls();
  EXPECT_TRUE(contains(after, "zmread1.so FREE"));
  EXPECT_FALSE(contains(after, "zmread.so FREE"));
  EXPECT_FALSE(contains(after, "zmsim.so FREE"));
}

// An ending matches when the name ends with it, so ".nc" matches itself while "nc" is too short.
// The empty ending after a trailing semicolon matches nothing, otherwise "part.xyz" would fit
// ".nc;". A null library gives 0 whatever the name.
TEST_F(PluginTest, FileNameHasExtensionComparesEachEndingIgnoringCase) {
  // Only its address is used, as a library pointer that is not null.
  int library = 0;
  struct Case {
    const void* library;
    const char* name;
    const char* list;
    int expected;
  } cases[] = {
      {&library, "/a/part.NC", ".nc;.TAP", 1},  {&library, "part.tap", ".nc;.TAP", 1},
      {&library, "part.Tap", ".nc;.TAP", 1},    {&library, "part.ta", ".nc;.TAP", 0},
      {&library, "part.c", ".nc;.TAP", 0},      {&library, "nc", ".nc", 0},
      {&library, ".nc", ".nc", 1},              {nullptr, "part.nc", ".nc", 0},
      {&library, "part.xyz", ".nc;", 0},        {&library, "part.xyz", "", 0},
      {&library, "part.wkz", ".wk;.WKZ;", 1},  {&library, "part.dat", ".wk;.WKZ;", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.list);
    EXPECT_EQ(file_name_has_extension(c.library, c.name, c.list), c.expected);
  }
}

TEST_F(PluginTest, ReaderAndLoaderChoiceTakesTheLowestMatchingSlot) {
  install("tp_reader", "zmread");
  install("tp_reader", "zmread1");
  install("tp_reader_ijk", "zmread2");
  install("tp_load", "zmload");
  install("tp_save", "zmsave");
  ASSERT_EQ(load(), 5);
  // Slots 0 and 1 both list .TAP, and the lower one wins.
  EXPECT_EQ(choose_reader_for_file("/w/P1.TAP"), 0);
  // Only the reader in slot 2 lists this ending; the index returned is the slot number.
  EXPECT_EQ(choose_reader_for_file("/w/p1.IJK"), 2);
  EXPECT_EQ(choose_reader_for_file("/w/p1.gcode"), -1);
  EXPECT_STREQ(plugin_slot(kPluginLoader).suffix, ".wk;.WKZ;");  // terminated by the system
  EXPECT_EQ(choose_loader_for_file("w.wkz"), 0);
  EXPECT_STREQ(plugin_slot(kPluginSaver).suffix, ".sv");
}

// Four items result: two for simulation, one for modification and one for the communication
// plug-in. The first three start greyed, while the command that disables the communication plug-in
// can be used at once.
TEST_F(PluginTest, MenuItemsAreInsertedByPositionWithTheirIds) {
  install("tp_sim", "zmsim");
  install("tp_sim_long", "zmsim1");
  install("tp_mod", "zmmod");
  install("tp_nccom", "zmnccom");
  ASSERT_EQ(load(), 4);
  // Taken before initialisation, since the items are inserted into this same popup.
  const size_t machining = g_main_menu.popups[kMenuMachining].items.size();
  ASSERT_EQ(init_plugins_and_add_menu_items(&g_main_menu, kUiLanguageEnglish), 4);
  const auto& items = g_main_menu.popups[kMenuMachining].items;
  ASSERT_EQ(items.size(), machining + 2);
  EXPECT_EQ(items[6].command_id, 32901);
  EXPECT_EQ(items[6].text, "Test item or F8");
  EXPECT_EQ(items[6].greyed, 1);
  EXPECT_EQ(items[7].command_id, 32902);
  // The long name is cut to the 49 bytes of its buffer before " or F9".
  EXPECT_EQ(items[7].text, std::string("A plug-in name that is far longer than the fifty ") + " or F9");
  const auto& work = g_main_menu.popups[kMenuWork].items;
  EXPECT_EQ(work[12].command_id, 32951);
  EXPECT_EQ(work[12].text, "Test item");
  EXPECT_EQ(work[12].greyed, 1);
  const auto& settings = g_main_menu.popups[kMenuSettingsFiles].items;
  EXPECT_EQ(settings[0].command_id, kNcComPluginCommand);
  EXPECT_EQ(settings[0].text, "Disable zmnccom.dll(&N)");
  EXPECT_EQ(settings[0].greyed, 0);
  EXPECT_EQ(settings[0].checked, 0);
  // The slot keeps the id its item was given: slot 0 has 32901 and slot 1 has 32902.
  EXPECT_EQ(plugin_slot(kPluginSimulation, 1).menu_command_id, 32902);
}

// The language passed to initialisation selects the plug-in's own item text as well as the words
// the program adds around the key and the file name.
TEST_F(PluginTest, JapaneseMenuTextsCarryTheKeySuffix) {
  install("tp_sim", "zmsim");
  install("tp_nccom", "zmnccom");
  ASSERT_EQ(load(), 2);
  ASSERT_EQ(init_plugins_and_add_menu_items(&g_main_menu, kUiLanguageJapanese), 2);
  EXPECT_EQ(g_main_menu.popups[kMenuMachining].items[6].text, "テスト項目 or F8キー");
  EXPECT_EQ(g_main_menu.popups[kMenuSettingsFiles].items[0].text, "zmnccom.dllの無効化(&N)");
}

TEST_F(PluginTest, WithoutPluginsTheMenuAndTheReadingStayAsTheyWere) {
  MenuModel before;
  // A second model built from scratch serves as the reference, so the popup sizes need not be
  // written down here.
  ASSERT_EQ(build_main_menu(&before), 1);
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(init_plugins_and_add_menu_items(&g_main_menu, kUiLanguageEnglish), 0);
  for (int p = 0; p < kMenuPopupCount; p++)
    EXPECT_EQ(g_main_menu.popups[p].items.size(), before.popups[p].items.size()) << p;
  EXPECT_EQ(choose_reader_for_file("a.nc"), -1);
  EXPECT_EQ(g_plugin_tables.active_reader, kNoActiveReader);
  call_plugin_free_functions();
  EXPECT_TRUE(calls().empty());
}

TEST_F(PluginTest, FreeIsCalledBeforeEveryLibraryIsUnloaded) {
  install("tp_reader", "zmread");
  install("tp_sim", "zmsim");
  install("tp_nccom", "zmnccom");
  install("tp_sync", "zmsync");
  install("tp_editor", "zmeditor");
  ASSERT_EQ(load(), 5);
  ASSERT_GE(init_plugins_and_add_menu_items(&g_main_menu, kUiLanguageEnglish), 0);
  call_plugin_free_functions();
  unload_plugins();
  // Read after the unload, so the log holds the FREE and the unload lines together.
  const auto lines = calls();
  for (const char* name : {"zmread.so", "zmsim.so", "zmnccom.so", "zmsync.so"}) {
    SCOPED_TRACE(name);
    const size_t free_at = position_of(lines, std::string(name) + " FREE");
    // Proves that FREE was logged at all, because a missing line would give lines.size().
    ASSERT_LT(free_at, lines.size());
    EXPECT_LT(free_at, position_of(lines, std::string(name) + " unload"));
  }
  // For the editor plug-in only the unload is checked, not a FREE call.
  EXPECT_LT(position_of(lines, "zmeditor.so unload"), lines.size());
  // Unloading sets the count back to 0, unlike a refused INIT, which leaves it.
  EXPECT_EQ(plugin_family(kPluginReader).count, 0);
}

TEST_F(PluginTest, SaverParameterAndLoadedPluginQueries) {
  install("tp_save", "zmsave");
  install("tp_sim", "zmsim1");
  install("tp_sync", "zmsync");
  ASSERT_EQ(load(), 3);
  int32_t value = 0;
  EXPECT_EQ(call_saver_plugin_parameter(0, &value), 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(call_saver_plugin_parameter(1, &value), 0);  // no such saver
  // The argument is a slot index and not the digit in the file name: zmsim1 is the only simulation
  // plug-in and so sits in slot 0.
  EXPECT_EQ(simulation_plugin_loaded(0), 1);            // the first kept slot
  EXPECT_EQ(simulation_plugin_loaded(1), 0);
  EXPECT_EQ(sync_plugin_loaded(), 1);
}

// The stored count stops at 10; a smaller one, such as the 2 of the ordinary test reader, is kept
// as it is.
TEST_F(PluginTest, PathColourCountIsClampedToTen) {
  install("tp_reader_notoollen", "zmread");
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(plugin_slot(kPluginReader).colour_count, 10);
}

TEST_F(PluginTest, AFileThatDoesNotLoadIsReportedAndARelativeFolderIsRefused) {
  // The name fits the reader pattern but the content is plain text, so the file is found and then
  // fails to load.
  plugins.write("zmread.so", "not a library");
  EXPECT_EQ(load(), 0);
  EXPECT_NE(g_plugin_test_run_log.find("Cannot load the plug-in " + (plugins / "zmread.so")), std::string::npos);
  EXPECT_NE(g_plugin_test_run_log.find("zmread.so: "), std::string::npos);  // the loader's own reason follows
  unload_plugins();
  g_plugin_test_run_log.clear();
  // Puts a valid reader in place of the text file.
  install("tp_reader", "zmread");
  // The result -1 marks a refused folder, as opposed to 0 for a folder in which nothing was kept.
  EXPECT_EQ(load_plugins("plugins"), -1);
  EXPECT_EQ(plugin_family(kPluginReader).count, 0);
}

// What nm -D --defined-only lists of a built test plug-in.
std::vector<std::string> exported_names(const std::string& path) {
  std::vector<std::string> names;
  // The single quotes let the path contain blanks; it must not contain a single quote itself.
  FILE* pipe = popen(("nm -D --defined-only '" + path + "'").c_str(), "r");
  if (!pipe) return names;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The name is the last field of a line: "0000000000001139 T ZMREADKIND" gives "ZMREADKIND". A
    // line without a blank is taken whole.
    size_t blank = text.rfind(' ');
    names.push_back(blank == std::string::npos ? text : text.substr(blank + 1));
  }
  pclose(pipe);
  return names;
}

// Guards the premise of the keep rules: tp_reader_mixed, for example, is a fair case only while it
// really lacks the plain ZMREADKIND.
TEST_F(PluginTest, TestPluginsExportTheNamesTheTestsExpect) {
  struct Case {
    const char* built;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"tp_reader", {"ZMREADSUFFIX", "ZMREADKIND", "ZMREADPATH", "ZMREADTOOLLEN", "ZMREADFREE"}, {"ZMREADPATHIJK"}},
      {"tp_reader_ijk", {"_ZMREADSUFFIX", "_ZMREADKIND", "_ZMREADPATHIJK"}, {"_ZMREADPATH", "ZMREADKIND"}},
      {"tp_reader_mixed", {"ZMREADSUFFIX", "_ZMREADKIND", "_ZMREADPATH"}, {"ZMREADKIND", "_ZMREADSUFFIX"}},
      {"tp_reader_nokind", {"ZMREADSUFFIX", "ZMREADPATH"}, {"ZMREADKIND"}},
      {"tp_reader_nopath", {"ZMREADSUFFIX", "ZMREADKIND"}, {"ZMREADPATH", "ZMREADPATHIJK"}},
      {"tp_reader_notoollen", {"ZMREADARBOR", "ZMREADPATH"}, {"ZMREADTOOLLEN"}},
      {"tp_sim", {"ZMSIMMENUITEM", "ZMSIMGETWORK", "ZMSIMCUTWORK", "ZMSIMINIT", "ZMSIMFREE"}, {}},
      {"tp_sim_long", {"_ZMSIMMENUITEM", "_ZMSIMGETWORK", "_ZMSIMCUTWORK"}, {"ZMSIMMENUITEM"}},
      {"tp_mod", {"ZMMODMENUITEM", "ZMMODMODWORK"}, {}},
      {"tp_load", {"ZMLOADSUFFIX", "ZMLOADKIND", "ZMLOADGETWORKSIZE", "ZMLOADLOADWORK"}, {}},
      {"tp_save", {"ZMSAVESUFFIX", "ZMSAVEKIND", "ZMSAVESAVEWORK", "ZMSAVEPARAMETER"}, {}},
      {"tp_nccom", {"ZMNCCOMTOOL", "ZMNCCOMTOOLF", "ZMNCCOMTOOLLEN", "ZMNCCOMTOOLLENF", "ZMNCCOMINIT"}, {}},
      {"tp_nccom_refuses", {"_ZMNCCOMTOOL", "_ZMNCCOMINIT"}, {"ZMNCCOMTOOL"}},
      {"tp_editor", {"ZMEDITORFINDWINDOW", "ZMEDITOREXECPROGRAM", "ZMEDITORJUMP", "ZMEDITORTOP"}, {}},
      {"tp_sync", {"ZMSYNCGET", "ZMSYNCPUT", "ZMSYNCGETNAME", "ZMSYNCINIT", "ZMSYNCFREE"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.built);
    const auto names = exported_names(built_test_plugin(c.built));
    // If nm gave no output, every check for an absent name would pass without meaning anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : c.present) EXPECT_TRUE(contains(names, name)) << name;
    // Whole names are compared, so "_ZMREADKIND" does not count as "ZMREADKIND".
    for (const std::string& name : c.absent) EXPECT_FALSE(contains(names, name)) << name;
  }
}

}  // namespace
