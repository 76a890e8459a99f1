// The undo ring of a WorkModel: selecting, pushing and stepping back history
// levels. The levels themselves are allocated by work_model.cpp.
#pragma once

struct WorkModel;

// Points the family views, box_max, box_min and side_flags at the entries of
// current_level. Changes no data.
void select_work_history_level(WorkModel* model);

// Makes the next level of the ring a copy of the current one (heap lists deep
// copied, block states row copied) and makes it current.
// Returns 1; 0 for a ring of one level (nothing done); -1 when the copies of
// the heap lists cannot be allocated (nothing changed: the previous level
// stays current and the next level keeps what it held).
int push_work_history(WorkModel* model);

// Makes the previous level current (undo); below level 0 it comes round to
// highest_level.
void step_back_work_history(WorkModel* model);
