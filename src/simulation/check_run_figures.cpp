// The check run's figures; see check_run_figures.h.
#include "simulation/check_run_figures.h"

#include <cstddef>
#include <new>

CheckRunFigures g_check_run_figures;

int reset_check_run_figures(int32_t max_magazine) {
  std::vector<uint8_t> flags;
  // The old vector is taken out before the assignment replaces the struct, so its storage can be
  // used again by the resize.
  flags.swap(g_check_run_figures.t_used);
  g_check_run_figures = CheckRunFigures{};
  flags.clear();
  try {
    // Pot 0 has a slot too: a maximum of 24 gives 25 flags.
    flags.resize(static_cast<size_t>(max_magazine < 0 ? 0 : max_magazine) + 1, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  g_check_run_figures.t_used.swap(flags);
  return 1;
}
