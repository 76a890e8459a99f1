// The installed writer of the long rotary move warning. Owns the writer
// pointer; the owner of the warning file installs it.
#include "host/rotary_move_warning.h"

#include <atomic>

namespace {

std::atomic<RotaryMoveWarningWriter> g_rotary_move_warning_writer{nullptr};

}  // namespace

void install_rotary_move_warning_writer(RotaryMoveWarningWriter writer) { g_rotary_move_warning_writer.store(writer); }

void write_rotary_move_warning(double previous1, double previous2, double new1, double new2) {
  RotaryMoveWarningWriter writer = g_rotary_move_warning_writer.load();
  if (writer != nullptr) writer(previous1, previous2, new1, new2);
}
