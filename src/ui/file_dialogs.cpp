// The file dialogs (see file_dialogs.h): each builds its request, lets the
// back-end show it and, on OK only, stores what was chosen. This file owns
// `g_file_dialog_state` and the back-end.
#include "ui/file_dialogs.h"

#include "app/plugin_tables.h"
#include "host/shell_records.h"
#include "host/ui_language.h"
#include "ui/coordinate_choice.h"

// Runs the open and save dialogs without knowing how they are drawn. Each ask function first
// accepts a preset path, otherwise fills a FileDialogRequest with title, filters and folder,
// passes it through show to the installed back-end, and on success writes the path and folder to
// the caller. Choices worth keeping, such as filter and coordinate check box, go into the shared
// state, which the next request reads. A cancelled dialog leaves both that state and the caller's
// strings unchanged.
FileDialogState g_file_dialog_state;

namespace {

// Until a back-end is installed, show returns 0 and the dialogs behave as if cancelled.
FileDialogBackEnd g_back_end = nullptr;

// Only the first filter_count entries of either language are used, so both lists must have that
// many.
struct OpenKind {
  const char* english_title;  // nullptr: the dialog's own
  const char* japanese_title;
  FileFilter english[4];
  FileFilter japanese[4];
  int32_t filter_count;
};

// Indexed by the open kind, so row order matters. Filter order matters too: the chosen 1-based
// position is stored as the format, so for the work 3 means STL in both languages.
const OpenKind kOpenKinds[kOpenKindCount] = {
    {"TTL", "工具設定ファイル", {{"TTL(*.TTL)", "*.TTL"}}, {{"工具設定ﾌｧｲﾙ(*.TTL)", "*.TTL"}}, 1},
    {"CTL", "コントローラ定義ファイル", {{"CTL(*.CTL)", "*.CTL"}}, {{"ｺﾝﾄﾛ-ﾗ定義ﾌｧｲﾙ(*.CTL)", "*.CTL"}}, 1},
    {"Work",
     "被切削材定義ファイル",
     {{"DME(*.DME)", "*.DME"},
      {"DMF(*.DMF)", "*.DMF"},
      {"STL Format(*.STL)", "*.STL"},
      {"Work(*.DME;*.DMF;*.STL)", "*.DME;*.DMF;*.STL"}},
     {{"DMEﾌｧｲﾙ(*.DME)", "*.DME"},
      {"DMFﾌｧｲﾙ(*.DMF)", "*.DMF"},
      {"STLﾌｫｰﾏｯﾄ(*.STL)", "*.STL"},
      {"形状ﾌｧｲﾙ(*.DME;*.DMF;*.STL)", "*.DME;*.DMF;*.STL"}},
     4},
    {nullptr, nullptr, {{"NC-data(*.NC)", "*.NC"}}, {{"出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}}, 1},
    {"MTL", "機械定義ファイル", {{"MTL(*.MTL)", "*.MTL"}}, {{"機械定義ﾌｧｲﾙ(*.MTL)", "*.MTL"}}, 1},
    {"Basic Model", "基準形状ファイル", {{"STL Format(*.STL)", "*.STL"}}, {{"STLﾌｫｰﾏｯﾄ(*.STL)", "*.STL"}}, 1},
    {"VICE", "VICE形状定義ファイル", {{"VICE(*.STL)", "*.STL"}}, {{"VICE形状定義ﾌｧｲﾙ(*.STL)", "*.STL"}}, 1},
};

// Row 0 is empty so that the save kinds index the table directly; ask_file_to_save refuses kinds
// below kSaveWork before reading it. The filter position is stored as save_format, which alone
// tells the three STL variants apart, since they share one pattern.
const OpenKind kSaveKinds[4] = {
    {},
    {"Save Work",
     "形状データを保存",
     {{"DME(*.DME)", "*.DME"},
      {"STL Format/Text(*.STL)", "*.STL"},
      {"STL Format/Binary/Intel(*.STL)", "*.STL"},
      {"STL Format/Binary/Motlora(*.STL)", "*.STL"}},
     {{"被切削材定義ﾌｧｲﾙ(*.DME)", "*.DME"},
      {"STLﾌｫｰﾏｯﾄ/ﾃｷｽﾄ(*.STL)", "*.STL"},
      {"STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ｲﾝﾃﾙ系(*.STL)", "*.STL"},
      {"STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ﾓﾄﾛｰﾗ系(*.STL)", "*.STL"}},
     4},
    {"Save NC-data", "NCデータを保存", {{"NC-data File(*.NC)", "*.NC"}}, {{"出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}}, 1},
    {"Save Image", "画像保存", {{"Image File(*.PNG)", "*.PNG"}}, {{"画像ﾌｧｲﾙ(*.PNG)", "*.PNG"}}, 1},
};

const char* kWorkpieceCoordinateEnglish = "Workpiece Coordinate";

// Any language other than Japanese counts as English.
bool english() { return g_ui_language.load() != kUiLanguageJapanese; }

void fill_kind(const OpenKind& kind, FileDialogRequest* request) {
  const char* title = english() ? kind.english_title : kind.japanese_title;
  request->title = title != nullptr ? title : "";
  const FileFilter* filters = english() ? kind.english : kind.japanese;
  request->filters.assign(filters, filters + kind.filter_count);
}

// Shows the request; 1 with `answer` when a file was chosen.
int32_t show(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (g_back_end == nullptr) return 0;
  // An OK without a path is treated like a cancel, so callers can rely on a non-empty path after
  // 1.
  if (g_back_end(request, answer) != 1 || answer->path.empty()) return 0;
  // Filter indexes count from 1. An index outside the offered filters is replaced by the one
  // requested, so a bad value never reaches the stored state.
  if (answer->filter_index < 1 || answer->filter_index > static_cast<int32_t>(request.filters.size()))
    answer->filter_index = request.filter_index;
  return 1;
}

// A file name already in place: taken as chosen, no dialog.
bool take_preset(std::string* folder, const std::string* path) {
  // The path is the caller's own and stays as it is; only the folder is derived from it. The ask
  // functions return straight afterwards, so the remembered filters and formats keep their earlier
  // values.
  if (g_preset_file_request.load() != 1) return false;
  *folder = split_folder_from_path(*path);
  return true;
}

void choose(const FileDialogAnswer& answer, std::string* folder, std::string* path) {
  *path = answer.path;
  *folder = split_folder_from_path(answer.path);
}

}  // namespace

void reset_file_dialog_state() { g_file_dialog_state = FileDialogState(); }

void install_file_dialog_back_end(FileDialogBackEnd back_end) { g_back_end = back_end; }

void file_dialog_hook_ok_label(FileDialogRequest* request) {
  const FileDialogState& s = g_file_dialog_state;
  // The modes are tested in a fixed order: swing wins over press, and press over basis. With none
  // of them set, the request keeps its default label.
  if (s.swing_mode == 1) request->ok_label = ui_text("これを振る", "&GO");
  else if (s.press_mode == 1) request->ok_label = ui_text("これを反転", "&Reverse");
  else if (s.basis_mode == 1) request->ok_label = ui_text("これを基準に", "&OK");
}

void file_dialog_hook_basic_model_coords(FileDialogRequest* request) {
  request->has_check_box = 1;
  request->check_box_text = ui_text("ワーク座標系で処理", kWorkpieceCoordinateEnglish);
  request->ok_label = ui_text("これを基準に", "&OK");
  // Preset from the last confirmed answer, so the box opens as the user left it.
  request->check_box_checked = g_file_dialog_state.basic_model_in_work == 1 ? 1 : 0;
}

void file_dialog_hook_save_work_coords(FileDialogRequest* request) {
  request->has_check_box = 1;
  request->check_box_text = ui_text("保存時はワーク座標系で処理(DMEも対象)", kWorkpieceCoordinateEnglish);
  request->check_box_checked = g_file_dialog_state.save_in_work == 1 ? 1 : 0;
}

int32_t ask_file_to_open(void* owner, int32_t kind, std::string* folder, std::string* path) {
  // Checked first because kind indexes both the table and the remembered filters.
  if (kind < 0 || kind >= kOpenKindCount) return 0;
  if (take_preset(folder, path)) return 1;
  FileDialogState& s = g_file_dialog_state;
  FileDialogRequest request;
  request.owner = owner;
  fill_kind(kOpenKinds[kind], &request);
  request.filter_index = s.open_filter_index[kind];
  request.folder = *folder;
  // The coordinate check box is offered only for a basic model whose work coordinates differ. That
  // hook sets its own OK label, so the mode-dependent label applies to the other cases.
  if (kind == kOpenBasicModel && work_coordinates_differ()) file_dialog_hook_basic_model_coords(&request);
  else file_dialog_hook_ok_label(&request);
  FileDialogAnswer answer;
  if (show(request, &answer) != 1) return 0;
  choose(answer, folder, path);
  // Only the work and the basic model remember their filter; the other kinds start from the stored
  // index each time.
  if (kind == kOpenWork) {
    s.work_format = answer.filter_index;
    s.open_filter_index[kind] = answer.filter_index;
  } else if (kind == kOpenBasicModel) {
    s.basic_model_format = answer.filter_index;
    s.open_filter_index[kind] = answer.filter_index;
    // Without the box the answer says nothing about coordinates, so the earlier choice is kept.
    if (request.has_check_box) {
      s.basic_model_in_work = answer.check_box_checked != 0 ? 1 : 0;
      s.basic_model_in_work_flag = s.basic_model_in_work;
    }
  }
  return 1;
}

int32_t ask_file_to_save(void* owner, int32_t kind, std::string* folder, std::string* path) {
  if (kind < kSaveWork || kind > kSaveImage) return 0;
  if (take_preset(folder, path)) return 1;
  FileDialogState& s = g_file_dialog_state;
  FileDialogRequest request;
  request.owner = owner;
  request.save = 1;
  fill_kind(kSaveKinds[kind], &request);
  request.filter_index = s.save_filter_index[kind];
  request.folder = *folder;
  // The save dialog opens with the current file's name, while its folder comes separately from the
  // caller.
  request.file_name = file_name_of_path(*path);
  file_dialog_hook_save_work_coords(&request);
  FileDialogAnswer answer;
  if (show(request, &answer) != 1) return 0;
  // Every save kind shows this box, so each confirmed save updates the setting, whatever the file
  // type.
  s.save_in_work = answer.check_box_checked != 0 ? 1 : 0;
  choose(answer, folder, path);
  s.save_format = answer.filter_index;
  s.save_filter_index[kind] = answer.filter_index;
  return 1;
}

int32_t ask_nc_file_to_open(void* owner, std::string* folder, std::string* path) {
  if (take_preset(folder, path)) return 1;
  // On entry path holds the user's file pattern, on success the chosen file. The copy is taken
  // while it is still the pattern.
  const std::string pattern = *path;
  std::string fixed;
  // Ends every text with a NUL, the form build_plugin_file_filter expects of its fixed part.
  auto append = [&fixed](const std::string& text) {
    fixed += text;
    fixed.push_back('\0');
  };
  append(ui_text("ユーザー指定", "user specified files") + ("(" + pattern + ")"));
  append(pattern);
  append(ui_text("NCファイル(*.NC)", "NC-File(*.NC)"));
  append("*.NC");
  append(ui_text("すべてのﾌｧｲﾙ(*.*)", "All(*.*)"));
  append("*.*");
  FileDialogRequest request;
  request.owner = owner;
  request.title = ui_text("NCデータファイル", "NC DATA FILE");
  // Positions 1 to 3 are the user's pattern, *.NC and *.*; loaded readers follow from 4 in slot
  // order.
  request.filters = split_filter_pairs(build_plugin_file_filter(fixed));
  // A remembered index below 1 means no usable choice yet and selects the user's pattern.
  request.filter_index = g_file_dialog_state.nc_filter_index < 1 ? 1 : g_file_dialog_state.nc_filter_index;
  request.folder = *folder;
  FileDialogAnswer answer;
  if (show(request, &answer) != 1) return 0;
  choose(answer, folder, path);
  g_file_dialog_state.nc_filter_index = answer.filter_index;
  return 1;
}
