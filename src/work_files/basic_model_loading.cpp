// The basic model loader.
#include "work_files/basic_model_loading.h"

#include <cstdlib>
#include <utility>

#include "host/messages.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/stl_casting.h"
#include "work_model/basic_model_grid_offsets.h"
#include "work_model/dexel_tidy.h"
#include "work_model/work_extents.h"
#include "work_model/work_memory_budget.h"
#include "work_model/work_model.h"

// Reads the coordinate choice from the global setting, not from a parameter, so it gives the right
// frame only after load_stl_basic_model has put any override in place.
static StlSourceFrame source_frame_of(const WorkCoordinateFrame& frame) {
  StlSourceFrame source;
  source.work_coordinates = g_work_file_settings.import_coordinate == kCoordinateWork ? 1 : 0;
  source.rotated = frame.rotated;
  for (int i = 0; i < 9; i++) source.rotation[i] = frame.rotation[i];
  for (int i = 0; i < 3; i++) source.origin[i] = frame.origin[i];
  return source;
}

// Builds the basic model in `spare`. Returns 1 or a negative code.
static int build_basic_model(WorkModel* spare, const char* name, const WorkModel& reference, int32_t direction,
                             const WorkCoordinateFrame& frame, BasicModelGridMargin* margin) {
  // A code outside -3 to 3 is not an error: 4 or -5 becomes 0, the cast of all three families.
  if (direction < -3 || direction > 3) direction = 0;
  spare->placement = reference.placement;
  spare->pitch = reference.pitch;
  StlKind kind = detect_stl_kind(name);
  if (kind == kStlKindNone) return kWorkFileRefused;
  if (make_basic_model_grid(reference, spare, margin, nullptr) != 1) return kWorkGridInvalid;
  int code = init_work_grid_single_block(spare);
  if (code != 1) return code;
  code = allocate_work_model(spare);
  if (code != 1) return code;
  StlSourceFrame source = source_frame_of(frame);
  // From here on a failure is kept in `code` instead of returned at once, so that the import
  // transform is reset on every path and cannot reach a later import.
  set_stl_import_transform(&spare->placement, &source);
  // The extents also tell a file without facets, which is refused.
  code = read_adjusted_stl_extents(kind, name, spare->box_min, spare->box_max);
  // Whatever the extents reader returned, the caller sees a refusal; a failed cast keeps its own
  // code.
  if (code != 1) code = kWorkFileRefused;
  if (code == 1) code = cast_stl_model(spare, name, kind, direction, 1);
  reset_stl_import_transform();
  return code;
}

// Builds into a local spare, so the old model stays allocated beside the new one until the result
// is known.
int load_stl_basic_model(WorkModel* basic, const char* name, const WorkModel& reference, int32_t direction,
                         const WorkCoordinateFrame& frame) {
  int32_t override_value = g_import_coordinate_override.basic_model;
  bool overridden = override_value == kCoordinateMachine || override_value == kCoordinateWork;
  int32_t setting = g_work_file_settings.import_coordinate;
  if (overridden) {
    // Swapped in the global because source_frame_of reads it there; no return may come before the
    // restore below.
    g_work_file_settings.import_coordinate = override_value;
    g_import_coordinate_override.basic_model = kImportOverrideRunning;
  }
  int code = 0;
  BasicModelGridMargin margin;
  WorkModel spare;
  // Another ending leaves `code` at 0, which returns with `basic` untouched but the override
  // already used up.
  if (name_has_ending(name, ".STL")) code = build_basic_model(&spare, name, reference, direction, frame, &margin);
  if (overridden) {
    g_work_file_settings.import_coordinate = setting;
    g_import_coordinate_override.basic_model = kNoImportOverride;
  }
  if (code == 0) return 0;
  if (code != 1) {
    // The spare may be partly built, as after a failed cast.
    free_work_model(&spare);
    free_work_model(basic);
    basic->nx = 0;
    if (code == kWorkFileRefused) show_message(kDataDestroyedText, kDataDestroyedCaption);
    else if (code == kWorkOverMemoryBudget) show_message(kWorkOverMemoryBudgetText, kMemoryOverCaption);
    else show_message(kMemoryOverText, kMemoryOverCaption);
    return code;
  }
  update_placement_derived_fields(&spare);
  set_status_text("");
  free_work_model(basic);
  *basic = std::move(spare);
  // Written only on success: a failed load leaves the previous offsets standing.
  for (int axis = 0; axis < 3; axis++) g_basic_model_grid_offsets.line[axis] = margin.cells[axis];
  return 1;
}
