// The standard hook record; see nc_standard_hooks.h.
#include "nc/nc_standard_hooks.h"

#include "host/nccom_plugin.h"
#include "machine/tool_vector_angles.h"
#include "nc/nc_canned_cycle.h"
#include "nc/nc_cutter_compensation.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_dialect_words.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_nurbs_reader.h"
#include "nc/nc_run_status.h"

namespace {

// The NC-communication plug-in reads the line the interpreter holds.
void pass_line_to_nccom_plugin() { apply_nccom_plugin_to_line(g_nc_run_status.line); }

}  // namespace

void fill_standard_nc_hooks(NcInterpreterHooks* hooks) {
  NcInterpreterHooks filled{};
  filled.scan_dialect_word = scan_dialect_word;
  filled.expand_drilling_cycle = expand_drilling_cycle;
  filled.start_compensation = start_compensation;
  filled.continue_compensation = continue_compensation;
  filled.cancel_compensation = cancel_compensation;
  filled.save_compensation_block_state = save_block_state;
  filled.end_compensation_at_program_end = end_compensation_at_program_end;
  filled.read_nc_point_list = read_nc_point_list;
  // Programmed tool vectors have no previous position to stay near: both
  // entries take the interpreter's solver.
  filled.tool_vector_to_rotary_angles = tool_vector_to_rotary_angles_for_interpreter;
  filled.tool_vector_to_rotary_angles_for_interpreter = tool_vector_to_rotary_angles_for_interpreter;
  filled.apply_nccom_plugin_to_line = pass_line_to_nccom_plugin;
  *hooks = filled;
}
