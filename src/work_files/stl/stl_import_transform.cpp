// The STL import adjustments: the one record of scaling, mirroring and the
// set transform, and the functions that apply them to points and normals.
// This file owns `g_stl_import_transform`.
#include "work_files/stl/stl_import_transform.h"

// Import adjustments for points and normals run off this one shared record. The three setters
// write its flags and matrices, and the four apply functions only read it, changing the caller's
// three doubles in place. None of those four looks at adjust or transform_active, so the caller
// has to test the flags before calling them. A setter must therefore have run before the first
// point of an import is taken through.
StlImportTransform g_stl_import_transform;

namespace {

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

bool equal_entries(const double* a, const double* b, int count) {
  for (int i = 0; i < count; i++) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void update_stl_import_adjust(int32_t import_in_work) {
  StlImportTransform& t = g_stl_import_transform;
  bool adjusted = import_in_work != 0;
  for (int axis = 0; axis < 3; ++axis) adjusted = adjusted || t.scale_on[axis] || t.mirror_on[axis];
  t.adjust = adjusted ? 1 : 0;
}

void reset_stl_import_transform() {
  StlImportTransform& t = g_stl_import_transform;
  t.transform_set = 0;
  t.transform_active = 0;
  t.translate = 0;
  t.rotate = 0;
}

void set_stl_import_transform(const Transform3x4* placement, const StlSourceFrame* source) {
  if (!placement || !source) return;
  StlImportTransform& t = g_stl_import_transform;
  t.source = *source;
  t.transform_set = 1;
  t.transform_active = 1;
  t.translate = 0;
  t.rotate = 0;
  const double* rotation = placement->m;
  const double* translation = placement->m + 9;
  // Going from the work frame to machine and back into an equal placement would return the same
  // point, so the transform is marked inactive. This return leaves negated_translation and
  // inverse_rotation with their earlier values.
  if (source->work_coordinates && equal_entries(rotation, source->rotation, 9) &&
      equal_entries(translation, source->origin, 3)) {
    t.transform_active = 0;
    return;
  }
  if (!equal_entries(rotation, kIdentity, 9)) {
    t.rotate = 1;
    invert_matrix3(rotation, t.inverse_rotation);
  } else {
    // transform_import_normal multiplies by this matrix without testing rotate, so an unrotated
    // placement needs a true identity here.
    for (int i = 0; i < 9; i++) t.inverse_rotation[i] = kIdentity[i];
  }
  if (translation[0] == 0 && translation[1] == 0 && translation[2] == 0) {
    for (int i = 0; i < 3; i++) t.negated_translation[i] = 0;
    // Work coordinates stay active even with an identity placement, because their points must
    // still be carried into machine coordinates.
    if (!t.rotate && !source->work_coordinates) t.transform_active = 0;
  } else {
    t.translate = 1;
    for (int i = 0; i < 3; i++) t.negated_translation[i] = -translation[i];
  }
}

void scale_and_mirror_point(double* point) {
  const StlImportTransform& t = g_stl_import_transform;
  for (int i = 0; i < 3; i++) {
    // With centre 10 and factor 2, 13 becomes 16; a mirror plane at 5 then gives -6. Mirroring
    // first would give -16.
    if (t.scale_on[i]) point[i] = (point[i] - t.scale_centre[i]) * t.scale_factor[i] + t.scale_centre[i];
  }
  for (int i = 0; i < 3; i++) {
    if (t.mirror_on[i]) point[i] = 2 * t.mirror_plane[i] - point[i];
  }
}

void scale_and_mirror_normal(double* normal) {
  const StlImportTransform& t = g_stl_import_transform;
  bool none = !t.scale_on[0] && !t.scale_on[1] && !t.scale_on[2];
  bool all_same = t.scale_on[0] && t.scale_on[1] && t.scale_on[2] && t.scale_factor[0] == t.scale_factor[1] &&
                  t.scale_factor[1] == t.scale_factor[2];
  // Scaling switched on for just one axis counts as uneven even when its factor is 1, and the
  // normal is zeroed.
  if (!none && !all_same) {
    normal[0] = normal[1] = normal[2] = 0;
    return;
  }
  for (int i = 0; i < 3; i++) {
    if (t.mirror_on[i]) normal[i] = -normal[i];
  }
}

void transform_import_point(double* point) {
  const StlImportTransform& t = g_stl_import_transform;
  if (t.source.work_coordinates) {
    if (t.source.rotated) mat3_apply(t.source.rotation, point, point);
    vec3_add(point, t.source.origin, point);
  }
  // The placement maps q to R q + t, so its inverse has to subtract t before undoing R.
  if (t.translate) vec3_add(point, t.negated_translation, point);
  if (t.rotate) mat3_apply(t.inverse_rotation, point, point);
}

void transform_import_normal(double* normal) {
  const StlImportTransform& t = g_stl_import_transform;
  if (t.source.work_coordinates && t.source.rotated) mat3_apply(t.source.rotation, normal, normal);
  mat3_apply(t.inverse_rotation, normal, normal);
}
