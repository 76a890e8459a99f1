// The undo ring: level selection, push (copy of the current level into the
// next) and step back.
#include "work_model/work_history.h"

#include <algorithm>
#include <cstring>

#include "work_model/work_model.h"

// Keeps the undo levels as slots of one ring, with the model holding bare pointers into the slot
// in use. A push fills the next slot from the current one and moves on; a step back only changes
// the index. Both end by calling the selection again, since the views would otherwise still point
// at the level just left. The pointers aim into the levels vector, so they hold only while that
// vector is not resized or cleared.
void select_work_history_level(WorkModel* model) {
  WorkHistoryLevel& level = model->levels[model->current_level];
  model->z_family = &level.z_family;
  model->x_family = &level.x_family;
  model->y_family = &level.y_family;
  model->box_max = level.box_max;
  model->box_min = level.box_min;
  model->side_flags = &level.side_flags;
}

int push_work_history(WorkModel* model) {
  int32_t from = model->current_level;
  // After the last level the ring wraps to 0 and overwrites what was there: with three levels,
  // pushes go 0, 1, 2, 0.
  int32_t to = from + 1 == effective_level_count(*model) ? 0 : from + 1;
  if (to == from) return 0;
  WorkHistoryLevel& source = model->levels[from];
  WorkHistoryLevel& target = model->levels[to];
  // Every allocation first, so that a failure leaves both levels as they were.
  HeapListCopy z_copy, x_copy, y_copy;
  if (copy_heap_lists(source.z_family, &z_copy) != 1 || copy_heap_lists(source.x_family, &x_copy) != 1 ||
      copy_heap_lists(source.y_family, &y_copy) != 1)
    return -1;
  model->current_level = to;
  model->highest_level = std::max(model->highest_level, to);
  // Each level owns one row of the table; level 2 starts at 2 * kBlockStatesPerLevel. The rows
  // cannot overlap because to differs from from.
  std::memcpy(&model->block_states[static_cast<uint64_t>(to) * kBlockStatesPerLevel],
              &model->block_states[static_cast<uint64_t>(from) * kBlockStatesPerLevel],
              kBlockStatesPerLevel * sizeof(int32_t));
  overwrite_dexel_family(&target.z_family, source.z_family, &z_copy);
  overwrite_dexel_family(&target.x_family, source.x_family, &x_copy);
  overwrite_dexel_family(&target.y_family, source.y_family, &y_copy);
  std::memcpy(target.box_max, source.box_max, sizeof(target.box_max));
  std::memcpy(target.box_min, source.box_min, sizeof(target.box_min));
  target.side_flags = source.side_flags;
  select_work_history_level(model);
  return 1;
}

void step_back_work_history(WorkModel* model) {
  model->current_level = model->current_level - 1;
  // Wraps to the highest level ever filled, not to the last one allocated: after two pushes in a
  // ring of five, stepping back visits 1, 0, then 2.
  if (model->current_level < 0) model->current_level = model->highest_level;
  select_work_history_level(model);
}
