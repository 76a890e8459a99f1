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

// A grid interval [lo, hi] that dexel `dexel` of `family` lies beside a sheet
// over.
struct SheetRun {
  int family = 0;
  int64_t dexel = 0;
  double lo = 0, hi = 0;
};

// Appends to `runs` the sheet intervals of the dexels lying in outer plane
// `side` (0-5: low and high X, Y, Z) of `model`, from `normal_ends`, the end
// values of the family normal to that plane as collect_dexel_end_values gives
// them. A grid point of the plane is backed when the normal dexel through it
// ends on the plane; a plane cell with no backed corner is a sheet cell, and
// a dexel lying in the plane has a run over each grid interval beside a sheet
// cell where it holds material. Reads the model only, so the six planes may be
// looked at on different threads. Returns 1, or -1 when memory runs out.
int find_plane_sheet_runs(const WorkModel& model, const DexelEndValues& normal_ends, int side,
                          std::vector<SheetRun>* runs);

// Makes `sheets` hold the lists of the dexels that lose material to `runs`
// (of any planes, in any order; sorted in place): each such dexel loses what
// lies inside its runs, and the ends it keeps at a run take the attributes of
// the ends it had on those sides. Returns 1, or -1 when memory runs out
// (`sheets` then empty).
int make_sheet_free_dexels(const WorkModel& model, std::vector<SheetRun>* runs, OuterPlaneSheets* sheets);

// Dexel `d` of `family` as the surface extraction reads it: its list without
// its sheets when `sheets` (may be null) holds it, else the stored list.
DexelListView surface_dexel_list(const WorkModel& model, const OuterPlaneSheets* sheets, int family, int64_t d);

// Puts the first and last boundaries of the sheet-free dexels into `ends`
// (indexed by family), so that the outer rectangles see what the cell walk
// sees. No result.
void apply_sheet_free_ends(const WorkModel& model, const OuterPlaneSheets& sheets, DexelEndValues* ends);
