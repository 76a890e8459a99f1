// The whole-file STL readers: facets into memory with the normal rules, the
// offset, the angle-head turn and the facet bounds, and the vertex extents.
// Stateless: the meshes belong to the callers.
#include "work_files/stl/stl_reading.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "host/progress.h"
#include "work_files/stl/stl_facet_stream.h"
#include "work_files/stl/stl_import_transform.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/stl/triangle_tests.h"
#include "work_model/geometry.h"

namespace {

// Binary coordinates smaller than this in magnitude are taken as 0.
constexpr double kBinaryZeroCoordinate = 1e-14;
// The boxes start from these bounds.
constexpr double kFacetBoxStart = 1e11;
constexpr double kExtentBoxStart = 9999999;

bool is_stl_kind(StlKind kind) {
  return kind == kStlKindAscii || kind == kStlKindBinaryLittle || kind == kStlKindBinaryBig;
}

bool is_binary(StlKind kind) { return kind == kStlKindBinaryLittle || kind == kStlKindBinaryBig; }

// Runs on binary facets only, before anything is derived from the vertices or moves them, so the
// threshold applies to the coordinates as the file states them.
void clear_tiny_coordinates(double* vertices) {
  for (int i = 0; i < 9; i++) {
    if (std::fabs(vertices[i]) < kBinaryZeroCoordinate) vertices[i] = 0;
  }
}

// The unit normal of (V1 - V0) x (V2 - V0), left unnormalised when zero.
void normal_from_vertices(const double* vertices, double* normal) {
  double edge1[3], edge2[3];
  vec3_sub(vertices + 3, vertices, edge1);
  vec3_sub(vertices + 6, vertices, edge2);
  vec3_cross(edge1, edge2, normal);
  double length = vec3_length(normal);
  // Leaves (0, 0, 0) for a degenerate triangle, where the division below would give NaN
  // components.
  if (length == 0) return;
  for (int i = 0; i < 3; i++) normal[i] /= length;
}

// A normal along an axis loses its other components, tested x, y, z in turn.
void snap_axis_normal(double* normal) {
  // The comparison is exact, so (1, 0.00001, 0) becomes (1, 0, 0) while a normal with x = 0.999999
  // passes unchanged. Each line sees what the one before it cleared: (1, 1, 0) ends as (1, 0, 0).
  if (std::fabs(normal[0]) == 1) normal[1] = normal[2] = 0;
  if (std::fabs(normal[1]) == 1) normal[0] = normal[2] = 0;
  if (std::fabs(normal[2]) == 1) normal[0] = normal[1] = 0;
}

// Turns one point or normal by the angle head's tilt.
void turn_by_tilt(const SpindleTilt& tilt, double* p) {
  // The turns about X and Y exclude each other, X first; the turn about Z then works on the
  // already turned point, so the order of the steps matters.
  if (tilt.a != 0) {
    rotate_2d_point_by_degrees(tilt.a, p[1], p[2], &p[1], &p[2]);
  } else if (tilt.b != 0) {
    rotate_2d_point_by_degrees(tilt.b, p[2], p[0], &p[2], &p[0]);
  }
  if (tilt.c != 0) rotate_2d_point_by_degrees(tilt.c, p[0], p[1], &p[0], &p[1]);
}

void widen_box(const double* point, double* min, double* max) {
  for (int i = 0; i < 3; i++) {
    // Two separate tests, not an else: the box starts inverted, so the first point has to set both
    // the minimum and the maximum.
    if (point[i] < min[i]) min[i] = point[i];
    if (point[i] > max[i]) max[i] = point[i];
  }
}

// Brings a facet as read to the form stored in memory.
void prepare_facet(StlKind kind, const double* offset, const SpindleTilt* tilt, StlFacet* facet) {
  // The steps depend on their order: tiny coordinates go first so that a derived normal comes from
  // the cleaned vertices, and the axis snap comes before the tilt, while axis normals still lie
  // along the file's axes.
  if (is_binary(kind)) {
    clear_tiny_coordinates(facet->vertices);
    if (facet->normal[0] == 0 && facet->normal[1] == 0 && facet->normal[2] == 0) {
      normal_from_vertices(facet->vertices, facet->normal);
    }
  }
  snap_axis_normal(facet->normal);
  for (int v = 0; v < 3; v++) {
    double* vertex = facet->vertices + 3 * v;
    if (offset) vec3_add(vertex, offset, vertex);
    if (tilt) turn_by_tilt(*tilt, vertex);
  }
  // The normal is a direction, so it takes the turn but not the offset.
  if (tilt) turn_by_tilt(*tilt, facet->normal);
}

// Reads all facets into `mesh`, which starts empty.
int read_all_facets(StlKind kind, const char* path, const double* offset, const SpindleTilt* tilt, StlMesh& mesh) {
  int64_t counted = count_stl_facets(kind, path);
  // A negative count is already a result code and goes to the caller as it is.
  if (counted < 0) return static_cast<int>(counted);
  StlFacetStream stream;
  int opened = open_stl_facet_stream(stream, kind, path);
  // A 0 from the open becomes a refusal, because the callers have checked the kind and return 0
  // only for a kind that is not STL.
  if (opened != 1) return opened == 0 ? kStlRefused : opened;
  try {
    // Takes all the memory at once. The loop below never stores more than the counted facets, so
    // push_back does not reallocate and needs no handler of its own.
    mesh.facets.reserve(static_cast<size_t>(counted));
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  } catch (const std::length_error&) {
    return kStlNoMemory;
  }
  for (int i = 0; i < 3; i++) {
    mesh.min[i] = kFacetBoxStart;
    mesh.max[i] = -kFacetBoxStart;
  }
  StlFacet facet;
  int result;
  while ((result = read_stl_facet(stream, &facet)) == 1) {
    // Tested before storing: with a count of 12, a thirteenth facet ends the read.
    if (mesh.facets.size() >= static_cast<uint64_t>(counted)) return kStlRefused;
    prepare_facet(kind, offset, tilt, &facet);
    for (int v = 0; v < 3; v++) widen_box(facet.vertices + 3 * v, mesh.min, mesh.max);
    mesh.facets.push_back(facet);
  }
  if (result < 0) return result;
  // Catches the opposite case, a stream that ends early, such as 11 facets for a count of 12.
  if (mesh.facets.size() != static_cast<uint64_t>(counted)) return kStlRefused;
  return 1;
}

}  // namespace

int read_stl_facets(StlKind kind, const char* path, const double* offset, StlMesh* out) {
  if (!is_stl_kind(kind)) return 0;
  if (!out) return kStlRefused;
  // Filled locally and moved out only on success, which keeps the caller's mesh intact on failure.
  StlMesh mesh;
  int result = read_all_facets(kind, path, offset, nullptr, mesh);
  if (result != 1) return result;
  *out = std::move(mesh);
  return 1;
}

int read_stl_facets_with_bounds(StlKind kind, const char* path, const double* offset, const SpindleTilt* tilt,
                                StlMesh* out) {
  if (!is_stl_kind(kind)) return 0;
  if (!out) return kStlRefused;
  // Without the angle-head flag the angles are ignored, even when they are not 0.
  const SpindleTilt* turn = (tilt && tilt->angle_head) ? tilt : nullptr;
  StlMesh mesh;
  int result = read_all_facets(kind, path, offset, turn, mesh);
  if (result != 1) return result;
  try {
    // Sized before the call because compute_facet_bounds writes into an existing array, one record
    // per facet; it sees the vertices after offset and turn.
    mesh.bounds.resize(mesh.facets.size());
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  }
  compute_facet_bounds(static_cast<int64_t>(mesh.facets.size()), mesh.facets.data(), mesh.bounds.data());
  *out = std::move(mesh);
  return 1;
}

int read_stl_extents(StlKind kind, const char* path, double* max_out, double* min_out) {
  if (!is_stl_kind(kind)) return 0;
  if (!max_out || !min_out) return kStlRefused;
  StlFacetStream stream;
  int opened = open_stl_facet_stream(stream, kind, path);
  if (opened != 1) return opened == 0 ? kStlRefused : opened;
  double min[3] = {kExtentBoxStart, kExtentBoxStart, kExtentBoxStart};
  double max[3] = {-kExtentBoxStart, -kExtentBoxStart, -kExtentBoxStart};
  // Read once, so the same choice holds for every vertex even if the flag changes while messages
  // are pumped.
  bool adjust = g_stl_import_transform.adjust == 1;
  StlFacet facet;
  int result;
  while ((result = read_stl_facet(stream, &facet)) == 1) {
    // Comes before the scaling, so the threshold is independent of the import scale.
    if (is_binary(kind)) clear_tiny_coordinates(facet.vertices);
    for (int v = 0; v < 3; v++) {
      double* vertex = facet.vertices + 3 * v;
      if (adjust) scale_and_mirror_point(vertex);
      widen_box(vertex, min, max);
    }
    if (is_binary(kind) && g_long_work_pump_enabled) pump_messages();
  }
  if (result < 0) return result;
  for (int i = 0; i < 3; i++) {
    max_out[i] = max[i];
    min_out[i] = min[i];
  }
  return 1;
}
