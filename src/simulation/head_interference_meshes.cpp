// Head meshes against part meshes and the basic models. Stateless apart
// from the counts of its tests.
#include "simulation/head_interference_meshes.h"

#include <algorithm>
#include <cstddef>

#include "machine/machine_part_models.h"
#include "simulation/head_interference_part_scan.h"
#include "simulation/structure_check_counts.h"
#include "work_files/stl/triangle_box_bounds.h"
#include "work_files/stl/triangle_intersections.h"
#include "work_files/stl/triangle_tests.h"

namespace {

// A placed head triangle with its box; its flat code and plane are computed
// the first time a part triangle is tested against it.
struct PlacedHeadTriangle {
  double vertices[9];
  double min[3], max[3];
  bool bounds_ready = false;
  FacetBounds bounds{};
};

void place_triangle(const HeadPlacement& placement, const StlFacet& facet, PlacedHeadTriangle* out) {
  place_head_triangle(placement, facet.vertices, out->vertices);
  compute_triangle_bounds(out->vertices, out->min, out->max);
  out->bounds_ready = false;
}

// Tests the placed head triangle against every candidate triangle of `part`.
int32_t placed_triangle_hits(PlacedHeadTriangle* head, const PartMesh& part) {
  for (int t = next_candidate_part_triangle(part, 0, head->min, head->max); t >= 0;
       t = next_candidate_part_triangle(part, t + 1, head->min, head->max)) {
    if (!head->bounds_ready) {
      compute_triangle_facet_bounds(head->vertices, &head->bounds);
      head->bounds_ready = true;
    }
    count_triangle_tests(1);
    if (intersect_triangle_pair(part.triangles[t].vertices, part.bounds[t], head->vertices, head->bounds)) return 1;
  }
  return 0;
}

int basic_file_count() { return std::clamp(g_machine_part_models.basic_model_count, 0, kMaxBasicModels); }

int32_t head_hits_basic_regions(const HeadMesh& head, const HeadPlacement& placement, const double* head_min,
                                const double* head_max) {
  const MachinePartModels& models = g_machine_part_models;
  count_box_tests(1);
  if (box_strictly_inside(head_min, head_max, models.basic_free_box_min[0], models.basic_free_box_max[0])) return 0;
  for (const PartMesh& region : models.basic_regions) {
    if (region.triangle_count <= 0) continue;
    count_box_tests(1);
    if (!boxes_overlap(region.box_min, region.box_max, head_min, head_max)) continue;
    if (head_hits_part_mesh(head, placement, region)) return 1;
  }
  return 0;
}

int32_t head_hits_basic_file(const HeadMesh& head, const HeadPlacement& placement, int file, const double* head_min,
                             const double* head_max) {
  const MachinePartModels& models = g_machine_part_models;
  const PartMesh& mesh = models.basic_regions[file];
  const double* free_min = models.basic_free_box_min[file];
  const double* free_max = models.basic_free_box_max[file];
  if (readable_part_triangle_count(mesh) == 0) return 0;
  count_box_tests(1);
  if (box_strictly_inside(head_min, head_max, free_min, free_max)) return 0;
  int count = readable_head_triangle_count(head);
  for (int h = 0; h < count; h++) {
    PlacedHeadTriangle placed;
    place_triangle(placement, head.triangles[h], &placed);
    count_box_tests(1);
    if (box_strictly_inside(placed.min, placed.max, free_min, free_max)) continue;
    if (placed_triangle_hits(&placed, mesh)) return 1;
  }
  return 0;
}

}  // namespace

int readable_head_triangle_count(const HeadMesh& head) {
  if (head.triangle_count <= 0) return 0;
  return static_cast<int>(std::min(static_cast<size_t>(head.triangle_count), head.triangles.size()));
}

int32_t head_hits_part_mesh(const HeadMesh& head, const HeadPlacement& placement, const PartMesh& part) {
  int count = readable_head_triangle_count(head);
  if (count == 0 || readable_part_triangle_count(part) == 0) return 0;
  double head_min[3], head_max[3];
  place_head_box(placement, head, head_min, head_max);
  count_box_tests(1);
  if (!boxes_overlap(head_min, head_max, part.box_min, part.box_max)) return 0;
  for (int h = 0; h < count; h++) {
    PlacedHeadTriangle placed;
    place_triangle(placement, head.triangles[h], &placed);
    count_box_tests(1);
    if (!boxes_overlap(placed.min, placed.max, part.box_min, part.box_max)) continue;
    if (placed_triangle_hits(&placed, part)) return 1;
  }
  return 0;
}

int32_t head_hits_basic_models(const HeadMesh& head, const HeadPlacement& placement) {
  int files = basic_file_count();
  if (files == 0 || readable_head_triangle_count(head) == 0) return 0;
  double head_min[3], head_max[3];
  place_head_box(placement, head, head_min, head_max);
  if (files == 1) return head_hits_basic_regions(head, placement, head_min, head_max);
  for (int file = 0; file < files; file++) {
    if (head_hits_basic_file(head, placement, file, head_min, head_max)) return 1;
  }
  return 0;
}

int32_t basic_models_have_triangles() {
  for (const PartMesh& entry : g_machine_part_models.basic_regions)
    if (entry.triangle_count > 0) return 1;
  return 0;
}
