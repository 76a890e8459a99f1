// Sheets on the outer planes of a work: material that dexels lying in an
// outer grid plane hold where the family normal to the plane holds none. A
// tool that touches a side of the stock from inside cuts the dexels that
// cross the side and leaves those lying in the touched plane whole (a grazing
// contact), so they keep a sheet of no thickness that no surface can close.
// The surface extraction reads those dexels without their sheets. The record
// belongs to its caller; this file keeps no state.
#pragma once

#include <cstdint>
#include <vector>

#include "work_model/dexel_lists.h"

struct WorkModel;
struct DexelEndValues;

// A dexel's list with its sheets taken out.
struct SheetFreeDexel {
  int64_t dexel = 0;
  std::vector<double> values;
  std::vector<uint8_t> attributes;
};

// The dexels of each family (0 X, 1 Y, 2 Z) that lose material to the sheet
// rule, ascending by dexel index; `any` is 0 when no dexel does.
struct OuterPlaneSheets {
  std::vector<SheetFreeDexel> dexels[3];
  int32_t any = 0;
};

// Finds the sheets of `model` from `ends`, the end values of the three
// families as collect_dexel_end_values gives them (indexed by family). A grid
// point of an outer plane is backed when the dexel normal to the plane
// through it ends on the plane; a dexel lying in outer planes loses its
// material between two neighbouring grid points when, in one of its planes, a
// plane cell beside that interval has no backed corner (the ends it keeps
// there take the attributes of the ends it had on those sides). Returns 1, or -1 when memory runs out (`sheets`
// then empty).
int find_outer_plane_sheets(const WorkModel& model, const DexelEndValues* ends, OuterPlaneSheets* sheets);

// Dexel `d` of `family` as the surface extraction reads it: its list without
// its sheets when `sheets` (may be null) holds it, else the stored list.
DexelListView surface_dexel_list(const WorkModel& model, const OuterPlaneSheets* sheets, int family, int64_t d);

// Puts the first and last boundaries of the sheet-free dexels into `ends`
// (indexed by family), so that the outer rectangles see what the cell walk
// sees. No result.
void apply_sheet_free_ends(const WorkModel& model, const OuterPlaneSheets& sheets, DexelEndValues* ends);
