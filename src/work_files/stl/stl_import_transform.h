// The import adjustments of STL works and basic models: per-axis scaling and
// mirroring, and the transform that takes the file's coordinates into a
// model's frame. This file owns `g_stl_import_transform`; the STL read
// settings dialog and the work-file argument of the command line and macros
// fill the scaling and mirroring, the basic-model loader sets and resets the
// transform, the casts and read_stl_extents apply it.
#pragma once

#include <cstdint>

#include "work_model/geometry.h"

// The frame in which the STL's vertices are given, as the loader finds it
// when it sets the transform: machine coordinates, or work coordinates of the
// current work coordinate system (rotation R by columns, origin o).
struct StlSourceFrame {
  int32_t work_coordinates = 0;  // 1: "IMPORT COORDINATE" is WORK
  int32_t rotated = 0;           // 1: the work coordinate system is rotated
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double origin[3] = {0, 0, 0};
};

struct StlImportTransform {
  // 1 when "IMPORT COORDINATE" is WORK or any scaling or mirroring is on; the
  // casts and read_stl_extents scale and mirror only when it is 1.
  int32_t adjust = 0;
  int32_t scale_on[3] = {0, 0, 0};
  double scale_factor[3] = {1.0, 1.0, 1.0};
  double scale_centre[3] = {0, 0, 0};
  int32_t mirror_on[3] = {0, 0, 0};
  double mirror_plane[3] = {0, 0, 0};
  // The set transform (between set_stl_import_transform and
  // reset_stl_import_transform).
  int32_t transform_set = 0;
  int32_t transform_active = 0;  // 1 when the set transform changes points
  int32_t translate = 0;
  int32_t rotate = 0;
  double negated_translation[3] = {0, 0, 0};
  double inverse_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  StlSourceFrame source;         // copied by set_stl_import_transform
};

extern StlImportTransform g_stl_import_transform;

// Sets the adjust flag: 1 when `import_in_work` (the file's coordinates are
// work coordinates) or any scaling or mirroring is on, else 0. Never fails.
void update_stl_import_adjust(int32_t import_in_work);

// Clears transform_set, transform_active, translate and rotate. The scaling,
// mirroring and adjust flag stay. Never fails.
void reset_stl_import_transform();

// Sets the transform that takes points given in `source` (machine or work
// coordinates) into the frame of a model placed by `placement` (model frame
// to machine frame): transform_set and transform_active become 1. Then
// transform_active becomes 0 when the source is work coordinates and the
// placement equals the work coordinate system exactly (rotation R, translation
// o); otherwise rotate is 1 with the inverse of the placement's rotation when
// that is not exactly the identity (else the inverse is the identity), and
// translate is 1 with the negated translation when the translation is not
// (0, 0, 0); with neither, in machine coordinates, transform_active becomes 0.
// A null argument does nothing. Never fails.
void set_stl_import_transform(const Transform3x4* placement, const StlSourceFrame* source);

// Scales `point` (three doubles, in place) on each axis whose scaling is on,
// about that axis' centre, then mirrors it on each axis whose mirror is on:
// p = 2 * plane - p. Never fails.
void scale_and_mirror_point(double* point);

// Makes `normal` (in place) follow scale_and_mirror_point: (0, 0, 0) when the
// scaling is not uniform (on for some axes only, or with different factors),
// else each component whose axis is mirrored changes sign. Never fails.
void scale_and_mirror_normal(double* normal);

// Takes `point` (in place) through the set transform: in work coordinates
// first into machine coordinates (R p when rotated, then + o), then + the
// negated translation when translate is 1, then times the inverse rotation
// when rotate is 1. Never fails.
void transform_import_point(double* point);

// Takes `normal` (in place) through the set transform: R n in work
// coordinates when rotated, then times the inverse rotation. Never fails.
void transform_import_normal(double* normal);
