// The interpreter's records: the modal state of the NC program, the current
// elementary move before and after length offset, rotation and mirror image,
// the program origin, the tilted plane, the coordinate rotations and the
// scaling and mirror state. This file owns the globals below; the interpreter
// writes them, its consumers read them between two moves.
//
// Threads: one driver runs the interpreter at a time (the worker during a run,
// the user-interface thread otherwise), and only that driver touches these
// records while it runs; what the panels show during a run is published by
// the worker. So the records are plain data.
#pragma once

#include <cstdint>

// Every point of the interpreter has five axes: X, Y, Z, rotary 1, rotary 2.
// Indices 0 to 2 are the machine's X, Y and Z whatever letters drive them.
inline constexpr int kAxisCount = 5;

// Motion types of `NcMove`.
inline constexpr int32_t kMotionRapid = 0;
inline constexpr int32_t kMotionLinear = 1;
inline constexpr int32_t kMotionClockwiseArc = 2;
inline constexpr int32_t kMotionCounterClockwiseArc = 3;
inline constexpr int32_t kMotionPointList = 132;  // spline or NURBS block

// Plane codes; negative when the mapped program plane runs the other way.
inline constexpr int32_t kPlaneXY = 17;
inline constexpr int32_t kPlaneZX = 18;
inline constexpr int32_t kPlaneYZ = 19;

// Block G codes that stand for codes with a decimal part.
inline constexpr int32_t kBlockCodeG7_1 = 107;
inline constexpr int32_t kBlockCodeG50_1 = 501;
inline constexpr int32_t kBlockCodeG51_1 = 511;
inline constexpr int32_t kBlockCodeG53_1 = 531;
inline constexpr int32_t kBlockCodeG68_2 = 682;
inline constexpr int32_t kBlockCodeTableWorkOffset = 8110;

inline constexpr int32_t kNoCycle = 80;
inline constexpr int kCodeUsageCount = 200;
inline constexpr int kQParameterCount = 1000;  // Q0 to Q999
inline constexpr int kCarrierNameSize = 32;    // at most 31 characters and a NUL

// The current elementary move in program coordinates (relative to the
// program origin, incremental words already summed).
struct NcMove {
  double start[kAxisCount] = {};  // the previous block's end
  double end[kAxisCount] = {};    // before length offset, rotation and mirror image
  int32_t motion_type = kMotionRapid;
  int32_t move_valid = 0;  // a word of the block commanded an axis
  int32_t rotary_moved[2] = {};
  int32_t heidenhain_rotary_moved = 0;
  double feed = 0.0;  // mm/min
  double arc_centre[3] = {};  // its normal-axis coordinate is the start's
  double start_radius = 0.0;
  double end_radius = 0.0;
  double start_unit_vector[3] = {};
  double end_unit_vector[3] = {};
  double arc_axis[3] = {};      // unit normal of the arc plane
  double arc_binormal[3] = {};  // arc axis x start unit vector
  double helix_height = 0.0;
  double sweep = 0.0;  // radians, above 0 and at most 2 pi; 0 for the empty arc
  double arc_length = 0.0;
  // Under tool centre point control type 2: the tool-axis vector.
  double tool_vector_start[3] = {};
  double tool_vector_end[3] = {};
  double tool_vector_delta[3] = {};
};

// The move as the kinematics take it: after tool length offset, coordinate
// rotation and mirror image, still relative to the program origin.
struct NcMoveFinished {
  double start[kAxisCount] = {};  // the previous block's finished end
  double end[kAxisCount] = {};
  double arc_centre[3] = {};
};

// The machine coordinates of the program zero in use: the common offset plus
// the G92 shift plus the entry of the work coordinate system in use plus its
// G52 shift.
struct ProgramOrigin {
  double axes[kAxisCount] = {};
  double run_start_copy[kAxisCount] = {};  // taken by every interpreter reset
  double before_g52[kAxisCount] = {};      // saved before a G52 block
  double queued_moves[kAxisCount] = {};    // the origin of the queued moves
};

// The modal state of the program, grouped by concern.
struct NcModalState {
  // Block codes and tool words.
  int32_t block_g_code = 0;  // the last G word of the block (see kBlockCode...)
  int32_t m_code = 0;
  int32_t t_word = 0;
  int32_t selected_tool = -1;  // the tool the next tool change makes current; -1 none
  int32_t h_number = 0;        // length offset number in effect, 0 to 999
  int32_t d_number = 0;        // radius offset number in effect, 0 to 999
  int32_t spindle = 0;         // 1 M3, -1 M4, 0 stopped
  int32_t spindle_speed = 0;   // the last S word
  double spindle_speed_value = 0.0;
  int32_t code_usage_recording = 0;  // 1: the usage bytes below are recorded
  uint8_t g_code_usage[kCodeUsageCount] = {};
  uint8_t m_code_usage[kCodeUsageCount] = {};

  // Modal codes.
  int32_t incremental_mode = 0;  // 0 G90, 1 G91
  int32_t return_level = 1;      // 1 initial level (G98), 0 R level (G99), 2 OSP M53
  int32_t plane_code = kPlaneXY; // the machine plane, signed
  int32_t first_axis = 0;
  int32_t second_axis = 1;
  int32_t normal_axis = 2;
  int32_t length_offset_axis = 2;
  // The axis mapping: per machine plane (XY, ZX, YZ) the signed program plane
  // code that lies in it; the machine axis triple that carries the program's
  // X and Y letters and its third member.
  int32_t g17_mapping_code = kPlaneXY;
  int32_t g18_mapping_code = kPlaneZX;
  int32_t g19_mapping_code = kPlaneYZ;
  int32_t machine_axis_triple[3] = {0, 1, 2};
  int32_t default_length_axis = 2;
  double modal_feed = 0.0;

  // Canned-cycle words.
  int32_t cycle_code = kNoCycle;
  int32_t cycle_number = kNoCycle;  // HEIDENHAIN CYCL DEF number
  int32_t cycle_incremental_mode = 0;
  int32_t cycle_request = 0;
  int32_t repeat_count = 1;
  double r_level = 0.0;
  double cycle_depth = 0.0;
  double peck_depth = 0.0;
  double dwell_time = 0.0;  // seconds
  double initial_level = 0.0;
  double numbered_p_values[4] = {};
  double numbered_p_feed = 0.0;
  double q_parameters[kQParameterCount] = {};
  int32_t no_cycle = 0;                // OSP NCYL
  int32_t osp_return_level_given = 0;  // OSP G71
  double osp_return_level = 0.0;
  int32_t dwell_flag = 0;

  // Cutter radius compensation.
  int32_t compensation_state = 0;  // 0 off, 1 on, 2 cancelling
  int32_t compensation_side = 0;   // +1 left (G41), -1 right (G42), 0 none
  double signed_radius = 0.0;
  int32_t corner_arc_request = 0;  // G39

  // Tool length compensation.
  int32_t length_state = 0;  // 0 off, 1 positive, -1 negative
  double length = 0.0;
  double pending_length = 0.0;
  int32_t length_changed = 0;
  int32_t g49_kept_state = 0;
  double length_offset_vector[3] = {};
  int32_t vector_length_flag = 0;      // MAZAK P1
  double tool_call_length_delta = 0.0; // HEIDENHAIN TOOL CALL DL
  double tool_call_radius_delta = 0.0; // HEIDENHAIN TOOL CALL DR

  // Tool centre point control. The fixed mode is the controller's
  // `tool_centre_control`.
  int32_t tcp_mode = 0;  // 0 off, 1 type 1, 2 type 2
  int32_t tcp_change_marker = 0;  // 1 switched on in this run, 2 switched off
  int32_t solver_hint = 0;
  double saved_tool_axis[3] = {};
  double ijk_words[3] = {};
  double ijk_accumulators[3] = {};
  int32_t ijk_seen = 0;  // 0 none, 1 in the block, 2 used as the HEIDENHAIN centre
  int32_t arc_form = 0;  // 1 by the centre, 2 by the radius

  // Reference point returns.
  int32_t return_state = 0;  // 0 none, 1 G28 or G30, 2 G29, 3 G27
  int32_t g30_point_index = 0;
  double intermediate_point[kAxisCount] = {};
  int32_t intermediate_point_given[kAxisCount] = {};
  double g29_point[kAxisCount] = {};
  int32_t g29_point_given[kAxisCount] = {};
  double home_point[kAxisCount] = {};

  // Block-local coordinate words.
  int32_t machine_coordinate_block = 0;
  double machine_coordinate_target[kAxisCount] = {};
  int32_t machine_coordinate_variant = 0;  // 91 or 92 (HEIDENHAIN)
  int32_t g52_block = 0;
  int32_t g92_seen = 0;
  int32_t g10_data_block = 0;
  int32_t g10_l_value = 0;
  double last_commanded_position[kAxisCount] = {};

  // Interpolation modes.
  int32_t polar_interpolation = 0;
  int32_t polar_change_code = 0;  // 1 switched on, 2 switched off
  int32_t cylindrical_interpolation = 0;
  int32_t cylindrical_change_code = 0;
  int32_t cylindrical_axis = 0;
  double cylindrical_radius = 0.0;
  double cylindrical_factor = 0.0;  // radius x pi / 180, mm per degree
  int32_t osp_coordinate_conversion = 0;  // OSP G138
  double osp_conversion_rotary_word = 0.0;
  int32_t lathe_modes[2] = {};  // switched by the LATHE ON and OFF codes
  int32_t cutting_state = 1;    // switched by the CUT ON and OFF codes
  int32_t diameter_mode = 0;    // X words are diameters
  double spindle_control_value = 0.0;
  double spindle_control_last_absolute = 0.0;
  double spindle_control_previous = 0.0;

  // Dialect state.
  int32_t heidenhain_polar = 0;     // LP or CP in the block
  int32_t heidenhain_centre = 0;    // CC in the block
  int32_t heidenhain_direction = 0; // DR+ or DR- in the block
  double heidenhain_polar_angle = 0.0;
  double heidenhain_start_angle = 0.0;
  double heidenhain_polar_radius = 0.0;
  double siemens_orientation_angles[3] = {};
  double siemens_orientation_vector[3] = {};
  int32_t siemens_angle_convention = 0;  // 0 ORIEULER, 1 ORIRPY, 2 ORIRPY2
  int32_t siemens_angles_given = 0;
  int32_t siemens_angle_mode = 0;  // 1 by angles, 0 by the vector
  int32_t wire_taper_marker = 0;
  int32_t wire_taper_side = 0;
  double wire_taper_angle = 0.0;  // radians
  int32_t previous_wire_taper_side = 0;
  double previous_wire_taper_angle = 0.0;
  double upper_guide_ijk[3] = {};
  int32_t rigid_tapping = 0;
  double rigid_tapping_speed = 0.0;
  double rigid_tapping_feed = 0.0;
};

// The CYCLE800 arguments kept for the tilted plane.
struct Cycle800Arguments {
  int32_t retract = 0;
  char carrier_name[kCarrierNameSize] = {};
  int32_t fourth_argument_digits[6] = {};  // units digit first
  int32_t mode = 0;
  double reals[9] = {};  // X0, Y0, Z0, A, B, C, X1, Y1, Z1
  int32_t direction = 0;
  int32_t last_int = 0;
};

// The tilted working plane.
struct TiltedPlaneState {
  int32_t state = 0;  // 1 defined, 0 none, -1 cancel requested
  int32_t kind = 0;   // 0 Euler, 1 and 2 G68.2 rotary words, 3 G254, 4 CYCLE800, 5 PLANE SPATIAL
  int32_t frame_flag = 0;
  double origin[3] = {};
  double euler_angles[3] = {};
  int32_t source_entry = 0;
  int32_t target_entry = 0;
  double spatial_angles[3] = {};
  int32_t sequence_sign = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};   // row-major
  double inverse[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
  Cycle800Arguments cycle800;
  int32_t osp_plane_code = 0;
};

inline constexpr int kMaxCoordinateRotations = 2;

struct CoordinateRotation {
  double angle = 0.0;      // degrees
  int32_t plane_kind = 0;  // 0 the active plane, 1 YZ, 2 ZX, 3 XY
  int32_t axes[3] = {0, 1, 2};
  double sine = 0.0;
  double cosine = 1.0;
  double centre[3] = {};
};

// G68 and OSP G127.
struct CoordinateRotationList {
  int32_t count = 0;  // 0 to 2
  int32_t state = 0;  // 0 off, 1 being defined, 2 active, 3 cancel at the next finish
  CoordinateRotation entries[kMaxCoordinateRotations];
};

// G51 and G51.1. The scale effects and axis factors start from the
// controller's "SCALE EFFECT" and "SCALE" keys.
struct ScalingMirrorState {
  int32_t scaling_on = 0;
  int32_t uniform = 0;
  int32_t scale_effect[3] = {1, 1, 1};
  double uniform_factor = 1.0;
  double axis_factors[3] = {1.0, 1.0, 1.0};
  double scaling_centres[3] = {};
  int32_t mirror_on = 0;
  int32_t mirror_flags[3] = {};
  double mirror_centres[3] = {};
};

extern NcModalState g_nc_modal_state;
extern NcMove g_nc_move;
extern NcMoveFinished g_nc_move_finished;
extern ProgramOrigin g_program_origin;
extern TiltedPlaneState g_tilted_plane_state;
extern CoordinateRotationList g_coordinate_rotation_list;
extern ScalingMirrorState g_scaling_mirror_state;

// Clears what a controller definition read clears of these records and no key
// sets: the polar and cylindrical interpolation flags, the OSP coordinate
// conversion flag and the three scaling centres. Never fails.
void clear_modes_for_controller_read();

// Gives the seven records of this file their start values, as before the
// first controller read. Never fails.
void reset_nc_records();
