// The movie settings dialog.
#include "ui/movie_settings_dialog.h"

#include "ui/dialog_templates.h"

// Edits the movie settings through a working copy. load copies g_video_settings into working_,
// clicked flips flags in that copy, and show redraws the check boxes and the file name from it.
// Only accept writes back to g_video_settings, so closing the dialog without it leaves the
// settings as they were. load has to run before clicked or accept, because both build on the copy
// it makes.
const char* MovieSettingsDialogLogic::english_caption() const {
  return find_dialog_template(kMovieSettingsTemplate)->english_caption;
}

void MovieSettingsDialogLogic::build_template(DialogModel* model) {
  model->template_id = kMovieSettingsTemplate;
  model->caption = "動画保存設定(暫定仕様)";
  add_dialog_control(model, 1453, kControlGroup, "動画保存のタイミング");
  const char* timing[4] = {"工具交換時", "軸方向の変化時", "NCブロックごと", "描画ごとに"};
  for (int i = 0; i < 4; i++) add_dialog_control(model, kMovieTimingBoxes[i], kControlCheckBox, timing[i]);
  add_dialog_control(model, 1454, kControlGroup, "動画ファイル名");
  add_dialog_control(model, kMovieNameLabel, kControlStatic, "");
  add_dialog_control(model, kMovieAutoNameBox, kControlCheckBox, "自動ネーミング");
  add_dialog_control(model, kMovieKeepDialogBox, kControlCheckBox, "重複ダイアログを残す");
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "&CANCEL");
}

std::vector<ControlText> MovieSettingsDialogLogic::english_texts() const {
  return {{1453, "Timing of one frame"}, {1404, "Tool Change"}, {1405, "Axis Change"}, {1406, "1 Block"},
          {1408, "Update"}, {1454, "File Name"}, {kMovieAutoNameBox, "Auto Name"},
          {kMovieKeepDialogBox, "Keep Dialog"}};
}

void MovieSettingsDialogLogic::show(DialogModel* model) const {
  for (int i = 0; i < 4; i++) set_control_checked(model, kMovieTimingBoxes[i], working_.frame_timing[i] != 0);
  set_control_checked(model, kMovieAutoNameBox, working_.name_after_nc != 0);
  set_control_checked(model, kMovieKeepDialogBox, working_.keep_dialog != 0);
  // Update disables the other three timing boxes, while block disables only tool. Disabling does
  // not clear a flag: with tool and update both ticked, tool stays ticked and becomes clickable
  // again once update and block are off.
  const int32_t block = working_.frame_timing[2], update = working_.frame_timing[3];
  set_control_enabled(model, kMovieTimingBoxes[0], block == 0 && update == 0);
  set_control_enabled(model, kMovieTimingBoxes[1], update == 0);
  set_control_enabled(model, kMovieTimingBoxes[2], update == 0);
  set_control_text(model, kMovieNameLabel, make_movie_file_name(working_.name_after_nc));
}

void MovieSettingsDialogLogic::load(DialogModel* model) {
  working_ = g_video_settings;
  show(model);
}

void MovieSettingsDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int i = 0; i < 4; i++)
    if (id == kMovieTimingBoxes[i]) working_.frame_timing[i] = working_.frame_timing[i] != 0 ? 0 : 1;
  if (id == kMovieAutoNameBox) working_.name_after_nc = working_.name_after_nc != 0 ? 0 : 1;
  if (id == kMovieKeepDialogBox) working_.keep_dialog = working_.keep_dialog != 0 ? 0 : 1;
  show(model);
}

int32_t MovieSettingsDialogLogic::accept(DialogModel*) {
  VideoSettings& v = g_video_settings;
  // Rebuilt from zero as the sum of the four flags: tool and axis ticked give 2, none ticked gives
  // 0. A box that is ticked but disabled still counts.
  v.recording_timing = 0;
  for (int i = 0; i < 4; i++) {
    v.frame_timing[i] = working_.frame_timing[i];
    v.recording_timing += working_.frame_timing[i];
  }
  v.name_after_nc = working_.name_after_nc;
  v.keep_dialog = working_.keep_dialog;
  return 1;
}
