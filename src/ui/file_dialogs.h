// The file dialogs: opening the fixed file kinds, saving a work and opening
// an NC program, with the remembered filter per kind, the formats last
// chosen, the work-coordinates check box and the OK labels of the work
// modes. The dialog itself is a back-end (Qt's file dialog in the program,
// a fake in tests). This file owns `g_file_dialog_state` and the installed
// back-end; everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog_services.h"
#include "ui/file_dialog_filters.h"

// Open kinds: those of the commands' choose_file_to_open, and the NC output.
inline constexpr int32_t kOpenNcOutput = 3;
inline constexpr int32_t kOpenKindCount = 7;
// Save kinds.
inline constexpr int32_t kSaveWork = 1;
inline constexpr int32_t kSaveNcData = 2;
inline constexpr int32_t kSaveImage = 3;
// The work-coordinates check box of the open and save dialogs.
inline constexpr int32_t kWorkCoordinatesBox = 1430;

// What lives for the whole process: filter indexes count from 1 (the NC
// dialog's from 0, its first filter).
struct FileDialogState {
  int32_t open_filter_index[kOpenKindCount] = {1, 1, 4, 1, 1, 1, 1};
  int32_t save_filter_index[4] = {1, 1, 1, 1};  // kinds 1 to 3
  int32_t nc_filter_index = 0;
  int32_t work_format = 1;         // 1 DME, 2 DMF, 3 STL, 4 any of the three
  int32_t basic_model_format = 1;
  int32_t save_format = 1;         // 1 DME, 2 STL text, 3 STL binary little-endian, 4 big-endian
  int32_t basic_model_in_work = 0;
  int32_t basic_model_in_work_flag = 0;  // 1 whenever basic_model_in_work is not 0
  int32_t save_in_work = 0;
  // Set by the work commands: they change the OK button of the open dialog.
  int32_t swing_mode = 0;
  int32_t press_mode = 0;
  int32_t basis_mode = 0;
};

extern FileDialogState g_file_dialog_state;

// Restores the state above to its start values. Never fails.
void reset_file_dialog_state();

// What a dialog is asked to show.
struct FileDialogRequest {
  void* owner = nullptr;        // the owning window (a QWidget in the program)
  int32_t save = 0;             // 1: a save dialog (asks before overwriting)
  std::string title;            // "" : the dialog's own
  std::vector<FileFilter> filters;
  int32_t filter_index = 1;     // the filter shown first, from 1
  std::string folder;           // the initial folder
  std::string file_name;        // the file name box's start text
  std::string ok_label;         // "" : the dialog's own
  int32_t has_check_box = 0;    // the work-coordinates check box
  std::string check_box_text;
  int32_t check_box_checked = 0;
};

// What the user chose.
struct FileDialogAnswer {
  std::string path;
  int32_t filter_index = 1;     // from 1
  int32_t check_box_checked = 0;
};

// A dialog back-end: shows `request` and returns 1 with `answer` filled
// when the user chose a file, 0 for Cancel or an error.
using FileDialogBackEnd = int32_t (*)(const FileDialogRequest& request, FileDialogAnswer* answer);

// Makes `back_end` the dialog; nullptr (the default, and without a display)
// makes every dialog answer 0.
void install_file_dialog_back_end(FileDialogBackEnd back_end);

// Asks for a file of open kind `kind` (0 to 6). `folder` holds the initial
// folder and receives the chosen file's, `path` receives the chosen path.
// When a caller has put a file name in place (`g_preset_file_request` 1) no
// dialog is shown: `path` is taken as chosen and only `folder` is set from
// it. Returns 1 when a file was chosen; 0 for Cancel, an error or a kind
// outside 0 to 6, with path, folder, filter indexes, formats and check box
// states unchanged.
int32_t ask_file_to_open(void* owner, int32_t kind, std::string* folder, std::string* path);

// Asks where to save, for save kind `kind` (1 to 3); `path` holds the
// current name and receives the chosen one. Returns 1 on OK (the check box
// becomes the save-in-work-coordinates state, the filter the save format);
// 0 as ask_file_to_open, nothing changed.
int32_t ask_file_to_save(void* owner, int32_t kind, std::string* folder, std::string* path);

// Asks for an NC program: `path` holds the file pattern of the settings
// ("Target_NCfile", "*.NC") and receives the chosen path. The filters are
// the pattern's, the fixed ones and one per loaded reader plug-in. Returns 1
// on OK (the filter index is remembered); 0 as ask_file_to_open.
int32_t ask_nc_file_to_open(void* owner, std::string* folder, std::string* path);

// The dialogs' initialisation hooks, applied to the request before it is
// shown; the check box's clicks change only the dialog's own state, which OK
// takes over.
// OK label of the open dialog by the first work mode that is on: swing
// "&GO", press "&Reverse", basis "&OK" (Japanese "これを振る", "これを反転",
// "これを基準に"); none on leaves the label as it is.
void file_dialog_hook_ok_label(FileDialogRequest* request);
// The basic model's check box "Workpiece Coordinate" ("ワーク座標系で処理"),
// checked by the basic-model-in-work-coordinates state, and the OK label
// "&OK" ("これを基準に").
void file_dialog_hook_basic_model_coords(FileDialogRequest* request);
// The save dialog's check box, checked by the save-in-work-coordinates
// state: "Workpiece Coordinate" in English, the template's
// "保存時はワーク座標系で処理(DMEも対象)" in Japanese.
void file_dialog_hook_save_work_coords(FileDialogRequest* request);
