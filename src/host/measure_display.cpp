// The reader of the measuring state (see measure_display.h). This file owns
// the installed reader, which the worker's panel updates use too.
#include "host/measure_display.h"

#include <atomic>

namespace {

std::atomic<void (*)(MeasureDisplay*)> g_measure_display_reader{nullptr};

}  // namespace

void install_measure_display_reader(void (*read)(MeasureDisplay* out)) { g_measure_display_reader.store(read); }

void read_measure_display(MeasureDisplay* out) {
  *out = MeasureDisplay();
  void (*read)(MeasureDisplay*) = g_measure_display_reader.load();
  if (read != nullptr) read(out);
}
