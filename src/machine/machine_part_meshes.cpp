// The part model loader: which models the enabled checks need, the loading of
// each into the mesh fields of `g_machine_part_models` (whole, split into
// regions, or with free boxes), the vice command and the freeing. This file
// is the only writer of those mesh fields.
#include "machine/machine_part_meshes.h"

#include <initializer_list>
#include <new>
#include <string>

#include "host/check_modes.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/part_mesh_loading.h"
#include "machine/part_mesh_regions.h"
#include "work_files/stl/stl_records.h"

namespace {

// Every load works on the one shared model record. A full pass walks the models in a fixed order,
// skips those whose checks are off and folds each result into one code, while the vice and basic
// model entry points use the same helpers directly. Whole parts and heads load straight into their
// mesh, but the first rotary table of a TABLE machine and a lone basic model are read as one facet
// list and then split. The basic models come last, so that their reference point can use the box
// of a table mesh already loaded in that pass.
MachinePartModels& models() { return g_machine_part_models; }

// The checks that need each model.
constexpr std::initializer_list<int32_t> kTableChecks = {kToolVsTable, kArborVsTable, kHeadVsTable, kHead1VsTable,
                                                        kHead2VsTable};
constexpr std::initializer_list<int32_t> kTable1Checks = {kToolVsTable1, kArborVsTable1, kHeadVsTable1,
                                                         kHead1VsTable1};
constexpr std::initializer_list<int32_t> kTable2Checks = {kToolVsTable2, kArborVsTable2, kHeadVsTable2};
constexpr std::initializer_list<int32_t> kHead2Checks = {kHead2VsWork, kHead2VsVice, kHead2VsTable, kHead2VsBasic};
constexpr std::initializer_list<int32_t> kHead1Checks = {kHead1VsWork, kHead1VsVice, kHead1VsTable1, kHead1VsTable,
                                                        kHead1VsBasic};
constexpr std::initializer_list<int32_t> kHeadChecks = {kHeadVsWork,   kHeadVsVice,  kHeadVsTable2,
                                                       kHeadVsTable1, kHeadVsTable, kHeadVsBasic};
constexpr std::initializer_list<int32_t> kBasicChecks = {kToolVsBasic, kArborVsBasic, kHead2VsBasic, kHead1VsBasic,
                                                        kHeadVsBasic};

// Each code indexes `structure_pairs` directly, so a list may hold only valid pair codes. One
// enabled pair is enough, and an empty list gives false.
bool any_check_on(std::initializer_list<int32_t> codes) {
  for (int32_t code : codes)
    if (g_check_modes.structure_pairs[code] > kCheckOff) return true;
  return false;
}

// Folds the result of one load into the result of a pass: the first failure
// stays, else 1 once anything loaded.
void add_result(int* total, int result) {
  // A negative total is final, so failure codes must be negative. Results 0, 1, -2, 1 give totals
  // 0, 1, -2, -2, and a 0 never lowers a 1.
  if (*total < 0) return;
  if (result < 0 || result == 1) *total = result;
}

// Hands the code back unchanged so that callers can report and return in one statement.
int report_failure(const std::string& path, int result) {
  show_message(path.c_str(), kModelFileUnreadableCaption);
  return result;
}

int load_whole_part(const std::string& path, const double* offset, PartMesh* target) {
  // An empty name leaves the target untouched; a caller that needs it empty must free it first, as
  // choose_vice_model does.
  if (path.empty()) return 0;
  int result = load_part_mesh(path.c_str(), offset, target);
  // On any other result the target is emptied, so its count of 0 makes a later load_models(true)
  // try this model again.
  if (result == 1) return 1;
  *target = PartMesh{};
  return report_failure(path, result);
}

int load_head(const std::string& path, const double* offset, HeadMesh* target) {
  if (path.empty()) return 0;
  int result = load_head_mesh(path.c_str(), offset, target);
  if (result == 1) return 1;
  *target = HeadMesh{};
  return report_failure(path, result);
}

// Reads a whole file for a split; a failure is reported.
int read_for_split(const std::string& path, const double* offset, StlMesh* mesh) {
  // The facets go to a local mesh of the caller, so a failure here has no part mesh to empty.
  int result = read_part_model_facets(path.c_str(), offset, mesh);
  return result == 1 ? 1 : report_failure(path, result);
}

void free_table1_regions() {
  // Regions and count are cleared together, because load_models judges by the count alone whether
  // this table is loaded.
  for (PartMesh& region : models().table1_regions) region = PartMesh{};
  models().table1_region_count = 0;
}

// The first rotary table: 19 regions on TABLE machines, one on MIX machines.
int load_table1_model() {
  MachinePartModels& p = models();
  // Freed before the name and machine type are looked at, so a change from 19 regions to one, or
  // to no model, leaves no old regions behind.
  free_table1_regions();
  if (p.table1_model_file.empty()) return 0;
  int rotary_type = g_machine_definition.rotary_type;
  if (rotary_type == kRotaryMix) {
    int result = load_whole_part(p.table1_model_file, p.table1_model_offset, &p.table1_regions[0]);
    if (result == 1) p.table1_region_count = 1;
    return result;
  }
  // load_models does not test the machine type for this table, so the remaining types end here
  // with nothing loaded.
  if (rotary_type != kRotaryTable) return 0;
  StlMesh whole;
  int result = read_for_split(p.table1_model_file, p.table1_model_offset, &whole);
  if (result != 1) return result;
  result = split_table1_regions(whole, p.table1_regions);
  if (result != 1) return report_failure(p.table1_model_file, result);
  // Raised only after a successful split; on the failure paths the count stays at the 0 set above.
  p.table1_region_count = kTable1RegionCount;
  return 1;
}

const double* vice_offset(int vice) {
  const MachinePartModels& p = models();
  // With 2 offsets given, vices 0 and 1 use their own and vice 3 uses entry 1. The test for a
  // count below 1 keeps the last line from indexing entry -1.
  if (vice < p.vice_offset_count || p.vice_offset_count < 1) return p.vice_model_offsets[vice];
  return p.vice_model_offsets[p.vice_offset_count - 1];
}

int load_vice(int vice) {
  return load_whole_part(models().vice_model_files[vice], vice_offset(vice), &models().vice_meshes[vice]);
}

int vice_count() {
  int count = models().vice_model_count;
  // The count bounds indexes into arrays of kMaxVices entries, so it is clamped: 7 gives 5 and -1
  // gives 0.
  return count < 0 ? 0 : (count > kMaxVices ? kMaxVices : count);
}

// The top centre of a box.
void box_top_centre(const double* min, const double* max, double* point) {
  // A box from (0, 0, 0) to (100, 60, 20) gives (50, 30, 20).
  point[0] = (min[0] + max[0]) / 2;
  point[1] = (min[1] + max[1]) / 2;
  point[2] = max[2];
}

// The top centre of the model named `path`: of its loaded mesh when there is
// one, else of its file's box. Returns false when there is neither.
bool model_top_centre(const std::string& path, const double* offset, const PartMesh& loaded, double* point) {
  if (path.empty()) return false;
  if (loaded.triangle_count > 0) {
    box_top_centre(loaded.box_min, loaded.box_max, point);
    return true;
  }
  StlMesh read;
  // Calls the reader directly instead of read_for_split, so that a failure shows no message. A
  // file without facets is turned down because its box would describe nothing.
  if (read_part_model_facets(path.c_str(), offset, &read) != 1 || read.facets.empty()) return false;
  box_top_centre(read.min, read.max, point);
  return true;
}

int basic_count() {
  int count = models().basic_model_count;
  return count < 0 ? 0 : (count > kMaxBasicModels ? kMaxBasicModels : count);
}

int load_single_basic_model(const double* point) {
  MachinePartModels& p = models();
  StlMesh whole;
  int result = read_for_split(p.basic_model_files[0], p.basic_model_offset, &whole);
  if (result != 1) return result;
  double free_min[3], free_max[3];
  // Must precede the split, which takes this box as input.
  free_box_around_point(static_cast<int64_t>(whole.facets.size()), whole.facets.data(), point, free_min, free_max);
  result = split_basic_model_regions(whole, free_min, free_max, p.basic_regions);
  if (result != 1) return report_failure(p.basic_model_files[0], result);
  // Copied only after the split succeeded; otherwise entry 0 keeps the zeros set by
  // load_basic_models.
  for (int i = 0; i < 3; i++) {
    p.basic_free_box_min[0][i] = free_min[i];
    p.basic_free_box_max[0][i] = free_max[i];
  }
  return 1;
}

int load_basic_model_files(int count, const double* point) {
  MachinePartModels& p = models();
  int total = 0;
  for (int file = 0; file < count; file++) {
    PartMesh& entry = p.basic_regions[file];
    add_result(&total, load_whole_part(p.basic_model_files[file], p.basic_model_offset, &entry));
    // Runs for a failed file too: its entry is then empty, and the box found for no triangles
    // replaces the zeros. One failure does not stop the remaining files.
    free_box_around_point(entry.triangle_count, entry.triangles.data(), point, p.basic_free_box_min[file],
                          p.basic_free_box_max[file]);
  }
  return total;
}

bool basic_models_loaded() {
  // Triangles in any entry count, because the basic models are loaded again only as a set.
  for (const PartMesh& entry : models().basic_regions)
    if (entry.triangle_count > 0) return true;
  return false;
}

// One pass over the models in their loading order; `only_missing` skips the
// models that are loaded.
int load_models(bool only_missing) {
  MachinePartModels& p = models();
  int rotary_type = g_machine_definition.rotary_type;
  int total = 0;
  // When `only_missing` is false the last condition is always true, so a loaded mesh is loaded
  // anew. The tests below follow the same pattern.
  if (any_check_on(kTableChecks) && !(only_missing && p.table_mesh.triangle_count > 0))
    add_result(&total, load_whole_part(p.table_model_file, p.table_model_offset, &p.table_mesh));
  if (any_check_on(kTable1Checks) && !(only_missing && p.table1_region_count > 0))
    add_result(&total, load_table1_model());
  if (rotary_type == kRotaryTable && any_check_on(kTable2Checks) && !(only_missing && p.table2_mesh.triangle_count > 0))
    add_result(&total, load_whole_part(p.table2_model_file, p.table2_model_offset, &p.table2_mesh));
  // Vices have no check list, so each one with a name is due whatever checks are on.
  for (int vice = 0; vice < vice_count(); vice++)
    if (!(only_missing && p.vice_meshes[vice].triangle_count > 0)) add_result(&total, load_vice(vice));
  if (rotary_type == kRotaryHead && any_check_on(kHead2Checks) && !(only_missing && p.head2_mesh.triangle_count > 0))
    add_result(&total, load_head(p.head2_model_file, p.head2_model_offset, &p.head2_mesh));
  if (rotary_type != kRotaryTable && any_check_on(kHead1Checks) && !(only_missing && p.head1_mesh.triangle_count > 0))
    add_result(&total, load_head(p.head1_model_file, p.head1_model_offset, &p.head1_mesh));
  if (any_check_on(kHeadChecks) && !(only_missing && p.head_mesh.triangle_count > 0))
    add_result(&total, load_head(p.head_model_file, p.head_model_offset, &p.head_mesh));
  if (any_check_on(kBasicChecks) && !(only_missing && basic_models_loaded())) add_result(&total, load_basic_models());
  return total;
}

// Installed by address, so it needs to live as long as the program.
MachineReaderServices g_part_model_reader_services{};

}  // namespace

int load_machine_part_meshes_after_read() { return load_models(false); }

int load_machine_part_models() { return load_models(true); }

int load_vice_models() {
  int total = 0;
  for (int vice = 0; vice < vice_count(); vice++) add_result(&total, load_vice(vice));
  return total;
}

void free_vice_models() {
  for (PartMesh& vice : models().vice_meshes) vice = PartMesh{};
}

int choose_vice_model(const char* path) {
  if (!path || !*path) return 0;
  MachinePartModels& p = models();
  try {
    // Stored before anything else changes: a failed string assignment keeps the old name, so the
    // early return leaves the former vices intact.
    p.vice_model_files[0] = path;
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  }
  // Empties all vice meshes, since the load below fills only entry 0 and old meshes in higher
  // entries would remain.
  free_vice_models();
  p.vice_model_count = 1;
  p.vices_chosen = 1;
  for (double& value : p.vice_model_offsets[0]) value = 0;
  p.vice_offset_count = 1;
  // Marked before loading, so the list is rebuilt even if the new file fails, as the old vices are
  // already gone.
  mark_scene_display_list(kViceDisplayList);
  return load_vice_models();
}

void basic_model_reference_point(double* point) {
  const MachinePartModels& p = models();
  const MachineDefinition& m = g_machine_definition;
  if (m.rotary_type == kRotaryHead) {
    if (model_top_centre(p.table_model_file, p.table_model_offset, p.table_mesh, point)) return;
    point[0] = point[1] = point[2] = 0;
    return;
  }
  if (m.rotary_type == kRotaryTable) {
    if (model_top_centre(p.table2_model_file, p.table2_model_offset, p.table2_mesh, point)) return;
    for (int i = 0; i < 3; i++) point[i] = m.table_position[i];
    // Position (100, 200, 300) with offset (5, 6, 7) and turned axes 0 and 2 gives (105, 200,
    // 307). Axis numbers outside 0 to 2 are skipped.
    for (int axis : m.rotary2_turned_axes)
      if (axis >= 0 && axis < 3) point[axis] += m.table_offset[axis];
    return;
  }
  if (model_top_centre(p.table1_model_file, p.table1_model_offset, p.table1_regions[0], point)) return;
  for (int i = 0; i < 3; i++) point[i] = m.table_position[i];
}

int load_basic_models() {
  // Comes before the count test, so a definition without basic models also drops the old ones.
  free_basic_model_regions();
  int count = basic_count();
  if (count == 0) return 0;
  double point[3];
  basic_model_reference_point(point);
  if (count == 1) return load_single_basic_model(point);
  return load_basic_model_files(count, point);
}

void free_basic_model_regions() {
  MachinePartModels& p = models();
  for (PartMesh& entry : p.basic_regions) entry = PartMesh{};
  for (int file = 0; file < kMaxBasicModels; file++) {
    for (int i = 0; i < 3; i++) {
      p.basic_free_box_min[file][i] = 0;
      p.basic_free_box_max[file][i] = 0;
    }
  }
}

void free_machine_part_meshes() {
  MachinePartModels& p = models();
  p.table_mesh = PartMesh{};
  free_table1_regions();
  p.table2_mesh = PartMesh{};
  free_vice_models();
  p.head_mesh = HeadMesh{};
  p.head1_mesh = HeadMesh{};
  p.head2_mesh = HeadMesh{};
  free_basic_model_regions();
}

void install_part_model_reader_services(const MachineReaderServices* others) {
  // Passes null before the record is rewritten, and the finished record is installed last.
  install_machine_reader_services(nullptr);
  g_part_model_reader_services = others ? *others : MachineReaderServices{};
  // Set after the copy, so these two members win over whatever `others` held.
  g_part_model_reader_services.free_machine_part_models = free_machine_part_meshes;
  // The lambda drops the result code; load failures have already been shown by message.
  g_part_model_reader_services.load_machine_models_after_read = [] { load_machine_part_meshes_after_read(); };
  install_machine_reader_services(&g_part_model_reader_services);
}
