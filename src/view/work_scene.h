// The work model in the scene: when the work's display is rebuilt, the list
// number of each changed block per history level, the point displays of
// "MESH MODE" and the basic model's list 33. GL thread only.
#pragma once

#include <cstdint>

#include "view/work_display_lists.h"

struct WorkModel;

// The frame's rebuild of the work: while "WORK DISPLAY" is not 0, clears the
// request of the current level and rebuilds by "MESH MODE" (0, 1 the changed
// blocks; 2 to 5 the point displays and 6 the diagnostic dexel lines into the
// level's single list).
void build_work_display();

// Rebuilds every changed block of `model`'s current level into the list
// numbers of `ids` (a new slot per level when the work keeps history) with
// `mode`. Returns 1, or -1 when memory failed: the pass state (nothing
// rebuilt, the changed flags kept) or a block's walk (the blocks drawn whole
// keep their new lists, the others keep their changed flags). Called while
// a pass runs (from a pumped message) it does nothing and returns 1.
int rebuild_dirty_work_block_lists(WorkModel* model, WorkDisplayListIds* ids, int32_t mode);

// The level's single list number (point and diagnostic modes).
uint32_t work_single_list_number(const WorkModel& model);

// Point displays of the X, Y and Z families (inside a list being compiled).
void draw_work_dexel_points_first();
void draw_work_dexel_points_second();
void draw_work_dexel_points_third();

// List 33: the basic model drawn as one block in the BASE colour. Nothing
// (the list stays marked) while a block pass runs.
void build_basic_model_list();

// Calls the block lists of the current level whose state is above 0.
void call_work_block_lists(const WorkModel& model, const WorkDisplayListIds& ids);
