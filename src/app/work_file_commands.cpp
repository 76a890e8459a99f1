// The work file commands: loading a work file or making the initial work
// (32784), saving the work (32786), loading the basic model (32851) and a
// vice model (32904). State: the work (g_work_models[0]), the basic model
// and the names of g_file_names and g_work_command_names.
#include <string>

#include "app/command_handlers.h"
#include "app/command_outcome.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/dialog_services.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/new_work_steps.h"
#include "app/settings_file.h"
#include "app/view_area_services.h"
#include "app/window_texts.h"
#include "app/work_command_records.h"
#include "app/command_helpers.h"
#include "app/sound_effect_files.h"
#include "app/app_settings.h"
#include "host/machine_reader_services.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "app/plugin_commands.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "machine/current_tool.h"
#include "machine/machine_part_meshes.h"
#include "machine/machine_part_models.h"
#include "machine/tool_table.h"
#include "machine/work_offset_frames.h"
#include "nc/config/program_origin.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "work_files/basic_model_loading.h"
#include "work_files/compressed_work_files.h"
#include "work_files/dme_file.h"
#include "work_files/placement_files.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_model.h"

namespace {

// In these pairs the Japanese text comes first and the English second, the order in which text_of
// hands them to ui_text.
const char* const kMissingWorkCaption[2] = {"被切削材データが存在しません", "The Work data does not exist."};
const char* const kMissingWorkLogLine[2] = {" - 被切削材データが存在しません\n", " - The Work data does not exist.\n"};
const char* const kReadingWork[2] = {"WORK読み込み中", "Reading WORK"};
const char* const kReadingWork1[2] = {"WORK読み込み1", "Reading WORK1"};
const char* const kReadEnd[2] = {"WORK読み込み完了", "Read End"};
const char* const kGeneratingFacets[2] = {"描画データ作成中", "Generating Facets"};
const char* const kReady[2] = {"Ready", "Ready"};

const char* text_of(const char* const texts[2]) { return ui_text(texts[0], texts[1]); }

bool work_operation_requested() {
  const StartupRequest& r = g_startup_request;
  return r.move_request || r.rotate_request || r.paint_request || r.peel_pen;
}

// Resolves a command-line work name: the work folder, else the program
// folder after the question. Returns 1 with *path, 0 when the command ends.
int resolve_command_line_work(const std::string& name, std::string* path) {
  // The folder of the last load comes before the configured work folder, so a bare name is looked
  // for first where the user last worked.
  std::string folder = g_work_command_names.work_folder.empty() ? g_file_names.work_folder
                                                                : g_work_command_names.work_folder;
  std::string found = resolve_file_in_dir(folder, name);
  std::string program_side = g_file_names.program_folder + name;
  // True only when the program folder is the sole place that has the file. For "a.dme" with
  // folders "W/" and "P/", the question comes up if P/a.dme was found and neither W/a.dme nor
  // a.dme itself opens. When both folders are the same, no question is asked.
  bool only_program_side = found == program_side && !file_opens(folder + name) && !file_opens(name);
  if (!file_opens(found)) {
    g_command_outcome.work_file_not_opened = 1;
    g_preset_file_request = 0;
    // A run that also asks for a move, turn, paint or peel gets a log line instead of a message
    // box, so nothing waits for an answer.
    if (work_operation_requested()) {
      log_record_line(name.c_str(), text_of(kMissingWorkLogLine));
    } else {
      show_message(name.c_str(), text_of(kMissingWorkCaption));
    }
    return 0;
  }
  if (only_program_side && ask_question(name.c_str(), program_side_question()) != kQuestionYes) {
    g_preset_file_request = 0;
    return 0;
  }
  *path = found;
  return 1;
}

// The order decides: .DMF names are taken before the plug-ins are asked, while a plug-in that
// claims a .DME name wins over the built-in reader. Slot 1 gives kind 7. A name that nothing
// claims is read as STL.
int32_t work_kind_of(const std::string& name) {
  if (name_has_ending(name.c_str(), ".DMF") || name_has_ending(name.c_str(), ".DMFZ")) return kWorkKindDmf;
  int32_t slot = work_loader_slot_for_file(name.c_str());
  if (slot >= 0 && slot <= 2) return kWorkKindPluginFirst + slot;
  if (name_has_ending(name.c_str(), ".DME") || name_has_ending(name.c_str(), ".DMEZ")) return kWorkKindDme;
  return kWorkKindStl;
}

// The kind letter of a .DME while the work coordinates differ from the
// machine coordinates (the frame rotated or shifted): M presets "IMPORT
// COORDINATE" to machine, W and N to work. Returns the letter's kind, or
// kDmeKindNone (nothing changed).
int32_t preset_import_from_kind_letter(const std::string& path, int32_t kind, const WorkCoordinateFrame& frame) {
  if (kind != kWorkKindDme || (!frame.rotated && !frame.shifted)) return kDmeKindNone;
  // The letter also steers the later steps: without one, run_read_option_dialogs shows no .DME
  // dialog and the load request says that no import coordinate was chosen.
  int32_t letter = read_work_file_dme_kind(path.c_str());
  if (letter == kDmeKindMachine) g_work_file_settings.import_coordinate = kCoordinateMachine;
  if (letter == kDmeKindWork || letter == kDmeKindNeutral) g_work_file_settings.import_coordinate = kCoordinateWork;
  return letter;
}

// The read settings dialog of the file kind, when one is due: .DME with a
// kind letter and "DME SELECT", STL with "STL SELECT", .DMF with "DMF
// SELECT" while the work coordinates differ. Returns 0 when it was
// cancelled.
int run_read_option_dialogs(int32_t kind, int32_t letter, const WorkCoordinateFrame& frame) {
  // Only a result of 0 counts as cancelled; when no dialog is due, the result stays
  // kDialogNotShown.
  int32_t result = kDialogNotShown;
  const DmeDataShellSettings& s = g_dme_data_shell_settings;
  const bool differ = frame.rotated || frame.shifted;
  // Dialog 288 serves both .DME and .DMF, so the kind is published while it is open and withdrawn
  // afterwards.
  g_work_command_names.reading_kind = kind;
  if (kind == kWorkKindDme && letter != kDmeKindNone && s.dme_select) result = run_work_dialog(288);
  else if (kind == kWorkKindStl && s.stl_select) result = run_work_dialog(282);
  else if (kind == kWorkKindDmf && s.dmf_select && differ) result = run_work_dialog(288);
  g_work_command_names.reading_kind = 0;
  return result != 0;
}

// The loaded work dictates the pitch. A pitch of 0.5 gives a cell area of 0.25 and, with the
// automatic move pitch on and a factor of 2, a move pitch of 1. The setting is overwritten as
// well, so the next load request carries this pitch. The tool geometry is chosen again because it
// depends on the pitch.
void take_loaded_pitch(const WorkModel& work) {
  PitchSettings& p = g_pitch_settings;
  p.work_pitch = work.pitch;
  p.work_pitch_setting = work.pitch;
  p.cell_area = work.pitch * work.pitch;
  if (p.auto_move_pitch) p.move_pitch = p.move_pitch_factor * work.pitch;
  select_tool_geometry(g_tool_table.current_pot, work.pitch);
}

// Reads the file into a spare record and, only when it was read whole,
// puts it in place of the work. Returns the loader's result.
int read_work_into_place(const std::string& name, const WorkCoordinateFrame& frame, int32_t letter) {
  WorkModel loaded;
  // One level for the current state plus one for each undo step: 3 undo steps need 4 levels.
  loaded.level_count = g_define_settings.undo + 1;
  WorkLoadRequest request;
  request.pitch = g_pitch_settings.work_pitch_setting;
  request.direction = g_dme_data_shell_settings.stl_axis;
  request.frame = frame;
  request.import_coordinate_chosen = letter != kDmeKindNone ? 1 : 0;
  int result = load_routed_work_file(&loaded, name.c_str(), request);
  if (result != 1) {
    // The spare record may be partly filled, so it is freed here; the current work has not been
    // touched.
    free_work_model(&loaded);
    return result;
  }
  // The old work is released only now that the new one is complete, and before the move assignment
  // replaces its record.
  discard_work_model();
  g_work_models[0] = std::move(loaded);
  return 1;
}

// The closing steps shared by file loads and plug-in loads. The repaint comes between the two
// status texts because it is the long step that "Generating Facets" announces.
void finish_load(int32_t kind) {
  g_startup_request.start_position_given = 0;
  set_program_origin_from_work_offset();
  save_run_start_positions();
  compute_view_rotation_centre();
  g_view_state.zoom = g_view_state.fit_zoom;
  set_status_text(text_of(kGeneratingFacets));
  repaint_view_area();
  play_wave_sound("workset.wav", 0);
  refresh_menu_checks();
  set_status_text(text_of(kReady));
  if (kind == kWorkKindDme) write_matrix_txt(g_work_models[0], nullptr);
  // Images saved later take the work's name without its extension; with no work name the former
  // base name stays.
  if (!g_file_names.work_file.empty())
    g_work_command_names.image_base_name = name_without_extension(g_file_names.work_file);
  refresh_window_title();
}

// Reads the work file `path`; the option dialogs open unless the name came
// from the command line.
int load_named_work(const std::string& path, bool from_command_line) {
  WorkCoordinateFrame frame = current_work_coordinate_frame();
  int32_t kind = work_kind_of(path);
  int32_t letter = preset_import_from_kind_letter(path, kind, frame);
  // The import preset above is applied to command-line loads too; only the dialogs are left out. A
  // cancel ends here, before the work folder and kind are recorded.
  if (!from_command_line && !run_read_option_dialogs(kind, letter, frame)) {
    g_preset_file_request = 0;
    return kCommandHandled;
  }
  // Recorded before the reading, so a file that fails to load still moves the folder in which the
  // next command-line name is looked up.
  g_work_command_names.work_folder = path_drive_and_dir(path);
  g_work_command_names.work_kind = kind;
  g_preset_file_request = 0;
  set_busy_cursor();
  enable_work_menu_items(0);
  // Kinds 6 to 8 belong to the plug-in loaders and skip the built-in reading with its pitch, box
  // and control point steps; they go straight to finish_load.
  if (kind < kWorkKindPluginFirst || kind > kWorkKindPluginFirst + 2) {
    set_status_text(text_of(kReadingWork));
    if (read_work_into_place(path, frame, letter) != 1) {
      g_command_outcome.work_file_not_opened = 1;
      // On a failure the former work is still in place if there was one. The menu items are
      // switched as after a deletion only when there is no work.
      if (g_work_models[0].nx <= 0) enable_work_menu_items(1);
      set_mouse_cursor(kCursorArrow);
      return kCommandHandled;
    }
    WorkModel& work = g_work_models[0];
    set_status_text(text_of(kReadingWork1));
    // The pitch settings have to match the loaded work before finish_new_work goes on with it.
    take_loaded_pitch(work);
    copy_work_box_to_definition(work);
    finish_new_work(0);
    set_status_text(text_of(kReadEnd));
    place_control_point_on_new_work(kNewWorkLoaded);
  }
  finish_load(kind);
  set_mouse_cursor(kCursorArrow);
  return kCommandHandled;
}

// The initial work of the command line's -D (box or cylinder).
int create_initial_work() {
  const InitialWorkDefinition& d = g_initial_work_definition;
  int32_t kind = g_startup_request.work_definition_kind;
  g_preset_file_request = 0;
  // Corners out of order and unknown kinds are turned down before prepare_work_definition, so a
  // bad definition leaves the current work as it is.
  if (kind == kWorkDefinitionBlock && !box_corners_in_order(d.box_min, d.box_max)) return kCommandHandled;
  if (kind != kWorkDefinitionBlock && kind != kWorkDefinitionCylinder) return kCommandHandled;
  prepare_work_definition();
  double pitch = begin_new_work_model(0);
  WorkModel& work = g_work_models[0];
  int result;
  if (kind == kWorkDefinitionBlock) {
    double box[6] = {d.box_min[0], d.box_min[1], d.box_min[2], d.box_max[0], d.box_max[1], d.box_max[2]};
    result = create_box_work_identity(&work, box, pitch);
  } else {
    result = create_cylinder_work(&work, cylinder_of_definition(d), pitch);
  }
  install_defined_work(result, 0);
  return kCommandHandled;
}

WorkSaveRequest save_request(int32_t stl_mode) {
  WorkSaveRequest request;
  // An override of 0 or more wins over the export setting. save_work_command puts it back to -1
  // after every save that it runs, so it holds for one save only.
  int32_t override = g_startup_request.export_coordinate_override;
  request.stl_mode = stl_mode;
  request.in_work_coordinates = override >= 0 ? override : g_work_file_settings.export_coordinate;
  request.frame = current_work_coordinate_frame();
  return request;
}

// Saves `work`; a form the savers cannot write (an STL name with the DME
// mode) is reported here, the other failures by the savers.
void save_and_report(const WorkModel& work, const std::string& name, int32_t stl_mode) {
  int result = save_work_file(work, name.c_str(), save_request(stl_mode));
  // Every failure is noted in the command outcome, whether or not a message is shown for it.
  if (result != 1) g_command_outcome.output_not_written = 1;
  bool height_map = name_has_ending(name.c_str(), ".DMF") || name_has_ending(name.c_str(), ".DMFZ");
  if (result == kWorkSaveUnsupported && !height_map) show_message(name.c_str(), kSaveErrorCaption);
}

void save_through_plugin(int32_t slot, SaveParameterRecord* record) {
  if (hand_save_record_to_saver_plugin(slot, record) != 1) record->words[0] = 1;
}

bool has_folder(const std::string& name) { return name.find('/') != std::string::npos || name.find('\\') != std::string::npos; }

void save_automatic(int64_t mode) {
  std::string name = g_file_names.save_file;
  // A name without a slash or backslash is placed in the work folder; one that has either is used
  // as given.
  if (!has_folder(name)) name = g_file_names.work_folder + name;
  const WorkModel& work = g_work_models[0];
  // Modes from 5 up select a plug-in slot: 5 is slot 0, 7 is slot 2. This comes before the check
  // for a work, so the plug-in is called even when there is none.
  if (mode >= 5) {
    SaveParameterRecord record;
    save_through_plugin(static_cast<int32_t>(mode - 5), &record);
    return;
  }
  if (work.nx <= 0) return;
  // Modes 2 to 4 become STL modes 0 to 2 and mode 1 becomes -1. For other endings the mode is
  // dropped, and the name alone tells the saver the form.
  int32_t stl_mode = name_has_ending(name.c_str(), ".STL") ? static_cast<int32_t>(mode - 2) : 0;
  save_and_report(work, name, stl_mode);
}

void save_interactive() {
  SaveParameterRecord record;
  record.words[1] = 1;
  std::string name = g_file_names.save_file;
  // The loaded work's file name is offered first; the last save name is offered only when no work
  // name is known.
  if (!g_file_names.work_file.empty()) name = path_file_name(g_file_names.work_file, 0);
  int32_t filter = 0;
  if (choose_file_to_save(1, &name, &filter) == 1) {
    g_file_names.save_file = name;
    // The dialog's filter follows the numbering of the automatic modes: above 4 it selects plug-in
    // slot filter - 5, otherwise filter - 2 is the STL mode. Here that mode is passed on whatever
    // the name's ending is.
    if (filter > 4) save_through_plugin(filter - 5, &record);
    else if (g_work_models[0].nx > 0) save_and_report(g_work_models[0], name, filter - 2);
  }
  record.words[1] = 0;
}

}  // namespace

int load_work_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  int32_t preset = g_preset_file_request;
  // A preset request takes precedence over the command line. The command-line name is used once:
  // work_given goes from 1 to 2 below, so a later call opens the file dialog.
  bool from_command_line = preset == 0 && g_startup_request.work_given == 1;
  std::string& name = g_file_names.work_file;
  // The dialog and the name resolution work on a copy. A cancelled choice leaves the stored name
  // alone, and a resolved command-line path is used for reading without replacing the name that
  // was given.
  std::string path = name;
  if (preset != 0 || from_command_line) {
    if (from_command_line) g_startup_request.work_given = 2;
    // Only preset 1 asks for a load; other values are cleared and dropped.
    if (preset != 0 && preset != 1) {
      g_preset_file_request = 0;
      return kCommandHandled;
    }
    if (name.empty()) return create_initial_work();
    if (from_command_line && resolve_command_line_work(name, &path) != 1) return kCommandHandled;
  } else {
    int chosen = choose_file_to_open(kOpenWork, &path);
    if (chosen == 1) {
      name = path;
      // A newly chosen work drops the basic model's names and greys the difference painting
      // (32893) until a basic model is loaded again.
      g_file_names.basic_model.clear();
      g_file_names.basic_model_title.clear();
      set_menu_item_greyed(&g_main_menu, 32893, 1);
    }
    repaint_view_area();
    refresh_menu_checks();
    if (chosen != 1) return kCommandHandled;
  }
  int result = load_named_work(path, from_command_line);
  // The import override holds for one load, so it is withdrawn whatever the result was.
  g_import_coordinate_override.work = kNoImportOverride;
  return result;
}

int save_work_command(int32_t, int64_t parameter) {
  if (command_run_active()) return kCommandRefused;
  // A parameter of 1 or more saves without asking, under the stored save name, and selects the
  // form; 0 or less opens the file dialog.
  if (parameter >= 1) {
    set_busy_cursor();
    save_automatic(parameter);
    set_mouse_cursor(kCursorArrow);
  } else {
    save_interactive();
  }
  g_startup_request.export_coordinate_override = -1;
  return kCommandHandled;
}

int load_basic_model_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  std::string name = g_file_names.basic_model;
  // A preset request loads the stored name without the dialog and is used up by doing so.
  if (g_preset_file_request != 0) {
    g_preset_file_request = 0;
  } else if (choose_file_to_open(kOpenBasicModel, &name) != 1) {
    return kCommandHandled;
  }
  // The difference model and the old basic model are both released before the reading. A failed
  // load therefore leaves no basic model, and no difference model made from an earlier one.
  if (g_difference_basic_model.nx != 0) {
    free_work_model(&g_difference_basic_model);
    g_difference_basic_model = WorkModel();
  }
  if (g_basic_model.nx != 0) {
    free_work_model(&g_basic_model);
    g_basic_model = WorkModel();
  }
  // Stored before the reading, so the name remains after a failure and difference_paint_command
  // can try it again.
  g_file_names.basic_model = name;
  int result = load_stl_basic_model(&g_basic_model, name.c_str(), g_work_models[0],
                                    g_dme_data_shell_settings.stl_axis, current_work_coordinate_frame());
  if (result != 1) return kCommandHandled;
  mark_scene_display_list(kListBasicModel);
  set_mouse_cursor(kCursorArrow);
  // The title holds the file name only, cut to 64 bytes.
  g_file_names.basic_model_title = path_file_name(name, 1).substr(0, 64);
  update_status_bar_parts();
  if (!name.empty()) set_menu_item_greyed(&g_main_menu, 32893, 0);
  return kCommandHandled;
}

int load_vice_model_command(int32_t, int64_t) {
  if (command_run_active()) return kCommandRefused;
  MachinePartModels& parts = g_machine_part_models;
  std::string name = parts.vice_model_files[0];
  if (choose_file_to_open(kOpenVice, &name) == 1) {
    // The old vice models are freed before the file name and count change. Only the first entry is
    // filled, so a chosen file replaces the whole set of vices.
    free_vice_models();
    parts.vice_model_files[0] = name;
    parts.vice_model_count = 1;
    parts.vices_chosen = 1;
    mark_scene_display_list(kLastTableDisplayList);
    load_vice_models();
  }
  refresh_window_title();
  repaint_view_area();
  return kCommandHandled;
}
