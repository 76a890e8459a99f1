// The partitions of the large machine part meshes for fast tests: the 19
// regions of the first rotary table by the thirds of its box, the free box
// that a basic model leaves around the work's place, and the 18 regions of a
// basic model around that box. Pure functions: this file owns no state.
#pragma once

#include <cstdint>

#include "machine/part_mesh_records.h"
#include "work_files/stl/stl_records.h"

// The regions are numbered alike for both splits, by where a triangle lies on
// each axis (low side, middle, high side): middle layer 0 x low, 1 y low,
// 3 x high, 4 y high, 14 to 17 the corners (x low y low, x low y high, x high
// y low, x high y high); bottom layer 2 centre, 6 x low, 7 x high, 8 y low,
// 9 y high; top layer 5 centre, 10 x low, 11 x high, 12 y low, 13 y high;
// 18 the middle of the first rotary table (a basic model's middle is 0).
// On each axis the high side is tested first, then the low side.

// The region (0 to 18) of `triangle` (nine doubles) in the first rotary table
// whose box is [box_min, box_max]: with t1 = min + (max - min) / 3 and
// t2 = min + 2 (max - min) / 3 per axis, the triangle lies on the high side
// when all its vertices are >= t2, on the low side when all are <= t1, else
// in the middle.
int table1_region_of(const double* triangle, const double* box_min, const double* box_max);

// The region (0 to 17) of `triangle` in a basic model whose free box is
// [free_min, free_max]: on the high side of an axis when all its vertices are
// >= free_max, on the low side when all are <= free_min, else in the middle.
int basic_region_of(const double* triangle, const double* free_min, const double* free_max);

// Writes to `box_min`, `box_max` the box around `point` that the `count`
// triangles leave free, starting from -1e11 to +1e11 on each axis. Each
// triangle, with its vertex box [tmin, tmax], limits the box on the axis of
// its largest gap to the point (x on a tie, then y): the gap is point - tmax
// when positive (the triangle lies below: box_min becomes at least tmax), else
// tmin - point when positive (above: box_max becomes at most tmin), else 0
// (the point lies within the triangle's extent on every axis: box_min becomes
// at least tmax on x). So every triangle lies outside the open box: a box
// strictly inside it touches no triangle, and a model that encloses the point
// gives a box inside the enclosed space on every axis. The result does not
// depend on the order of the triangles; it may be empty (min above max).
// Nothing is read for a count below 1. Never fails.
void free_box_around_point(int64_t count, const StlFacet* triangles, const double* point, double* box_min,
                           double* box_max);

// Sorts the triangles of `mesh` into regions[0..19) by table1_region_of
// against the box of `mesh`: each region gets copies of its triangles in a
// fresh mesh with its own box (from +1e9 and -1e9), bounds and falling order;
// an empty region gets no arrays, count 0 and the box (+1e9, -1e9).
// Returns 1 with every region replaced; kStlRefused or kStlNoMemory as
// prepare_part_mesh fails, with every region left unchanged.
int split_table1_regions(const StlMesh& mesh, PartMesh* regions);

// As split_table1_regions, into regions[0..18) by basic_region_of against the
// free box [free_min, free_max]. Returns as split_table1_regions.
int split_basic_model_regions(const StlMesh& mesh, const double* free_min, const double* free_max,
                              PartMesh* regions);
