// The solid of each cutter shape at one dexel: which primitives are tested,
// how their crossings combine, and which intervals are cut. Used by the
// cutting-part sweep only; no state of its own.
#pragma once

#include <cstdint>

#include "simulation/cutting_sweep.h"
#include "simulation/cutting_sweep_dexel.h"

// Row states of the solids that are skipped once left behind in a row:
// -1 not yet met, 0 met at the previous dexel, 1 left behind.
struct SweepRowStates {
  int8_t body = -1;
  int8_t neck = -1;
  int8_t core = -1;
};

// The current tool's values that the solids use, gathered once per sweep.
struct CutterSymbols {
  int32_t code;
  double D, E, F, R, R2, D2, Th, W;
  bool R_negative;  // the tool table's R is below 0
  double flute, La, Hc, Rm, Rcut, Rsh, Rnk;
  bool neck_flag;
  double Ht0, Ht1, Rc, Rb, Rs;
  double tip_radius, tip_cone_height, bottom_slope, side_slope;
  double oval_E, oval_F, oval_cap;
  double upper_ring, straight_side;
};

// Reads the symbols of the current tool.
CutterSymbols gather_cutter_symbols();

// The solid placements at the tip and the five landmarks of a context, made
// once per sweep (the radius mill's moving landmark 1 is placed per test).
struct SweepPlacements {
  SolidPlacement tip;
  SolidPlacement landmark[5];
};

// Places the solids of `context`.
SweepPlacements make_sweep_placements(const DexelDirectionContext& context);

// Builds the current shape's solid at `dexel`, combines its crossings and cuts
// the resulting intervals from the dexel's working copy.
void cut_dexel_with_cutter(const CutterSymbols& tool, const SweepPlacements& placements, SweptDexel* dexel,
                           SweepRowStates* rows);

// Union of two crossing pairs by the kernel's rule (containment, joining
// within 1e-9, else two intervals ascending). Returns the count written.
int union_dexel_ranges(const DexelRangePair& main, const DexelRangePair& other, DexelRangePair out[2]);
