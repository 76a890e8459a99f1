// The steps around every new work (optimum work, load, initial work, the
// definition commands): discarding the old model, installing the new one,
// fitting the view to it and placing the control point on it, with the
// defining commands' shared preparation. This file owns `g_work_view_fit`
// (the per-axis display half-sizes and the generated table's size); the
// work itself is g_work_models[0].
#pragma once

#include <cstdint>

struct WorkModel;

struct WorkViewFit {
  double half_size[3] = {0, 0, 0};  // Hx, Hy, Hz of the last fit
  double table_size = 0;            // size of a generated table model
};

extern WorkViewFit g_work_view_fit;

// Kinds of place_control_point_on_new_work.
inline constexpr int32_t kNewWorkDefined = 0;  // reads "NEW CONTROL POINT"
inline constexpr int32_t kNewWorkLoaded = 1;   // reads "NEW CONTROL POINTD"

// When the work holds a model: deletes its display lists, frees the mesh-tool
// buffers, releases the model (nx 0), frees the list-id rows and clears a
// loaded basic model without notice. Nothing when nx is 0. Never fails.
void discard_work_model();

// Installs the model just made in g_work_models[0]: list ids, mesh-tool
// buffers, cutting contexts, fit_view_to_work, WorkExistsFlag 1, every block
// changed, the scene lists of a new placement, the current level's display
// request, the tool list when `with_tool_list` and "TOOL DISPLAY" is on, and
// the tool path lists that are shown. Never fails.
void finish_new_work(int32_t with_tool_list);

// Sets the display scale divisor, the fit zoom (with "FULL VIEW" ALL) and the
// table size from the work's box and placement. Never fails.
void fit_view_to_work();

// Puts the tool where the new work's `kind` setting says, updates the machine
// position and sets InitialControlPoint; a defined work writes its setting to
// the settings file at once. Never fails.
void place_control_point_on_new_work(int32_t kind);

// Copies the current positions, the program origin and the work coordinate
// system in use into RunStartPositions. Never fails.
void save_run_start_positions();

// The defining commands' preparation: work editing commands enabled, program
// origin from the work offset in use, machine position = program position,
// rotary cache, update_machine_position, RunStartPositions. Never fails.
void prepare_work_definition();

// Empties the work file name (when `clear_name`), sets the zoom to the fit
// zoom, discards the work, sets "UNDO" + 1 history levels, chooses the pitch
// and takes it as the current pitch. Returns the pitch to build with.
double begin_new_work_model(int32_t clear_name);

// The end of a defining command: a negative `result` shows "Memory over!"
// and leaves no work; else, when `onto_rotary_table` and "INPUT COORDINATE"
// is WORK in a rotated frame, the turn onto the rotary tables, then
// finish_new_work, the control point (kind defined), the view fit and the
// refreshes. Returns 1 installed, 0 failed.
int install_defined_work(int result, int32_t onto_rotary_table);

// The common tail of the work editing commands: every block changed, the
// current level's display request, scene lists of a new placement when
// `placement_changed`, the repaint. Never fails.
void finish_work_edit(int32_t placement_changed);

// The scene lists that follow the work's placement: 2, 25, 26, 21 to 24, 19,
// 18, 11 to 17, 27 and 3.
void mark_work_placement_lists();

// Sets every display-block changed byte of `work`. Never fails.
void mark_every_work_block_changed(WorkModel* work);

// Copies the box corners of `work` into the "INITIAL SIZE" corners of
// g_initial_work_definition. Never fails.
void copy_work_box_to_definition(const WorkModel& work);

// Restores g_work_view_fit. Never fails.
void reset_work_view_fit();
