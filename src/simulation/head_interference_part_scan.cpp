// The candidate scan of a part mesh in falling order of height. Stateless
// apart from the count of its box tests.
#include "simulation/head_interference_part_scan.h"

#include <algorithm>
#include <cstddef>

#include "simulation/structure_check_counts.h"

int readable_part_triangle_count(const PartMesh& mesh) {
  if (mesh.triangle_count <= 0) return 0;
  size_t count = std::min({static_cast<size_t>(mesh.triangle_count), mesh.triangles.size(), mesh.bounds.size()});
  return static_cast<int>(count);
}

int next_candidate_part_triangle(const PartMesh& mesh, int from, const double* min, const double* max) {
  int count = readable_part_triangle_count(mesh);
  const int first = from < 0 ? 0 : from;
  int found = -1;
  int t = first;
  for (; t < count; t++) {
    const FacetBounds& b = mesh.bounds[t];
    if (b.max[2] < min[2]) break;
    if (b.min[0] <= max[0] && b.min[1] <= max[1] && b.min[2] <= max[2] && b.max[0] >= min[0] &&
        b.max[1] >= min[1]) {
      found = t;
      break;
    }
  }
  count_box_tests(t < count ? t - first + 1 : t - first);
  return found;
}
