// The three head checks: which targets each head is tested against, in
// which order, and how its points are placed for each. Stateless.
#include "simulation/head_interference.h"

#include <cstdint>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/positions.h"
#include "simulation/alarm_flags.h"
#include "simulation/head_interference_meshes.h"
#include "simulation/head_interference_part_scan.h"
#include "simulation/head_interference_work.h"
#include "work_model/work_model.h"

namespace {

// The machine position as the checks read it once per call.
struct HeadCheckPosition {
  // X, Y and Z come first, and the two rotary angles are read through their index constants.
  double machine[5];
  bool angle1_zero, angle2_zero;
  int32_t rotary_type;
};

HeadCheckPosition read_position() {
  HeadCheckPosition p;
  get_machine_position(p.machine);
  // The comparison is exact, so even a tiny angle counts as turned and selects a rotating
  // placement where the angle matters.
  p.angle1_zero = p.machine[kRotary1Index] == 0.0;
  p.angle2_zero = p.machine[kRotary2Index] == 0.0;
  p.rotary_type = g_machine_definition.rotary_type;
  return p;
}

// With both angles at zero the frames differ only by a shift, so the checks can use the placement
// by translation.
bool both_zero(const HeadCheckPosition& p) { return p.angle1_zero && p.angle2_zero; }

// A placement of `kind` with the machine X, Y, Z; `still` sets the axes that
// move the table to 0 (the basic models stand still).
HeadPlacement placement(const HeadCheckPosition& p, int32_t kind, bool still = false) {
  HeadPlacement out;
  out.kind = kind;
  for (int axis = 0; axis < 3; axis++) {
    // If only X moves the table, the position {100, 50, 20} becomes {0, 50, 20} for a still
    // target.
    bool zeroed = still && g_machine_definition.table_moves_axis[axis] != 0;
    out.machine[axis] = zeroed ? 0.0 : p.machine[axis];
  }
  return out;
}

// `kind` is used only when `translate` is false, so callers can pass the rotating kind without
// testing the angles first.
HeadPlacement translated_unless(const HeadCheckPosition& p, bool translate, int32_t kind, bool still = false) {
  return placement(p, translate ? kHeadByTranslation : kind, still);
}

// The pair code is used directly as the index, so it has to lie within the table of pairs.
bool pair_on(int32_t code) { return g_check_modes.structure_pairs[code] > 0; }

bool any_pair_on(const int32_t* codes, int count) {
  for (int i = 0; i < count; i++)
    if (pair_on(codes[i])) return true;
  return false;
}

// Only raises the flag. A miss leaves it alone, so a hit recorded earlier is not lost.
void flag_when(int32_t hit, int32_t code) {
  if (hit) set_structure_pair_flag(code);
}

void check_work(const HeadMesh& head, const HeadPlacement& place, int32_t code) {
  // A pair that is switched off returns before the work state and the geometry are looked at.
  if (!pair_on(code)) return;
  if (g_work_exists_flag.load() == 0 || g_work_enable_state.load() != kWorkEnabled) return;
  flag_when(head_hits_work(head, place, g_work_models[0]), code);
}

void check_vices(const HeadMesh& head, const HeadPlacement& place, int32_t code) {
  if (!pair_on(code)) return;
  // All vices share one pair flag, so the first hit settles the result and the rest are skipped.
  // Vices without readable triangles are passed over.
  for (const PartMesh& vice : g_machine_part_models.vice_meshes) {
    if (readable_part_triangle_count(vice) == 0) continue;
    if (head_hits_part_mesh(head, place, vice)) {
      set_structure_pair_flag(code);
      return;
    }
  }
}

void check_mesh(const HeadMesh& head, const HeadPlacement& place, const PartMesh& part, int32_t code) {
  if (!pair_on(code) || readable_part_triangle_count(part) == 0) return;
  flag_when(head_hits_part_mesh(head, place, part), code);
}

void check_table1_regions(const HeadMesh& head, const HeadPlacement& place, int32_t code) {
  if (!pair_on(code)) return;
  const MachinePartModels& models = g_machine_part_models;
  // The count is limited to kTable1RegionCount so that a larger value cannot carry the loop past
  // it.
  int regions = models.table1_region_count < kTable1RegionCount ? models.table1_region_count : kTable1RegionCount;
  for (int r = 0; r < regions; r++) {
    if (readable_part_triangle_count(models.table1_regions[r]) == 0) continue;
    if (head_hits_part_mesh(head, place, models.table1_regions[r])) {
      set_structure_pair_flag(code);
      return;
    }
  }
}

void check_basic(const HeadMesh& head, const HeadPlacement& place, int32_t code) {
  // Without triangles in the basic models there is nothing to hit, and the head is not tested.
  if (!pair_on(code) || !basic_models_have_triangles()) return;
  flag_when(head_hits_basic_models(head, place), code);
}

}  // namespace

void check_head1_interference() {
  const MachinePartModels& models = g_machine_part_models;
  const HeadMesh& head = models.head1_mesh;
  if (readable_head_triangle_count(head) == 0) return;
  HeadCheckPosition p = read_position();
  bool on_head = p.rotary_type == kRotaryHead;
  // On a head-type machine the first angle alone decides, so translation is used even when the
  // second is turned. On the other types both have to be zero.
  bool work_translated = both_zero(p) || (on_head && p.angle1_zero);
  int32_t work_kind = on_head ? kHeadToMachineFrameHead : kHeadToWorkFrameTable;
  HeadPlacement work_place = translated_unless(p, work_translated, work_kind);
  check_work(head, work_place, kHead1VsWork);
  check_vices(head, work_place, kHead1VsVice);
  // This head is tested against region 0 only, and the count protects that access. The placement
  // needs both angles at zero, unlike the work's.
  if (models.table1_region_count > 0)
    check_mesh(head, translated_unless(p, both_zero(p), kHeadToWorkFrameTable), models.table1_regions[0],
               kHead1VsTable1);
  // The table depends on the first angle alone on every rotary type. The basic models below use
  // the same rule, but with the table-moving axes held at zero.
  check_mesh(head, translated_unless(p, p.angle1_zero, kHeadToMachineFrameHead), models.table_mesh, kHead1VsTable);
  check_basic(head, translated_unless(p, p.angle1_zero, kHeadToMachineFrameHead, true), kHead1VsBasic);
}

void check_head2_interference() {
  const MachinePartModels& models = g_machine_part_models;
  const HeadMesh& head = models.head2_mesh;
  if (readable_head_triangle_count(head) == 0) return;
  HeadCheckPosition p = read_position();
  // One placement serves work, vices and table, since for this head all of them turn on both
  // angles. Only the basic models need their own, with the still axes.
  HeadPlacement place = translated_unless(p, both_zero(p), kHeadToMachineFrameHead2);
  check_work(head, place, kHead2VsWork);
  check_vices(head, place, kHead2VsVice);
  check_mesh(head, place, models.table_mesh, kHead2VsTable);
  check_basic(head, translated_unless(p, both_zero(p), kHeadToMachineFrameHead2, true), kHead2VsBasic);
}

void check_head_interference() {
  const MachinePartModels& models = g_machine_part_models;
  const HeadMesh& head = models.head_mesh;
  if (readable_head_triangle_count(head) == 0) return;
  HeadCheckPosition p = read_position();
  bool on_table = p.rotary_type == kRotaryTable;
  bool on_mix = p.rotary_type == kRotaryMix;
  // A head-type machine always uses translation here, and a mixed one needs only the second angle
  // at zero: angles 30 and 0 still translate, 0 and 30 do not.
  bool work_translated = p.rotary_type == kRotaryHead || both_zero(p) || (on_mix && p.angle2_zero);
  int32_t work_kind = on_table ? kHeadToWorkFrameMixed : kHeadMachineToWorkFrameTable;
  HeadPlacement work_place = translated_unless(p, work_translated, work_kind);
  check_work(head, work_place, kHeadVsWork);
  check_vices(head, work_place, kHeadVsVice);
  check_mesh(head, translated_unless(p, both_zero(p), kHeadToWorkFrameMixed), models.table2_mesh, kHeadVsTable2);
  // The first angle decides on a table machine and the second on a mixed one. On any other type
  // the rotating placement is used even with both angles at zero.
  bool table1_translated = (on_table && p.angle1_zero) || (on_mix && p.angle2_zero);
  check_table1_regions(head, translated_unless(p, table1_translated, kHeadMachineToWorkFrameTable), kHeadVsTable1);
  // The table and the basic models are tested by translation whatever the angles are.
  check_mesh(head, placement(p, kHeadByTranslation), models.table_mesh, kHeadVsTable);
  check_basic(head, placement(p, kHeadByTranslation, true), kHeadVsBasic);
}

void check_heads_of_step() {
  static const int32_t kHead2Pairs[] = {kHead2VsWork, kHead2VsVice, kHead2VsTable, kHead2VsBasic};
  static const int32_t kHead1Pairs[] = {kHead1VsWork, kHead1VsVice, kHead1VsTable1, kHead1VsTable, kHead1VsBasic};
  static const int32_t kHeadPairs[] = {kHeadVsWork,   kHeadVsVice,  kHeadVsTable2,
                                       kHeadVsTable1, kHeadVsTable, kHeadVsBasic};
  // A head with every pair off is skipped before its mesh or the position is read. The counts have
  // to match the lists above, because the function receives only a pointer.
  if (any_pair_on(kHead2Pairs, 4)) check_head2_interference();
  if (any_pair_on(kHead1Pairs, 5)) check_head1_interference();
  if (any_pair_on(kHeadPairs, 6)) check_head_interference();
}
