// The .DMF height map: one height per point of a regular XY grid standing on
// a common base, read into an empty model record whose Z dexels run from the
// base up to each height and whose X and Y dexels are derived from them. The
// system only reads this format. Stateless: the caller owns the model.
#pragma once

#include "work_files/work_file_bytes.h"
#include "work_model/geometry.h"

struct WorkModel;

// The fixed header ahead of the heights.
inline constexpr int kDmfHeaderSize = 156;

// Reads a whole .DMF from `source` into `model`, an empty record whose
// level_count the caller has set, with `placement` (already chosen and
// cleaned by the caller): grid from the header (nz from the highest height,
// raised to 2), Z dexels (base, height) as float32 values, the ids of the
// upper boundaries at attribute level 2 or more (a uniform file also gives
// its attribute byte at level 1 or more), the X and Y dexels derived from the
// tops, Z dexels below the base emptied, the box in the model frame and the
// side flags (all 1 but Z min). The header and the body's length are checked
// before anything is allocated: nx and ny at least 2, a positive finite pitch,
// finite numbers where they are used, heights within float range.
// Returns 1; kWorkFileRefused for a file that fails a check or ends early; a
// code of init_work_grid or allocate_work_model; kWorkFileNoMemory when a
// working buffer or a heap list cannot be had. On failure the caller frees
// the record.
int read_dmf_work(ByteSource* source, WorkModel* model, const Transform3x4& placement);
