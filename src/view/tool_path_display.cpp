// The tool path replay and lists 31 and 32 (see tool_path_display.h).
#include "view/tool_path_display.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <cmath>

#include "host/display_settings.h"
#include "host/nc_file_progress.h"
#include "host/progress.h"
#include "host/reader_plugin.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/forward_kinematics.h"
#include "machine/machine_position_update.h"
#include "machine/positions.h"
#include "machine/tool_table.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/nc_finish_move.h"
#include "nc/nc_interpreter_reset.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_motion_sequencer.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "simulation/run_tool_change.h"
#include "simulation/simulation_worker.h"
#include "simulation/step_processing_moves.h"
#include "view/render_scene.h"
#include "view/scene_lists.h"
#include "view/view_state.h"
#include "work_model/automatic_pitch.h"

// Replays the whole NC program through the interpreter and turns its moves into line strips, sent
// to GL inside the open display list or to the recorder. draw_tool_path saves the positions, loops
// over next_nc_motion and passes each move to handle_move, which picks draw_nurbs or draw_move.
// Both share one PathPass, which carries the machine position and the rotary radii from move to
// move. The replay changes global interpreter, position and tool state, so build_list starts it
// only in idle mode and draw_tool_path puts the saved values back at the end.
ToolPathDisplayState g_tool_path_display_state;
std::vector<ToolPathStrip>* g_tool_path_recorder = nullptr;

namespace {

// The replay's drawing: one strip at a time.
struct PathPass {
  int32_t variant = kToolPathInterpolated;
  double machine[kAxisCount] = {};  // the machine position where the last move ended
  double start_radii[2] = {1.0, 1.0};
  ToolPathStrip strip;
  bool open = false;
};

// Gives the last-write time in nanoseconds, so 2 s and 5 ns become 2000000005. A file that stat
// cannot read gives 0.
int64_t nc_file_time() {
  struct stat s;
  if (stat(g_file_names.nc_program.c_str(), &s) != 0) return 0;
  return static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// A vertex goes to the recorder or to GL, not to both, so with a recorder set no GL context is
// needed here.
void add_vertex(PathPass& p, const double* tip) {
  const double d = g_view_state.scale_divisor;
  const double v[3] = {tip[0] / d, tip[1] / d, tip[2] / d};
  if (g_tool_path_recorder) p.strip.points.insert(p.strip.points.end(), v, v + 3);
  else glVertex3dv(v);
}

void begin_strip(PathPass& p, const double* start_tip, bool rapid) {
  const double d = g_view_state.scale_divisor;
  // The start point needs its own glBegin and glEnd pair and must be finished before the strip
  // opens, because such pairs cannot nest.
  if (g_display_switches.construction_points && !g_tool_path_recorder) {
    const GlColour& c = g_gl_colour_table.records[kColourConstruction];
    glColor3f(c.red, c.green, c.blue);
    glBegin(GL_POINTS);
    glVertex3d(start_tip[0] / d, start_tip[1] / d, start_tip[2] / d);
    glEnd();
  }
  p.strip = ToolPathStrip{};
  p.strip.rapid = rapid ? 1 : 0;
  p.open = true;
  if (!g_tool_path_recorder) {
    // Stipple has to be switched before glBegin, since GL rejects glEnable and glLineStipple
    // inside a primitive. Both branches set it, so a cut after a rapid move is solid again.
    if (rapid) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(1, 0xF0F0);
    } else {
      glDisable(GL_LINE_STIPPLE);
    }
    const GlColour& c = g_gl_colour_table.records[p.variant == kToolPathChord ? kColourTopPath2 : kColourTopPath];
    glColor3f(c.red, c.green, c.blue);
    glBegin(GL_LINE_STRIP);
  }
  add_vertex(p, start_tip);
}

void end_strip(PathPass& p) {
  // Without an open strip this does nothing, so the call after the replay loop cannot issue a
  // glEnd with no glBegin.
  if (!p.open) return;
  if (g_tool_path_recorder) g_tool_path_recorder->push_back(p.strip);
  else glEnd();
  p.open = false;
  // The steps moved the global machine position; reading it back makes the next move start where
  // this strip ended.
  get_machine_position(p.machine);
}

// The tip of program point `program` from the machine position `from`.
void tip_of(const double* program, const double* from, double* tip) {
  // The conversion gets a copy, so the caller's position stays as it was whatever is written to
  // the array.
  double machine[kAxisCount], axis[3];
  for (int i = 0; i < kAxisCount; i++) machine[i] = from[i];
  program_point_to_tool_position(program, machine, tip, axis);
}

// Adds step point `program` (making it the machine position).
void add_step(PathPass& p, const double* program) {
  // Each step starts from the machine position that the step before stored, so steps must be added
  // in path order.
  double machine[kAxisCount], tip[3], axis[3];
  get_machine_position(machine);
  program_point_to_tool_position_store(program, machine, tip, axis);
  add_vertex(p, tip);
}

bool subdivided(const StepMove& move) {
  // Only a move without rotary motion, arc or polar or cylindrical interpolation is drawn as one
  // straight line to its end point.
  const NcModalState& m = g_nc_modal_state;
  return move.arc || move.delta[3] != 0.0 || move.delta[4] != 0.0 || m.polar_interpolation ||
         m.cylindrical_interpolation;
}

void draw_nurbs(PathPass& p) {
  double tip[3];
  tip_of(g_nc_move_finished.start, p.machine, tip);
  begin_strip(p, tip, false);
  for (int32_t span = first_nurbs_span(); span <= last_nurbs_span(); span++) {
    if (!nurbs_span_is_open(span)) continue;
    int32_t steps = nurbs_span_step_count(span, g_pitch_settings.move_pitch);
    // A span shorter than the pitch still gets one step, so its end is drawn.
    if (steps <= 0) steps = 1;
    for (int32_t step = 1; step <= steps; step++) {
      // This leaves only the current span; the request is still set, so each later span stops at
      // its first step too.
      if (g_simulation_run_state.abort_request.load()) break;
      double point[kAxisCount];
      // The point starts as the last end position, so an axis that the curve call leaves unset
      // keeps its value.
      for (int axis = 0; axis < kAxisCount; axis++) point[axis] = g_nc_move.end[axis];
      if (nurbs_span_step_point(span, step, steps, point) != 1) continue;
      // The old end becomes the new start before finish_block_position runs, so each curve step is
      // finished as a small move of its own.
      for (int axis = 0; axis < kAxisCount; axis++) {
        g_nc_move.start[axis] = g_nc_move.end[axis];
        g_nc_move.end[axis] = point[axis];
      }
      finish_block_position();
      add_step(p, g_nc_move_finished.end);
    }
  }
  end_strip(p);
  set_program_position(g_nc_move_finished.end);
}

void draw_move(PathPass& p) {
  const bool rapid = g_nc_move.motion_type == kMotionRapid;
  const double* end = g_nc_move_finished.end;
  // An omitted rapid move draws nothing but must still advance the program and machine positions,
  // or the next cut would start from the wrong place.
  if (rapid && (g_define_settings.ignore_g00 || g_tool_path_display_state.rapid_omission)) {
    set_program_position(end);
    update_machine_position();
    get_machine_position(p.machine);
    return;
  }
  double end_machine[kAxisCount], end_tip[3], end_radii[2];
  for (int i = 0; i < kAxisCount; i++) end_machine[i] = p.machine[i];
  double axis[3];
  program_point_to_tool_position(end, end_machine, end_tip, axis);
  rotary_axis_radii(end_machine, end_radii);
  StepMove move;
  begin_step_move(&move, p.start_radii, end_radii);
  // The radii are handed on before the early returns below, so a move that is not drawn still
  // leaves its end radii for the next one.
  for (int r = 0; r < 2; r++) p.start_radii[r] = end_radii[r];
  bool still = true;
  for (int i = 0; i < kAxisCount; i++) still = still && move.delta[i] == 0.0;
  // A full circle ends where it starts and has only zero deltas, so arcs are exempt from the test
  // for standing still.
  if (still && !move.arc) return;
  plan_move_steps(&move, g_pitch_settings.move_pitch);
  bool free_length = g_tilted_plane_state.state != 0;
  // Moves shorter than the rounding tolerance are dropped, except while a tilted plane is active.
  if (move.length < g_controller_settings.rounding_tolerance && !free_length) return;
  // In the chord variant a rotary move planned as 40 steps becomes a single one, while arcs keep
  // their planned count.
  if (p.variant == kToolPathChord && move.motion_type < kMotionClockwiseArc) move.step_count = 1;
  double start_tip[3];
  tip_of(move.start, p.machine, start_tip);
  // add_step reads the global machine position as its starting value, so it must hold the start of
  // this move before the first step.
  set_machine_position(p.machine);
  begin_strip(p, start_tip, rapid);
  if (subdivided(move)) {
    for (int32_t k = 1; k <= move.step_count; k++) {
      double program[kAxisCount], spindle;
      step_program_position(move, k, program, &spindle);
      add_step(p, program);
    }
  } else {
    add_step(p, move.end);
  }
  end_strip(p);
  set_program_position(move.end);
}

void handle_move(PathPass& p, const RunToolChangeActions& actions) {
  if (!g_nc_run_status.start_seen.load() || g_nc_run_status.control_line) return;
  apply_run_tool_change(actions);
  // A G92 block draws nothing: the program position is taken from the finished move's start and
  // the machine position is derived anew from it.
  if (block_has_g_code(92)) {
    set_program_position(g_nc_move_finished.start);
    update_machine_position();
    get_machine_position(p.machine);
    return;
  }
  finish_block_position();
  if (g_nc_move.motion_type == kMotionPointList) {
    // The control points must be transformed before draw_nurbs computes points from them.
    transform_current_nurbs_control_points();
    draw_nurbs(p);
  } else {
    draw_move(p);
  }
  update_progress_if_no_plugin();
}

bool open_source() {
  if (active_reader_plugin_index() != kBuiltInNcReading) {
    open_reader_plugin_source(g_file_names.nc_program.c_str());
    return true;
  }
  return open_nc_main_source() == 1;
}

// The replay drives the run's interpreter, so during a run the request
// waits for the run's end and the old list stays.
void build_list(int32_t variant) {
  int32_t list = variant == kToolPathChord ? kListToolPathChord : kListToolPath;
  if (g_simulation_run_state.run_mode.load() != kRunModeIdle) return;
  take_scene_display_list_mark(list);
  begin_scene_list(scene_list_number(list));
  glDisable(GL_LIGHTING);
  glLineWidth(1.0f);
  draw_tool_path(variant);
  glDisable(GL_LINE_STIPPLE);
  glPointSize(1.0f);
  glEndList();
}

int32_t* show_flag(int32_t variant) {
  return variant == kToolPathChord ? &g_display_switches.tool_path_without_rotary : &g_display_switches.tool_path;
}

}  // namespace

void draw_tool_path(int32_t variant) {
  double program[kAxisCount], origin[kAxisCount], machine[kAxisCount], tip[3], axis[3];
  get_program_position(program);
  for (int i = 0; i < kAxisCount; i++) origin[i] = g_program_origin.axes[i];
  get_machine_position(machine);
  get_tool_pose(tip, axis);
  if (g_controller_settings.memory_run) load_nc_program_text();
  g_tool_path_display_state.nc_file_time = nc_file_time();
  g_tool_path_display_state.stopped = 0;
  begin_progress_for_nc_file("パス描画", "Draw Path");
  if (g_display_switches.construction_points && !g_tool_path_recorder) glPointSize(3.0f);
  reset_interpreter_state();
  PathPass p;
  p.variant = variant;
  get_machine_position(p.machine);
  // Replayed tool changes work on this local copy, so the worker's own waiting pot is left alone.
  int32_t waiting_pot = g_simulation_worker_state.waiting_pot;
  const int32_t current_pot = g_tool_table.current_pot.load();
  RunToolChangeActions actions;
  actions.waiting_pot = &waiting_pot;
  if (open_source()) {
    while (g_nc_run_status.end_state.load() < kNcFinished) {
      next_nc_motion();
      if (g_nc_run_status.nc_error.load() > 0) {
        g_tool_path_display_state.stopped = 1;
        break;
      }
      if (g_simulation_run_state.abort_request.load()) break;
      handle_move(p, actions);
    }
  }
  end_strip(p);
  if (!g_tool_path_recorder) glDisable(GL_LINE_STIPPLE);
  close_nc_program_source();
  if (g_nurbs_buffers.allocated) free_nurbs_buffers();
  // The tool geometry is selected again only when the replay ended with another pot than the one
  // it began with.
  if (g_tool_table.current_pot.load() != current_pot) {
    g_tool_table.current_pot = current_pot;
    select_tool_geometry(current_pot, g_pitch_settings.work_pitch);
  }
  set_program_position(program);
  for (int i = 0; i < kAxisCount; i++) g_program_origin.axes[i] = origin[i];
  reset_interpreter_state();
  set_machine_position(machine);
  update_machine_position();
  end_progress_if_no_plugin();
}

int switch_tool_path_display(int32_t variant, int32_t shift) {
  int32_t* shown = show_flag(variant);
  int32_t list = variant == kToolPathChord ? kListToolPathChord : kListToolPath;
  if (g_simulation_run_state.run_mode.load() != kRunModeIdle) {
    // A list built from an older state of the file would show a path that no longer matches it,
    // and it cannot be rebuilt during a run.
    if (nc_file_time() != g_tool_path_display_state.nc_file_time) return 0;
    if (g_scene_list_base == 0 || !glIsList(scene_list_number(list))) return 0;
    *shown = *shown ? 0 : 1;
    return 1;
  }
  *shown = *shown ? 0 : 1;
  // Switching off leaves the last rapid omission in place and requests no rebuild.
  if (*shown) {
    mark_scene_display_list(list);
    g_tool_path_display_state.rapid_omission = shift ? 1 : 0;
  }
  return 1;
}

void forget_tool_paths() {
  g_display_switches.tool_path = 0;
  g_display_switches.tool_path_without_rotary = 0;
  take_scene_display_list_mark(kListToolPath);
  take_scene_display_list_mark(kListToolPathChord);
  // With time 0 stored, a switch during a run is refused for a readable file, because its real
  // time differs.
  g_tool_path_display_state.nc_file_time = 0;
}

void install_tool_path_list_builders() {
  g_scene_list_builders[kListToolPath] = [] { build_list(kToolPathInterpolated); };
  g_scene_list_builders[kListToolPathChord] = [] { build_list(kToolPathChord); };
}
