// Union of an interval into a growable bare value list, in the general case
// (the short paths are inline in the header). Keeps no state.
#include "work_model/run_lists.h"

#include <algorithm>
#include <new>

int add_run_anywhere(std::vector<double>* list, double lo, double hi) {
  if (!(lo < hi)) return 0;
  std::vector<double>& runs = *list;
  size_t n = runs.size();
  try {
    if (n == 0 || lo > runs[n - 1]) {
      runs.reserve(n + 2);
      runs.push_back(lo);
      runs.push_back(hi);
      return 1;
    }
    // The first run whose end is at or above lo; one exists, since the last
    // end is.
    size_t low = 0, high = n / 2;
    while (low < high) {
      size_t middle = (low + high) / 2;
      if (runs[2 * middle + 1] < lo)
        low = middle + 1;
      else
        high = middle;
    }
    size_t k = 2 * low;
    if (runs[k] > hi) {
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(k), {lo, hi});
      return 1;
    }
    double start = std::min(runs[k], lo);
    double end = std::max(runs[k + 1], hi);
    size_t next = k + 2;
    while (next < n && runs[next] <= end) {
      end = std::max(end, runs[next + 1]);
      next += 2;
    }
    runs[k] = start;
    runs[k + 1] = end;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k + 2), runs.begin() + static_cast<std::ptrdiff_t>(next));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}
