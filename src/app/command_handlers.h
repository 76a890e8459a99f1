// The handlers of the command table's work, NC program, definition-file,
// settings and display commands, each of the form the table calls: the
// command id and the long parameter in, kCommandHandled or kCommandRefused
// out. Stateless declarations; each handler's file says what it owns.
#pragma once

#include <cstdint>

// NC program selection, optimum work and verify report (nc_program_commands).
int select_nc_program_command(int32_t id, int64_t parameter);      // 32771, 32772
int verify_report_command(int32_t id, int64_t parameter);          // 32773

// Work files (work_file_commands).
int load_work_command(int32_t id, int64_t parameter);              // 32784
int save_work_command(int32_t id, int64_t parameter);              // 32786
int load_basic_model_command(int32_t id, int64_t parameter);       // 32851
int load_vice_model_command(int32_t id, int64_t parameter);        // 32904

// Work definitions (work_definition_commands).
int define_two_point_work_command(int32_t id, int64_t parameter);  // 32787
int define_cylinder_work_command(int32_t id, int64_t parameter);   // 32896
int define_origin_work_command(int32_t id, int64_t parameter);     // 32911

// Work editing (work_edit_commands, work_paint_commands).
int rotate_work_command(int32_t id, int64_t parameter);            // 32826
int move_work_command(int32_t id, int64_t parameter);              // 32827
int offset_work_command(int32_t id, int64_t parameter);            // 32788
int cut_work_by_box_command(int32_t id, int64_t parameter);        // 32906
int paint_work_command(int32_t id, int64_t parameter);             // 32789, 32790
int peel_pens_command(int32_t id, int64_t parameter);              // 32820
int difference_paint_command(int32_t id, int64_t parameter);       // 32893
int work_enable_command(int32_t id, int64_t parameter);            // 32905

// Definition files, settings dialogs, toggles and the rest
// (definition_file_commands, display_commands).
int load_definition_file_command(int32_t id, int64_t parameter);   // 32781 to 32783
int settings_dialog_command(int32_t id, int64_t parameter);        // the dialogs of the settings table
int pitch_dialog_command(int32_t id, int64_t parameter);           // 138
int control_point_dialog_command(int32_t id, int64_t parameter);   // 154
int display_toggle_command(int32_t id, int64_t parameter);         // 32872, 32879, 32883
int tool_centre_control_command(int32_t id, int64_t parameter);    // 32897 to 32899
int nccom_data_command(int32_t id, int64_t parameter);             // 32931
int open_help_command(int32_t id, int64_t parameter);              // 801, 32821
int open_editor_command(int32_t id, int64_t parameter);            // 32813
int save_image_command(int32_t id, int64_t parameter);             // 32889

// 1 while a run is active: the commands that change the work or a
// definition file refuse themselves then.
bool command_run_active();
