// Growable bare value lists (ascending pairs enclosing runs of material) in
// which whole-model operations gather the pieces meant for one dexel before
// they apply them to its stored list. Functions on the caller's lists; no
// state.
#pragma once

#include <cstddef>
#include <vector>

// add_run below without its short paths: the same union and results.
int add_run_anywhere(std::vector<double>* list, double lo, double hi);

// Union of [lo, hi] into `list`, with the rules of add_interval_to_list:
// touching runs merge, lo >= hi changes nothing. The list has no length
// limit of its own. Pieces that start within or after the last run (the
// common case when pieces come in ascending order) take a short path.
// Returns 1, 0 when lo >= hi, or -1 when memory runs out (the list is then
// left as it was).
inline int add_run(std::vector<double>* list, double lo, double hi) {
  std::size_t n = list->size();
  if (n > 0 && lo < hi && lo >= (*list)[n - 2] && lo <= (*list)[n - 1]) {
    if (hi > (*list)[n - 1]) (*list)[n - 1] = hi;
    return 1;
  }
  return add_run_anywhere(list, lo, hi);
}
