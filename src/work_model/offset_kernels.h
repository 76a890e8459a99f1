// The kernels of the offset: growing or shrinking the material of a source
// model into a target model, dexel family by dexel family, shared by the
// offset of the work and the cell offset of difference painting. Keeps no
// state; both models belong to the caller.
#pragma once

#include <cstdint>

struct WorkModel;

// Direction modes of a growth.
constexpr int32_t kOffsetModeNormal = 1;      // a ball: every direction
constexpr int32_t kOffsetModeZ = 2;           // along Z only
constexpr int32_t kOffsetModeHorizontal = 3;  // a disc in the XY plane

// Failures of the kernels (the target is then partly offset but valid, and
// must be discarded; the source is never changed).
constexpr int kOffsetMemory = -1;             // working memory or a heap list
constexpr int kOffsetTooManyBoundaries = -2;  // a list would pass 10000

// One run of the kernels.
struct OffsetKernelRequest {
  const WorkModel* source;  // read only
  WorkModel* target;        // holds the source's copy, shifted by `shift`
  int32_t shift;            // target grid line = source grid line + shift, every axis
  int32_t reach;            // offsets of -reach ... +reach cells are tried
  double distance;          // r: above 0 grows, 0 or below shrinks by |r|
  int32_t mode;             // growth only: a kOffsetMode value
  int32_t keep_within_grid; // 1: after every union the list is kept within the
                            // target's first grid line - 0.1 and last + 0.1
};

// Runs the kernels of the request, in their order, on the current levels:
// for growth in mode 1 a ball of radius r swept along every run of every
// family, in mode 2 the Z runs lengthened by r and the X and Y dexels copied
// 1 ... trunc(r / pitch) cells up and down along Z, in mode 3 a disc of
// radius r in XY; for shrinking, balls of radius |r| around every boundary
// point removed. Every target dexel that a piece reaches is stored with
// attribute 0 and id 0 on every boundary. After each row the progress grows
// (by the source family's dexel count per kernel), the display is refreshed
// and, while g_long_work_pump_enabled is set, messages are pumped. The
// families are not made consistent nor merged here.
// Returns 1, kOffsetMemory or kOffsetTooManyBoundaries (see above). The
// caller checks the grids: same pitch, target lines = source lines + 2 shift
// on every axis, both models allocated, mode 1-3 for growth.
int run_offset_kernels(const OffsetKernelRequest& request);
