// The temporary tri-dexel model of the mesh tool (`MeshToolDexelBuffers`):
// the crossings of the placed tool's triangles with the work's grid lines,
// values only, and the steps that fill and tidy it (rasterising one
// triangle, the point-in-triangle classification, appending, sorting and
// dropping repeated values). This file owns `g_mesh_tool_dexel_buffers`;
// it is used only under the cutting kernel's mutex.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct DexelDirectionContext;
struct DexelFamily;
struct WorkModel;

// The most values one temporary dexel may hold.
inline constexpr int32_t kMeshToolDexelHitLimit = 10000;
// Count of a temporary dexel that met more than kMeshToolDexelHitLimit
// crossings (or whose list could not be grown): it is never subtracted.
inline constexpr int32_t kMeshToolDexelOverflowed = -1;

// One family of the temporary model: per dexel a count and `capacity` value
// slots; a dexel with more values than that keeps them all in its heap list.
// `touched` names every dexel given a value since the model was last emptied.
struct MeshToolDexelFamily {
  int32_t capacity = 0;
  int64_t dexel_count = 0;
  std::vector<int32_t> counts;
  std::vector<double> slots;
  std::unordered_map<int64_t, std::vector<double>> heap_lists;
  std::vector<int64_t> touched;
};

// The temporary model for the grid of one work: families 0 X, 1 Y, 2 Z with
// the work's dexel counts and inline capacities. `work` and the grid sizes
// tell which grid the buffers were made for; `allocated` is 0 when nothing
// is held.
struct MeshToolDexelBuffers {
  MeshToolDexelFamily families[3];
  const WorkModel* work = nullptr;
  int32_t nx = 0, ny = 0, nz = 0;
  int32_t allocated = 0;
};

extern MeshToolDexelBuffers g_mesh_tool_dexel_buffers;

// Whether the buffers were made for `work`'s present grid. Never fails.
bool mesh_tool_buffers_match(const WorkModel& work);

// Makes the buffers for `work`'s grid, every count 0 (what was held before is
// released first). Call with the kernel mutex held.
// Returns 1; 0 when `work` holds no grid (nothing held afterwards); -1 when
// memory runs out (nothing held afterwards).
int make_mesh_tool_buffers(const WorkModel& work);

// Releases every heap list and sets every count given a value back to 0.
// Never fails.
void empty_mesh_tool_buffers();

// Releases everything; `allocated` becomes 0. Never fails.
void release_mesh_tool_buffers();

// Where `point` (grid coordinates of axes `grid_axis_1` and `grid_axis_2`
// taken from a three-double point) lies against `triangle` (nine doubles) in
// the plane of those two axes: 1, 2, 3 on vertex 1, 2, 3 (0 when the next
// vertex coincides with it too); 4, 5, 6 on the edge from vertex 1 to 2, 2 to
// 3, 3 to 1 (the directions to its ends exactly opposite); 7 inside (signed
// angle sum above 6.0 in magnitude); 0 outside, or when the first cross
// product is 0. Pure; never fails.
int classify_point_in_triangle(const double* triangle, const double* point, int grid_axis_1, int grid_axis_2);

// Appends `value` to temporary dexel `d` of `family`. Returns 1; 0 when the
// dexel is overflowed already or overflows now (its values are released and
// its count becomes kMeshToolDexelOverflowed).
int append_mesh_tool_dexel_hit(MeshToolDexelFamily* family, int64_t d, double value);

// The values of temporary dexel `d` (its slot or heap list). Count them with
// family.counts[d].
double* mesh_tool_dexel_values(MeshToolDexelFamily* family, int64_t d);
// The same for reading only; safe on several threads at once.
const double* mesh_tool_dexel_values(const MeshToolDexelFamily* family, int64_t d);

// Appends the crossings of `triangle` (nine doubles, work frame) with the
// dexels of `context`'s family in the grid-line index ranges
// [low_1, high_1] x [low_2, high_2] whose work dexel holds material (count
// above 1). `plane` (four doubles) and `*plane_known` carry the triangle's
// plane between the families: it is computed on first use. Never fails.
void rasterise_triangle_into_dexels(const double* triangle, double* plane, bool* plane_known,
                                    const DexelDirectionContext& context, const int32_t* low, const int32_t* high,
                                    MeshToolDexelFamily* family);

// Sorts `count` values ascending in place. Never fails.
void sort_dexel_hits(int32_t count, double* values);

// Keeps the first value and every value that differs from the last kept one.
// Returns the new count, or 0 when fewer than two values remain. Never fails.
int32_t drop_coincident_dexel_endpoints(int32_t count, double* values);

// Tidies every touched temporary dexel of `family` against the work family
// `work_family` into ascending in/out values: pairs ordered, lists sorted,
// lists wholly beyond the work dexel's material dropped, a repeated first or
// last value removed, an odd list passed to drop_coincident_dexel_endpoints;
// heap lists that fit the slots again are moved back. Never fails.
void sort_mesh_tool_dexels(const DexelFamily& work_family, MeshToolDexelFamily* family);
