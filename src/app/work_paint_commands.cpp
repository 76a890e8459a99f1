// The work editing commands that colour the work: paint all (32789), strip
// the paint (32790), peel pen colours (32820) and the difference painting
// against the basic model (32893). They work on g_work_models[0] and the
// basic model; no state of their own.
#include <chrono>
#include <thread>

#include "app/command_handlers.h"
#include "app/command_helpers.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/sound_effect_files.h"
#include "app/new_work_steps.h"
#include "app/work_command_records.h"
#include "app/app_settings.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "simulation/tool_placement_cut.h"
#include "view/scene_lists.h"
#include "view/work_display_lists.h"
#include "work_files/basic_model_loading.h"
#include "work_model/difference_paint.h"
#include "work_model/pens_paint_peel.h"
#include "work_model/work_history.h"
#include "work_model/work_model.h"

namespace {

constexpr int32_t kPeelDialog = 219;
constexpr int32_t kDifferenceDialog = 271;
constexpr int kPaintEndPauseMs = 200;

bool no_display() { return g_startup_request.no_display != 0; }

// The brush (paint all) or the two spatula strokes (strip), before the
// repaint, each to its end.
void play_paint_sounds(int32_t id) {
  // Command 32789 is paint all; any other id gets the sounds of stripping, the same split as in
  // paint_work_command.
  if (id == 32789) {
    play_wave_sound("hake.wav", 1);
    return;
  }
  play_wave_sound("hera1.wav", 1);
  play_wave_sound("hera2.wav", 1);
}

// After the repaint: the tool is laid down after a short pause.
void play_paint_end_sound(int32_t id) {
  // With the sound off the pause is left out too, so the command ends at once.
  if (g_define_settings.sound == 0) return;
  stop_wave_sounds();
  std::this_thread::sleep_for(std::chrono::milliseconds(kPaintEndPauseMs));
  play_wave_sound(id == 32789 ? "kanoku.wav" : "heraoku.wav", 0);
}

}  // namespace

// Serves both paint all (32789) and strip. The order matters to the user: the work is changed, the
// stroke sounds play to their end, finish_work_edit shows the result, and then the tool is heard
// being laid down.
int paint_work_command(int32_t id, int64_t) {
  if (command_run_active()) return kCommandRefused;
  WorkModel& work = g_work_models[0];
  if (work.nx <= 0) return kCommandHandled;
  if (!no_display()) set_busy_cursor();
  if (id == 32789) paint_whole_work(&work);
  else peel_paint(&work);
  play_paint_sounds(id);
  finish_work_edit(0);
  play_paint_end_sound(id);
  if (!no_display()) set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}

int peel_pens_command(int32_t, int64_t parameter) {
  if (command_run_active()) return kCommandRefused;
  WorkModel& work = g_work_models[0];
  if (work.nx <= 0) return kCommandHandled;
  WorkEditSettings& s = g_work_edit_settings;
  bool dialog = !no_display();
  if (dialog) {
    // A result of 0 is a cancel and 1 takes the dialog's choice. Any other result is handled as if
    // there were no display: the pen comes from the command's parameter.
    int32_t shown = run_work_dialog(kPeelDialog);
    if (shown == 0) return kCommandHandled;
    dialog = shown == 1;
  }
  // The parameter replaces the stored pen, so the test for all pens below covers both ways in.
  if (!dialog) s.peel_pen = static_cast<int32_t>(parameter);
  if (!no_display()) set_busy_cursor();
  if (s.peel_pen == kPeelAllPens) {
    peel_all_pens(&work);
  } else if (!dialog) {
    peel_pen_colour(&work, s.peel_pen);
  } else {
    // The flags are indexed by pen number, so entry 0 is not used. With pens 2 and 5 ticked, the
    // work is gone through twice, once for each colour.
    for (int pen = 1; pen <= 15; pen++)
      if (s.peel_pen_flags[pen]) peel_pen_colour(&work, pen);
  }
  // With no display there is nothing to redraw and no cursor to restore, so the closing steps are
  // left out.
  if (no_display()) return kCommandHandled;
  finish_work_edit(0);
  set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}

int difference_paint_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  WorkModel& work = g_work_models[0];
  // A difference request from the start of the program skips the dialog; otherwise a result of 0
  // ends the command.
  if (g_startup_request.difference_request == 0 && run_work_dialog(kDifferenceDialog) == 0) return kCommandHandled;
  // The basic model is read on demand when only its name is known. One that is already loaded is
  // used as it is.
  if (g_basic_model.nx <= 0 && !g_file_names.basic_model.empty()) {
    if (load_stl_basic_model(&g_basic_model, g_file_names.basic_model.c_str(), work,
                             g_dme_data_shell_settings.stl_axis, current_work_coordinate_frame()) != 1)
      return kCommandHandled;
    mark_scene_display_list(kListBasicModel);
  }
  if (work.nx <= 0 || g_basic_model.nx <= 0) return kCommandHandled;
  // The state before painting goes into the history so that it can be undone. A work with a single
  // level has no room for that and is painted directly.
  if (effective_level_count(work) > 1) {
    set_status_text(ui_text("バックアップ中(C-Key=UNDO)", "Backup(C-Key=UNDO)"));
    if (push_work_history(&work) == 1) copy_previous_display_list_row(work, &g_work_display_list_ids);
    // Done after the push, as in the box cut, so that the contexts are prepared for the work as it
    // stands when painting begins.
    prepare_dexel_direction_contexts(&work);
    set_status_text("");
  }
  paint_difference(&work, g_basic_model);
  if (no_display()) return kCommandHandled;
  set_status_text(ui_text("描画データ作成中", "Generating Facets"));
  set_busy_cursor();
  finish_work_edit(0);
  set_mouse_cursor(kCursorArrow);
  set_status_text("Ready");
  return kCommandHandled;
}
