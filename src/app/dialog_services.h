// The dialogs as the commands call them: the file dialogs and the modal
// settings and work dialogs by template number (questions go through
// ask_question of host/messages.h). This file owns the installed service
// record; the dialogs install theirs at start-up. Until then (no display,
// tests) no dialog opens: the file dialogs and the settings dialogs answer
// Cancel, the work dialogs answer that they were not shown (the command then
// takes its settings as they stand, as an automatic run does).
#pragma once

#include <cstdint>
#include <string>

// What run_work_dialog returns besides 1 (OK) and 0 (Cancel).
inline constexpr int32_t kDialogNotShown = -1;

// File kinds of choose_file_to_open.
inline constexpr int32_t kOpenToolTable = 0;
inline constexpr int32_t kOpenController = 1;
inline constexpr int32_t kOpenWork = 2;
inline constexpr int32_t kOpenMachine = 4;
inline constexpr int32_t kOpenBasicModel = 5;
inline constexpr int32_t kOpenVice = 6;

// The dialogs' side. Every member may be null: a null member behaves as the
// default of its function below.
struct DialogServices {
  int32_t (*ask_file_to_open)(int32_t kind, std::string* path);
  int32_t (*ask_file_to_save)(int32_t kind, std::string* path, int32_t* filter_index);
  int32_t (*ask_nc_file_to_open)(std::string* path);
  int32_t (*run_dialog)(int32_t template_id);
};

// Makes `services` the dialog services; nullptr restores the defaults. Used
// in place, not copied.
void install_dialog_services(const DialogServices* services);

// The open dialog of `kind`, starting from *path. Returns 1 with the chosen
// path in *path, or 0 for Cancel (*path unchanged). Default: 0.
int32_t choose_file_to_open(int32_t kind, std::string* path);

// The save dialog of `kind` (1 the work). Returns 1 with *path and the
// chosen filter index (1 DME, 2 to 4 the STL forms, 5 and above the saver
// plug-ins), or 0 for Cancel. Default: 0.
int32_t choose_file_to_save(int32_t kind, std::string* path, int32_t* filter_index);

// The NC file dialog. Returns 1 with the chosen path, or 0. Default: 0.
int32_t choose_nc_file_to_open(std::string* path);

// Opens the modal dialog of template `template_id`. A settings dialog writes
// its records itself on OK. Returns 1 OK, 0 Cancel, or kDialogNotShown.
// Default: kDialogNotShown.
int32_t run_work_dialog(int32_t template_id);
