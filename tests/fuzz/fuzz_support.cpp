// The shared set-up of the fuzz targets: the temporary folder, the reset of
// the globals, the silent services, the fixed definitions and the headless
// run of an NC program with its move cap.
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/check_modes.h"
#include "host/document_opener.h"
#include "host/editor_link.h"
#include "host/logged_alarm_kinds.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/position_update_inputs.h"
#include "host/run_watch_flags.h"
#include "host/run_stop_flags.h"
#include "host/settings_values.h"
#include "host/simulation_output_files.h"
#include "host/simulation_run_state.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/machine_position_update_frames.h"
#include "machine/machine_part_meshes.h"
#include "machine/positions.h"
#include "machine/tool_solid_mesh.h"
#include "machine/tool_solid_model.h"
#include "machine/tool_table.h"
#include "nc/config/controller_definition.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/nc_consumer_positions.h"
#include "nc/nc_cutter_compensation_snapshots.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_memory_programs.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_nurbs_curve.h"
#include "nc/nc_program_source.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_text_replacement.h"
#include "simulation/alarm_flags.h"
#include "simulation/cut_measures.h"
#include "simulation/cutting_pool.h"
#include "simulation/run_monitor.h"
#include "simulation/run_records.h"
#include "simulation/simulation_worker.h"
#include "simulation/step_processing.h"
#include "simulation/step_processing_moves.h"
#include "simulation/tool_placement_cut.h"
#include "work_files/work_file_records.h"
#include "work_model/automatic_pitch.h"
#include "work_model/box_cylinder_works.h"
#include "work_model/work_memory_budget.h"
#include "work_model/work_model.h"

namespace fs = std::filesystem;

const char* const kFuzzControllerText =
    "NAME(MAX20)=FUZZ MILL\n"
    "TOOL OFFSET MEMORY = C\n"
    "CHECK RADIUS OFFSET = LIST\n"
    "MEMORY D01= 5.000000,0.000000\n"
    "MEMORY D02= 3.000000,0.000000\n"
    "MEMORY H01= 50.000000,0.000000\n"
    "MEMORY H02= 40.000000,0.000000\n"
    "MEMORY G54= (0,0,0,0,0)\n"
    "MEMORY G55= (10,10,0,0,0)\n";

const char* const kFuzzMachineText =
    "NAME=FUZZ three-axis mill\n"
    "ATC TYPE = DIRECT\n"
    "RAPID(X) = 20000\nRAPID(Y) = 20000\nRAPID(Z) = 15000\n"
    "MAXIMUM FEEDRATE(X) = 6000\nMAXIMUM FEEDRATE(Y) = 6000\nMAXIMUM FEEDRATE(Z) = 5000\n"
    "STROKE RANGE(X)=-1000,1000\nSTROKE RANGE(Y)=-1000,1000\nSTROKE RANGE(Z)=-500,500\n";

const char* const kFuzzFiveAxisMachineText =
    "NAME=FUZZ TABLE A/C\n"
    "ATC TYPE = DIRECT\n"
    "RAPID(X) = 20000\nRAPID(Y) = 20000\nRAPID(Z) = 15000\n"
    "AXIS DIRECTION = RIGHT+Z,BACK+X\n"
    "ROTARY TYPE = TABLE\nROTARY AXIS1 = A\nROTARY AXIS2 = C\n"
    "TABLE POSITION = 0, 0, 50\nTABLE OFFSET = 10, 0, 0\n"
    "TABLE TYPE = CIRCLE\nTABLE2 TYPE = NO\n"
    "STROKE RANGE(X)=-1000,1000\nSTROKE RANGE(A)=-120,30\n";

const char* const kFuzzToolTableText =
    "MAGAZINE 1 FLAT 10, 30 LENGTH 50\n"
    "MAGAZINE 2 BALL 6, 20 LENGTH 40\n"
    "MAGAZINE 3 RADIUS 10, 3, 1 LENGTH 60\n";

namespace {

std::string g_folder;
std::vector<std::string> g_messages;

void record_message(const char* text, const char* caption) {
  g_messages.push_back(std::string(caption ? caption : "") + " | " + (text ? text : ""));
}
void silent_status(const char*) {}
void silent_run_log(const char*) {}
void no_pause(int32_t) {}

const MessageServices kFuzzMessages = {&silent_status, &record_message};

void remove_folder() {
  std::error_code error;
  if (!g_folder.empty()) fs::remove_all(g_folder, error);
}

void make_folder() {
  if (!g_folder.empty()) return;
  // A memory file system where there is one: the saves' fsync calls cost
  // nothing there.
  std::error_code error;
  fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "zelmor_fuzz_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::perror("zelmor fuzz: cannot make the temporary folder");
    std::abort();
  }
  g_folder = name.data();
  std::atexit(&remove_folder);
}

void empty_folder() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(g_folder, error)) fs::remove_all(entry.path(), error);
  if (chdir(g_folder.c_str()) != 0) {
    std::perror("zelmor fuzz: cannot enter the temporary folder");
    std::abort();
  }
}

// Each record back to its start values through its owner's reset, as the test
// fixtures do.
void reset_interpreter_records() {
  close_nc_program_source();
  free_nc_text_replacements();
  free_nc_memory_programs();
  restore_controller_settings_defaults();
  reset_controller_settings();
  reset_controller_file_state();
  reset_nc_records();
  reset_offset_memories();
  g_nc_consumer_positions = NcConsumerPositions{};
  clear_lookahead_snapshots();
  free_nurbs_buffers();
  clear_nc_run_status();
  clear_nc_move_queues();
  reset_nc_scan_state();
  install_nc_interpreter_hooks(nullptr);
}

void reset_machine_records() {
  free_machine_part_meshes();
  reset_machine_definition();
  reset_machine_part_models();
  reset_tool_centre_point_rotation();
  reset_position_update_inputs();
  free_tool_table();
  free_tool_mesh_tables();
  g_current_tool = CurrentTool{};
  g_current_tool_geometry = CurrentToolGeometry{};
  reset_tool_solid_mesh();
  reset_tool_layout();
  double zero[kAxisCount] = {};
  set_program_position(zero);
  set_machine_position(zero);
  double axis[3] = {0.0, 0.0, 1.0};
  set_tool_pose(zero, axis);
}

void reset_work_records() {
  prepare_dexel_direction_contexts(nullptr);
  for (WorkModel& model : g_work_models) {
    free_work_model(&model);
    model = WorkModel{};
  }
  free_work_model(&g_basic_model);
  g_basic_model = WorkModel{};
  g_work_exists_flag.store(0);
  g_work_enable_state.store(kWorkEnabled);
  g_pitch_settings = PitchSettings{};
  g_work_file_settings = WorkFileSettings{};
  g_import_coordinate_override = ImportCoordinateOverride{};
  set_work_memory_budget(kFuzzWorkMemoryBudget);
}

void reset_run_records() {
  reset_settings_values_to_defaults();
  reset_check_modes_to_defaults();
  update_stop_on_interference_flag();
  reset_alarm_flags();
  clear_logged_alarm_kinds();
  clear_alarm_stop_kind();
  reset_tool_output_measures();
  close_simulation_output_files();
  reset_simulation_worker_state();
  SimulationRunState& run = g_simulation_run_state;
  run.run_mode = kRunModeIdle;
  run.abort_request = 0;
  run.block_held = 0;
  run.step_display = 0;
  run.repaint_once = 0;
  g_run_stop_flags.stop_request = 0;
  g_run_stop_flags.stop_once_more = 0;
  g_run_stop_flags.display_off = 1;
  reset_run_watch_flags();
  g_run_watch_flags.log_mode = 1;
  g_run_watch_flags.batch_mode = 1;
  g_run_watch_flags.no_display = 1;
  g_run_watch_flags.no_result_files = 1;
}

void install_silent_services() {
  install_message_services(&kFuzzMessages);
  install_run_log_writer(&silent_run_log);
  install_editor_services(nullptr);
  install_document_opener(nullptr);
  install_run_monitor_pause(&no_pause);
  g_editor_link.linked = 0;
  g_editor_link.follows_jumps = 0;
  g_messages.clear();
}

// The pitches of the box work and of the moves: coarse, one step per grid
// line, so that a step cuts few dexels and a program takes few steps (the
// cutting dominated the time of an input at pitch 1).
constexpr double kWorkPitch = 2.0;
constexpr double kMovePitch = 2.0;

// The move cap of run_fuzz_program (with ZELMOR_FUZZ_VERBOSE set in the
// environment each run says how far it went). The step cap is 600 mm of
// path at the move pitch.
constexpr int kMoveCap = 400;
constexpr double kStepCap = 300.0;  // steps of all the moves of a run
int g_moves_run = 0;
double g_steps_run = 0.0;

// Counts a move's steps into the run's and says whether the run stays
// within the step cap.
bool within_step_cap(double steps) {
  g_steps_run += steps;
  if (std::getenv("ZELMOR_FUZZ_VERBOSE")) std::fprintf(stderr, "move %d: %g steps so far\n", g_moves_run, g_steps_run);
  return g_steps_run <= kStepCap;
}

// A NURBS move's steps are estimated from the curve's length; every other
// move's are the ones the step processing plans (with the tilted planes and
// the moves in machine coordinates applied), counted before they run.
int capped_move_steps() {
  if (++g_moves_run > kMoveCap) return kMoveStepsEndRun;
  if (g_nc_move.motion_type == kMotionPointList) {
    const double pitch = g_pitch_settings.move_pitch;
    const double steps = pitch > 0.0 ? measure_nurbs_length() / pitch : HUGE_VAL;
    return within_step_cap(steps) ? process_move_steps() : kMoveStepsEndRun;
  }
  StepMove move;
  const int planned = plan_stepped_move(&move);
  if (planned != kMovePlanned) return planned;
  return within_step_cap(move.step_count) ? run_planned_move(&move) : kMoveStepsEndRun;
}

}  // namespace

void begin_fuzz_input() {
  make_folder();
  empty_folder();
  install_silent_services();
  reset_interpreter_records();
  reset_machine_records();
  reset_work_records();
  reset_run_records();
  g_file_names = FileNames{};
  // One cutting thread: the pool's threads would be started and joined on
  // every run, which costs more than the tiny cuts, and the cut order of one
  // thread makes every input reproduce exactly.
  g_cutting_thread_request = 1;
}

void end_fuzz_input() { reset_work_records(); }

const std::vector<std::string>& fuzz_messages() { return g_messages; }

std::vector<std::string> split_fuzz_input(const uint8_t* data, size_t size, int count) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t from = 0;
  const std::string separator = kFuzzPartSeparator;
  for (int k = 0; k + 1 < count; k++) {
    size_t at = from <= text.size() ? text.find(separator, from) : std::string::npos;
    if (at == std::string::npos) break;
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(from <= text.size() ? text.substr(from) : std::string());
  while (static_cast<int>(parts.size()) < count) parts.emplace_back();
  return parts;
}

std::string write_fuzz_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
  return name;
}

bool set_up_fuzz_machine(const std::string& controller, const std::string& machine) {
  g_file_names.controller_definition = write_fuzz_file("fuzz.ctl", controller);
  g_file_names.machine_definition = write_fuzz_file("fuzz.mtl", machine);
  g_file_names.tool_table = write_fuzz_file("fuzz.ttl", kFuzzToolTableText);
  read_controller_definition();
  read_machine_definition(1);
  g_define_settings.max_magazine = 20;
  if (alloc_tool_table() != 1 || allocate_tool_mesh_tables() != 1) return false;
  read_tool_table();
  const double box[6] = {-5, -5, -5, 5, 5, 0};
  if (create_box_work_identity(&g_work_models[0], box, kWorkPitch) != 1) return false;
  g_pitch_settings.work_pitch = kWorkPitch;
  g_pitch_settings.work_pitch_setting = kWorkPitch;
  g_pitch_settings.cell_area = kWorkPitch * kWorkPitch;
  g_pitch_settings.move_pitch = kMovePitch;
  g_work_exists_flag.store(1);
  return prepare_dexel_direction_contexts(&g_work_models[0]) == 1;
}

void run_fuzz_program(const std::string& program) {
  g_file_names.nc_program = write_fuzz_file("main.nc", program);
  g_moves_run = 0;
  g_steps_run = 0.0;
  install_move_steps_processor(&capped_move_steps);
  if (start_cutting_run(kRunModeCutAndShowResult) == 1) {
    // A stop waits for the user, who goes on at once.
    while (run_monitor_wait_and_tick(50) == kRunMonitorRunning) {
      if (g_run_monitor_state.held_at_stop.load()) resume_cutting();
    }
  }
  install_move_steps_processor(nullptr);
  if (std::getenv("ZELMOR_FUZZ_VERBOSE")) {
    std::fprintf(stderr, "run: %d moves, alarm %d, NC error %d\n", g_moves_run, g_run_monitor_state.last_alarm_code,
                 g_nc_run_status.nc_error.load());
    for (const std::string& message : g_messages) std::fprintf(stderr, "message: %s\n", message.c_str());
  }
}
