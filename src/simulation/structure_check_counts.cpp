// The counts of the structure checks' box and triangle tests. This file owns
// `g_structure_check_counts`.
#include "simulation/structure_check_counts.h"

StructureCheckCounts g_structure_check_counts;

void reset_structure_check_counts() {
  g_structure_check_counts.box_tests = 0;
  g_structure_check_counts.triangle_tests = 0;
}
