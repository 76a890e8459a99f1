// The file dialogs through a fake back-end: what each dialog is asked to
// show (titles, filters in their order, the remembered filter, the check
// box, the OK label), what OK stores and that Cancel stores nothing; the
// plug-in filters of the NC dialog; the folder of a path; and the suffix
// matcher against Python's str.endswith.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/plugin_tables.h"
#include "host/shell_records.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "ui/file_dialogs.h"

namespace {

// The fake dialog: records the request, answers as told.
struct FakeDialog {
  static inline std::vector<FileDialogRequest> requests;
  static inline int32_t result = 1;
  static inline FileDialogAnswer answer;
  static int32_t show(const FileDialogRequest& request, FileDialogAnswer* out) {
    requests.push_back(request);
    *out = answer;
    return result;
  }
};

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { restore(); }
  void TearDown() override { restore(); }
  static void restore() {
    reset_file_dialog_state();
    install_file_dialog_back_end(FakeDialog::show);
    FakeDialog::requests.clear();
    FakeDialog::result = 1;
    FakeDialog::answer = FileDialogAnswer();
    g_ui_language.store(kUiLanguageEnglish);
    g_preset_file_request = 0;
    std::memset(g_program_origin.axes, 0, sizeof g_program_origin.axes);
    clear_plugin_tables();
  }
  static void answer(const char* path, int32_t filter, int32_t checked = 0) {
    FakeDialog::result = 1;
    FakeDialog::answer.path = path;
    FakeDialog::answer.filter_index = filter;
    FakeDialog::answer.check_box_checked = checked;
  }
  static const FileDialogRequest& last() { return FakeDialog::requests.back(); }
};

TEST_F(FileDialogsTest, WorkDialogRemembersTheChosenFilter) {
  std::string folder = "/start", path;
  answer("/data/parts/w.dmf", 2);
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenWork, &folder, &path), 1);
  const FileDialogRequest& first = FakeDialog::requests[0];
  EXPECT_EQ(first.title, "Work");
  ASSERT_EQ(first.filters.size(), 4u);
  EXPECT_EQ(first.filter_index, 4);
  EXPECT_EQ(first.filters[3].description, "Work(*.DME;*.DMF;*.STL)");
  EXPECT_EQ(qt_filter_text(first.filters[3]), "Work (*.DME *.DMF *.STL)");
  EXPECT_EQ(first.folder, "/start");
  EXPECT_EQ(first.save, 0);
  EXPECT_EQ(path, "/data/parts/w.dmf");
  EXPECT_EQ(folder, "/data/parts");
  EXPECT_EQ(g_file_dialog_state.work_format, 2);
  answer("/data/parts/x.dme", 1);
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenWork, &folder, &path), 1);
  EXPECT_EQ(FakeDialog::requests[1].filter_index, 2) << "the next dialog opens on the DMF filter";
  EXPECT_EQ(FakeDialog::requests[1].folder, "/data/parts");
  // Kinds other than work and basic model keep their index.
  answer("/t/a.ttl", 1);
  g_file_dialog_state.open_filter_index[kOpenToolTable] = 1;
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenToolTable, &folder, &path), 1);
  EXPECT_EQ(last().title, "TTL");
  EXPECT_EQ(qt_filter_text(last().filters[0]), "TTL (*.TTL)");
}

TEST_F(FileDialogsTest, CancelLeavesEverythingAsItWas) {
  g_program_origin.axes[2] = 5.0;  // so that the basic model dialog has its box
  g_file_dialog_state.save_in_work = 1;
  const FileDialogState before = g_file_dialog_state;
  // The user changes the filter and the box, then cancels.
  FakeDialog::result = 0;
  FakeDialog::answer.path = "/elsewhere/file.stl";
  FakeDialog::answer.filter_index = 3;
  FakeDialog::answer.check_box_checked = 1;
  auto same_state = [&before] {
    const FileDialogState& s = g_file_dialog_state;
    return std::memcmp(&s, &before, sizeof s) == 0;
  };
  for (int32_t kind = 0; kind < kOpenKindCount; ++kind) {
    std::string folder = "/kept", path = "/kept/name.x";
    EXPECT_EQ(ask_file_to_open(nullptr, kind, &folder, &path), 0);
    EXPECT_EQ(folder, "/kept");
    EXPECT_EQ(path, "/kept/name.x");
    EXPECT_TRUE(same_state()) << "open kind " << kind;
  }
  for (int32_t kind = kSaveWork; kind <= kSaveImage; ++kind) {
    std::string folder = "/kept", path = "/kept/name.x";
    EXPECT_EQ(ask_file_to_save(nullptr, kind, &folder, &path), 0);
    EXPECT_EQ(path, "/kept/name.x");
    EXPECT_TRUE(same_state()) << "save kind " << kind;
  }
  std::string folder = "/kept", path = "*.NC";
  EXPECT_EQ(ask_nc_file_to_open(nullptr, &folder, &path), 0);
  EXPECT_EQ(path, "*.NC");
  EXPECT_TRUE(same_state());
  // No back-end (no display): every dialog answers Cancel.
  install_file_dialog_back_end(nullptr);
  answer("/x/y.dme", 1);
  EXPECT_EQ(ask_file_to_open(nullptr, kOpenWork, &folder, &path), 0);
  EXPECT_EQ(ask_file_to_open(nullptr, 7, &folder, &path), 0);
}

TEST_F(FileDialogsTest, BasicModelBoxOnlyWhileWorkCoordinatesDiffer) {
  std::string folder, path;
  answer("/m/basic.stl", 1, 1);
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenBasicModel, &folder, &path), 1);
  EXPECT_EQ(last().has_check_box, 0);
  EXPECT_EQ(last().ok_label, "");
  EXPECT_EQ(g_file_dialog_state.basic_model_in_work, 0) << "without the box the state stays";
  g_program_origin.axes[3] = 30.0;  // a rotary origin alone
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenBasicModel, &folder, &path), 1);
  EXPECT_EQ(last().has_check_box, 0);
  g_program_origin.axes[1] = -2.0;
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenBasicModel, &folder, &path), 1);
  EXPECT_EQ(last().has_check_box, 1);
  EXPECT_EQ(last().check_box_text, "Workpiece Coordinate");
  EXPECT_EQ(last().check_box_checked, 0);
  EXPECT_EQ(last().ok_label, "&OK");
  EXPECT_EQ(g_file_dialog_state.basic_model_in_work, 1);
  EXPECT_EQ(g_file_dialog_state.basic_model_in_work_flag, 1);
  g_ui_language.store(kUiLanguageJapanese);
  answer("/m/basic.stl", 1, 0);
  ASSERT_EQ(ask_file_to_open(nullptr, kOpenBasicModel, &folder, &path), 1);
  EXPECT_EQ(last().check_box_text, "ワーク座標系で処理");
  EXPECT_EQ(last().check_box_checked, 1) << "the box starts from the state";
  EXPECT_EQ(last().ok_label, "これを基準に");
  EXPECT_EQ(last().title, "基準形状ファイル");
  EXPECT_EQ(g_file_dialog_state.basic_model_in_work, 0);
}

TEST_F(FileDialogsTest, OkLabelFollowsTheWorkModes) {
  struct Case {
    int32_t swing, press, basis;
    int32_t language;
    const char* label;
  };
  const Case cases[] = {
      {0, 0, 0, kUiLanguageEnglish, ""},         {1, 0, 0, kUiLanguageEnglish, "&GO"},
      {0, 1, 0, kUiLanguageEnglish, "&Reverse"}, {1, 1, 0, kUiLanguageEnglish, "&GO"},
      {0, 0, 1, kUiLanguageEnglish, "&OK"},      {0, 1, 1, kUiLanguageJapanese, "これを反転"},
      {1, 0, 0, kUiLanguageJapanese, "これを振る"}, {0, 0, 1, kUiLanguageJapanese, "これを基準に"},
  };
  for (const Case& c : cases) {
    g_file_dialog_state.swing_mode = c.swing;
    g_file_dialog_state.press_mode = c.press;
    g_file_dialog_state.basis_mode = c.basis;
    g_ui_language.store(c.language);
    std::string folder, path;
    answer("/w/a.dme", 1);
    ASSERT_EQ(ask_file_to_open(nullptr, kOpenWork, &folder, &path), 1);
    EXPECT_EQ(last().ok_label, c.label) << c.swing << c.press << c.basis;
  }
}

TEST_F(FileDialogsTest, SaveDialog) {
  std::string folder = "/out", path = "/home/old/part.1.dme";
  answer("/out/new.stl", 4, 1);
  ASSERT_EQ(ask_file_to_save(nullptr, kSaveWork, &folder, &path), 1);
  EXPECT_EQ(last().save, 1);
  EXPECT_EQ(last().file_name, "part.1.dme");
  EXPECT_EQ(last().title, "Save Work");
  EXPECT_EQ(last().filters.size(), 4u);
  EXPECT_EQ(qt_filter_text(last().filters[3]), "STL Format/Binary/Motlora (*.STL)");
  EXPECT_EQ(last().has_check_box, 1);
  EXPECT_EQ(last().check_box_text, "Workpiece Coordinate");
  EXPECT_EQ(g_file_dialog_state.save_format, 4);
  EXPECT_EQ(g_file_dialog_state.save_filter_index[kSaveWork], 4);
  EXPECT_EQ(g_file_dialog_state.save_in_work, 1);
  EXPECT_EQ(path, "/out/new.stl");
  g_ui_language.store(kUiLanguageJapanese);
  answer("/out/i.png", 1, 0);
  ASSERT_EQ(ask_file_to_save(nullptr, kSaveImage, &folder, &path), 1);
  EXPECT_EQ(last().check_box_text, "保存時はワーク座標系で処理(DMEも対象)");
  EXPECT_EQ(last().check_box_checked, 1);
  EXPECT_EQ(last().title, "画像保存");
  EXPECT_EQ(last().file_name, "new.stl");
  EXPECT_EQ(g_file_dialog_state.save_in_work, 0);
  EXPECT_EQ(ask_file_to_save(nullptr, 0, &folder, &path), 0);
}

TEST_F(FileDialogsTest, PresetFileSkipsTheDialog) {
  g_preset_file_request = 1;
  std::string folder = "/old", path = "/new/place/w.dme";
  EXPECT_EQ(ask_file_to_open(nullptr, kOpenWork, &folder, &path), 1);
  EXPECT_EQ(folder, "/new/place");
  EXPECT_EQ(path, "/new/place/w.dme");
  EXPECT_TRUE(FakeDialog::requests.empty());
  EXPECT_EQ(g_preset_file_request.load(), 1) << "the command clears it";
  EXPECT_EQ(g_file_dialog_state.work_format, 1);
}

// Puts a reader in plug-in slot `slot` (no library is loaded: the handle is
// only a mark that the slot is taken).
void put_reader(int slot, const char* name, const char* suffixes) {
  static int mark;
  PluginSlot& s = plugin_family(kPluginReader).slots[slot];
  s.library = &mark;
  std::memset(s.name, 0, sizeof s.name);
  std::memset(s.suffix, 0, sizeof s.suffix);
  std::string(name).copy(s.name, sizeof s.name - 1);
  std::string(suffixes).copy(s.suffix, sizeof s.suffix - 1);
}

TEST_F(FileDialogsTest, NcDialogListsTheReadersAfterTheFixedFilters) {
  std::string folder = "/nc", path = "*.NC";
  answer("/nc/a.nc", 3);
  ASSERT_EQ(ask_nc_file_to_open(nullptr, &folder, &path), 1);
  std::vector<std::string> shown;
  for (const FileFilter& f : last().filters) shown.push_back(qt_filter_text(f));
  EXPECT_EQ(shown, (std::vector<std::string>{"user specified files (*.NC)", "NC-File (*.NC)", "All (*.*)"}));
  EXPECT_EQ(last().title, "NC DATA FILE");
  EXPECT_EQ(last().filter_index, 1) << "the first filter at the start";
  EXPECT_EQ(g_file_dialog_state.nc_filter_index, 3);
  put_reader(0, "Reader One", ".abc");
  put_reader(2, "Reader Three", ".x1;.X2");
  path = "*.MIN;*.EIA";
  answer("/nc/b.x1", 5);
  ASSERT_EQ(ask_nc_file_to_open(nullptr, &folder, &path), 1);
  ASSERT_EQ(last().filters.size(), 5u);
  EXPECT_EQ(last().filter_index, 3);
  EXPECT_EQ(last().filters[0].description, "user specified files(*.MIN;*.EIA)");
  EXPECT_EQ(qt_filter_text(last().filters[0]), "user specified files (*.MIN *.EIA)");
  EXPECT_EQ(last().filters[3].description, "Reader One");
  EXPECT_EQ(last().filters[3].pattern, "*.abc");
  EXPECT_EQ(last().filters[4].pattern, "*.x1;*.X2");
  EXPECT_EQ(qt_filter_text(last().filters[4]), "Reader Three (*.x1 *.X2)");
  EXPECT_EQ(g_file_dialog_state.nc_filter_index, 5);
  g_ui_language.store(kUiLanguageJapanese);
  path = "*.MIN;*.EIA";
  ASSERT_EQ(ask_nc_file_to_open(nullptr, &folder, &path), 1);
  EXPECT_EQ(last().filters[0].description, "ユーザー指定(*.MIN;*.EIA)");
  EXPECT_EQ(last().filters[2].description, "すべてのﾌｧｲﾙ(*.*)");
  EXPECT_EQ(last().title, "NCデータファイル");
}

TEST(FileDialogFilters, PluginFilterBuffer) {
  clear_plugin_tables();
  std::string fixed("A(*.a)\0*.a\0", 11);
  EXPECT_EQ(build_plugin_file_filter(fixed), std::string("A(*.a)\0*.a\0\0", 12));
  put_reader(1, "R", ".r");
  EXPECT_EQ(build_plugin_file_filter(fixed), std::string("A(*.a)\0*.a\0R\0*.r\0\0", 18));
  clear_plugin_tables();
}

TEST(FileDialogFilters, FolderOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"name.nc", "", "name.nc"},          {"/a/b/c.nc", "/a/b", "c.nc"},   {"C:\\nc\\p.nc", "C:\\nc", "p.nc"},
      {"/a\\b/c", "/a\\b", "c"},           {"/top.nc", "", "top.nc"},       {"dir/", "dir", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_folder_from_path(c.path), c.folder) << c.path;
    EXPECT_EQ(file_name_of_path(c.path), c.name) << c.path;
  }
}

// Python's verdicts, one "0" or "1" a line, for each (name, suffix list):
// any(name.lower().endswith(e.lower()) for e in list.split(';')).
std::vector<int> python_verdicts(const std::vector<std::pair<std::string, std::string>>& cases) {
  std::string program = "cases = [";
  for (const auto& [name, list] : cases) program += "('" + name + "', '" + list + "'),";
  program += "]\nfor n, l in cases:\n    print(1 if any(n.lower().endswith(e.lower()) for e in l.split(';')) else 0)\n";
  setenv("ZELMOR_PROGRAM", program.c_str(), 1);
  std::vector<int> verdicts;
  FILE* pipe = popen("python3 -c \"$ZELMOR_PROGRAM\"", "r");
  if (pipe == nullptr) return verdicts;
  char line[16];
  while (std::fgets(line, sizeof line, pipe) != nullptr) verdicts.push_back(line[0] == '1' ? 1 : 0);
  pclose(pipe);
  unsetenv("ZELMOR_PROGRAM");
  return verdicts;
}

TEST(FileDialogFilters, SuffixMatchAgreesWithPython) {
  std::mt19937 random(36);
  const std::string letters = "aBcXyZ.1_";
  auto word = [&](int shortest, int longest) {
    std::string w;
    int n = shortest + static_cast<int>(random() % static_cast<unsigned>(longest - shortest + 1));
    for (int i = 0; i < n; ++i) w.push_back(letters[random() % letters.size()]);
    return w;
  };
  std::vector<std::pair<std::string, std::string>> cases;
  for (int i = 0; i < 400; ++i) {
    std::string list;
    int elements = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < elements; ++e) list += (e > 0 ? ";" : "") + ("." + word(0, 3));
    std::string name = word(0, 6);
    // Half the names end with one of the list's elements in another case.
    if (random() % 2 == 0) {
      std::string element = list.substr(0, list.find(';'));
      for (char& ch : element) ch = static_cast<char>(random() % 2 ? std::toupper(ch) : std::tolower(ch));
      name += element;
    }
    cases.push_back({name, list});
  }
  std::vector<int> expected = python_verdicts(cases);
  ASSERT_EQ(expected.size(), cases.size()) << "python3 did not run";
  static int mark;
  int matches = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& [name, list] = cases[i];
    EXPECT_EQ(file_name_has_extension(&mark, name.c_str(), list.c_str()), expected[i]) << name << " / " << list;
    EXPECT_EQ(file_name_has_extension(nullptr, name.c_str(), list.c_str()), 0) << "no plug-in";
    matches += expected[i];
  }
  EXPECT_GT(matches, 100);
  EXPECT_LT(matches, 400);
}

}  // namespace
