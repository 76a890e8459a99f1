// Reading one machine part model file into a part mesh or a head mesh, with
// the STL library's readers, which refuse malformed files. Stateless.
#include "machine/part_mesh_loading.h"

#include <cstdint>
#include <new>
#include <utility>

#include "work_files/stl/facet_sorting.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/stl/stl_reading.h"
#include "work_files/stl/triangle_tests.h"
#include "work_model/geometry.h"

namespace {

// Keeps the later casts of triangle counts to int32_t free of overflow.
constexpr size_t kMostTriangles = INT32_MAX;

void copy3(const double* from, double* to) {
  for (int i = 0; i < 3; i++) to[i] = from[i];
}

}  // namespace

int read_part_model_facets(const char* path, const double* offset, StlMesh* out) {
  StlKind kind = detect_stl_kind(path);
  StlMesh mesh;
  int result = read_stl_facets(kind, path, offset, &mesh);
  // The reader's 0 becomes a refusal code, and its other codes except 1 pass through as they are.
  if (result == 0) return kStlRefused;  // not an STL file of any kind
  if (result != 1) return result;
  if (mesh.facets.size() > kMostTriangles) return kStlRefused;
  *out = std::move(mesh);
  return 1;
}

int prepare_part_mesh(PartMesh* mesh) {
  // Count and bounds are cleared first and the count is set only after the sort, so an early
  // return leaves a count of 0 even if the mesh was prepared before.
  mesh->triangle_count = 0;
  mesh->bounds.clear();
  size_t count = mesh->triangles.size();
  if (count > kMostTriangles) return kStlRefused;
  try {
    mesh->bounds.resize(count);
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  }
  int64_t n = static_cast<int64_t>(count);
  // The bounds must exist before the sort, which takes both arrays so that entry i of one keeps
  // describing entry i of the other.
  compute_facet_bounds(n, mesh->triangles.data(), mesh->bounds.data());
  if (sort_facets_chunked(n, mesh->triangles.data(), mesh->bounds.data()) < 0) {
    mesh->bounds.clear();
    return kStlNoMemory;
  }
  mesh->triangle_count = static_cast<int32_t>(count);
  return 1;
}

int load_part_mesh(const char* path, const double* offset, PartMesh* out) {
  StlMesh read;
  int result = read_part_model_facets(path, offset, &read);
  if (result != 1) return result;
  // The mesh is completed in a local and moved out only at the end, so a failed preparation cannot
  // disturb the caller's mesh.
  PartMesh mesh;
  mesh.triangles = std::move(read.facets);
  copy3(read.min, mesh.box_min);
  copy3(read.max, mesh.box_max);
  result = prepare_part_mesh(&mesh);
  if (result != 1) return result;
  *out = std::move(mesh);
  return 1;
}

int load_head_mesh(const char* path, const double* offset, HeadMesh* out) {
  StlMesh read;
  int result = read_part_model_facets(path, offset, &read);
  if (result != 1) return result;
  HeadMesh mesh;
  // The count is taken before the facets are moved away, and the cast fits because the reader
  // above has already refused larger files. Unlike a part mesh, a head mesh gets neither facet
  // bounds nor sorting, so its triangles stay in file order.
  mesh.triangle_count = static_cast<int32_t>(read.facets.size());
  mesh.triangles = std::move(read.facets);
  copy3(read.min, mesh.box_min);
  copy3(read.max, mesh.box_max);
  make_box_corners(mesh.box_min, mesh.box_max, mesh.box_corners);
  *out = std::move(mesh);
  return 1;
}
