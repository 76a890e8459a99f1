// The offset of the work: growing it by a distance (in every direction, along
// Z, or in the XY plane) or shrinking it, built in the OffsetMarginModel on a
// grid widened by enough cells, which then replaces the work. The work and
// the margin model are owned by work_model.cpp; this file fills and hands
// over the margin model within one command.
#pragma once

#include <cstdint>

#include "work_model/offset_kernels.h"

struct WorkModel;

// A request the offset cannot serve: a mode other than 1-3 for a growth, a
// distance that is not a finite number, a margin below 0, or a target grid
// that is not the source's grid widened by the margin.
constexpr int kOffsetRequestInvalid = -10301;

// Copies every dexel of the current level of `source`'s three families, with
// its values, attributes and ids unchanged, into the current level of
// `target` at the grid position shifted by `margin` on both cross axes
// (the Z dexel (ix, iy) goes to (ix + margin, iy + margin), and so on). The
// values stay as they are: both grids share their absolute coordinates.
// Returns 1; kOffsetRequestInvalid when either model holds nothing, the
// margin is below 0 or the target grid has fewer than the source's lines +
// 2 margin on an axis (nothing copied); kOffsetMemory when a heap list cannot
// be had (the dexels already copied stay).
int copy_work_into_margin_grid(const WorkModel& source, int32_t margin, WorkModel* target);

// Builds the offset of `source` by `distance` r in `mode` in `target`, which
// already holds the margin copy (copy_work_into_margin_grid with n for r > 0,
// with 0 otherwise; n = ceil(|r| / pitch) is the reach in cells). Runs the
// kernels (run_offset_kernels), then after a growth along Z makes the X and Y
// families consistent with the Z family, after a horizontal growth the Z
// family with the X and Y families, and in every case merges close runs.
// Every boundary the offset writes has attribute 0 and id 0. The source is
// not changed. Marks a model operation as in progress while it runs.
// Returns 1; kOffsetRequestInvalid (nothing done); kOffsetMemory or
// kOffsetTooManyBoundaries (the target is then partly offset and must be
// discarded).
int offset_work_model(const WorkModel& source, int32_t n, int32_t mode, double distance, WorkModel* target);

// Steps of the offset command up to the hand-over: sets up the
// g_offset_margin_model (one history level, the work's pitch and placement,
// nx + 2n, ny + 2n, nz + 2n lines from origin - n·pitch when growing, the
// work's grid when shrinking), copies the work into it, runs
// offset_work_model with the progress caption "Offset" (Japanese
// "オフセット中") over 3 × the sum of the work's three dexel counts, and
// makes the margin model's box its whole grid, its side flags 0 and its
// placement-derived fields the work's. The caller releases the basic model
// first (the shell's clear_basic_model) and then hands the result over with
// adopt_offset_margin_model.
// Returns 1 (the margin model holds the result); 0 when the work holds
// nothing or the distance is exactly 0 (nothing done); kOffsetRequestInvalid
// for a mode other than 1-3 or a distance that is not finite; a code of
// init_work_grid or allocate_work_model, kOffsetMemory or
// kOffsetTooManyBoundaries. On every failure the margin model is released
// and its nx is 0, and the work is unchanged.
int build_offset_margin_model(const WorkModel& work, double distance, int32_t mode);

// Replaces `work` by the built margin model: releases the work and puts the
// result in its record with as many history levels as the work had (level 0
// current, the only one filled); when memory for those levels cannot be had,
// the margin model's record with its one level is moved over instead. The
// margin model is then empty (nx 0). The caller drops the work's display
// lists before and refreshes the view and the cutting contexts after.
// Returns 1, or 0 when no margin model is built (the work is unchanged).
int adopt_offset_margin_model(WorkModel* work);
