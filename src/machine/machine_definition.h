// The machine definition: the record of the milling machine that the
// simulation drives (tool changer, feeds, rotary axes and their inclination,
// centres and offsets, spindle direction, strokes, view orientation) with the
// constants derived from it, and its reader. This file owns
// `g_machine_definition` and `g_machine_file_state`; only the reader writes
// them, everyone else reads them.
//
// Threads: the reader runs on the user-interface thread only, and must not run
// while a simulation run uses the machine; the worker reads the record during
// a run without changing it. So the record is plain data.
#pragma once

#include <cstdint>

// Tool changer kinds ("ATC TYPE").
inline constexpr int32_t kAtcDirect = 1;
inline constexpr int32_t kAtcWait = 2;
inline constexpr int32_t kAtcWait2 = 3;
inline constexpr int32_t kTWordSplitForm = 4;  // "DIRECT T..." carries the T-word split

// Rotary types ("ROTARY TYPE"). Any other value counts as MIX for the
// kinematics.
inline constexpr int32_t kRotaryNone = 0;
inline constexpr int32_t kRotaryHead = 1;
inline constexpr int32_t kRotaryTable = 2;
inline constexpr int32_t kRotaryMix = 3;

// Table kinds ("TABLE1 TYPE", "TABLE2 TYPE").
inline constexpr int32_t kTableNone = 0;
inline constexpr int32_t kTablePlane = 1;
inline constexpr int32_t kTableCircle = 2;
inline constexpr int32_t kTableAxis = 3;
inline constexpr int32_t kTableLathe = 4;

// Head kinds ("HEAD TYPE", "HEAD1 TYPE", "HEAD2 TYPE").
inline constexpr int32_t kHeadNone = 0;
inline constexpr int32_t kHeadPresent = 2;

// Axis indices of every five-axis point.
inline constexpr int kMachineAxisCount = 5;
inline constexpr int kRotary1Index = 3;
inline constexpr int kRotary2Index = 4;

inline constexpr int kMachineNameSize = 256;  // at most 255 bytes and a NUL
inline constexpr int kMaxToolChangeSteps = 5;

// The order in which the axes go to the tool-change position: the axes
// flagged in one step move together, the steps one after the other.
struct ToolChangeRoute {
  int32_t step_count = 0;
  int32_t steps[kMaxToolChangeSteps][kMachineAxisCount] = {};  // X, Y, Z, rotary 1, rotary 2
};

// The member initialisers are the defaults that every read starts from.
// Lengths are millimetres, angles degrees, feeds the controller's units.
//
// Inclined rotary axes. An axis about X or Y inclined by AXIS1 ANGLE or
// AXIS2 ANGLE (angle t) turns about u = cos t e_k + sin t e_Z, its own axis
// tilted towards +Z; an axis about Z tilts towards +X: u = cos t e_Z +
// sin t e_X. This is the vector form (AXIS1 VECTOR, AXIS2 VECTOR) with
// azimuth 0, so both forms describe one axis the same way, and the rotation
// about u is right-handed. The forward kinematics rotate by this u, and the
// angle solver must solve for the same u (its tilted-axis formulas use
// u_z = sin t for the axes about X and Y).
// The axis towards which a rotary axis about `axis` (0 X, 1 Y, 2 Z) is
// inclined by angle: Z for the axes about X and Y, X for the axis about Z.
inline int inclination_target_axis(int axis) { return axis == 2 ? 0 : 2; }

struct MachineDefinition {
  char machine_name[kMachineNameSize] = {};  // NAME, bytes as in the file

  // Tool changer.
  int32_t atc_type = kAtcDirect;
  int32_t t_word_split = 0;         // kTWordSplitForm for "DIRECT T..."
  int32_t t_word_split_digits = 0;  // the m of "T n,m"
  int32_t tool_change_position_given = 0;
  double tool_change_position[kMachineAxisCount] = {};
  ToolChangeRoute tool_change_route;
  float tool_change_time = 0.0f;

  // Feeds and accelerations of X, Y, Z.
  float rapid_feed[3] = {};
  float rapid_acceleration[3] = {};  // G
  float max_cutting_feed[3] = {};
  float cutting_acceleration[3] = {};  // G

  // View.
  int32_t axis_direction = 0;  // AXIS DIRECTION code, 0 right +X and back +Y
  int32_t view_center_given = 0;
  double view_center[3] = {};

  // Rotary axes: the machine axis each turns about (0 X, 1 Y, 2 Z), the two
  // axes it turns in right-handed order, and its unit direction.
  int32_t rotary_type = kRotaryNone;
  int32_t rotary1_axis = 0;
  int32_t rotary1_turned_axes[2] = {1, 2};
  int32_t rotary2_axis = 2;
  int32_t rotary2_turned_axes[2] = {0, 1};
  double rotary1_vector[3] = {1.0, 0.0, 0.0};
  double rotary2_vector[3] = {0.0, 0.0, 1.0};
  int32_t rotary1_angle_inclined = 0;
  int32_t rotary2_angle_inclined = 0;
  int32_t rotary1_vector_inclined = 0;
  int32_t rotary2_vector_inclined = 0;
  double rotary1_vector_input[3] = {};  // as read, divided by its squared length
  double rotary2_vector_input[3] = {};
  double rotary1_tilt_cos = 1.0;  // the inclination (the elevation of a vector)
  double rotary1_tilt_sin = 0.0;
  double rotary1_azimuth_cos = 1.0;
  double rotary1_azimuth_sin = 0.0;
  double rotary2_tilt_cos = 1.0;
  double rotary2_tilt_sin = 0.0;
  double rotary2_azimuth_cos = 1.0;
  double rotary2_azimuth_sin = 0.0;

  // Centres and offsets.
  double table_position[3] = {};
  double table_offset[3] = {};
  double rotary2_table_centre[3] = {};  // derived on TABLE machines
  double head_position[3] = {};
  double head_offset[3] = {};
  double tool_holder_offset = 0.0;  // spindle gauge point to the top of the tool profile

  // Spindle direction in the head.
  double tool_direction[3] = {0.0, 0.0, 1.0};
  int32_t angle_head = 0;  // 1 when the direction is not (0, 0, 1)
  double angle_head_a = 0.0;
  double angle_head_b = 0.0;
  double angle_head_c = 0.0;

  // Parts.
  int32_t table1_type = kTablePlane;
  int32_t table2_type = kTableCircle;
  int32_t head_type = kHeadPresent;
  int32_t head1_type = kHeadPresent;
  int32_t head2_type = kHeadPresent;
  uint8_t table_moves_axis[3] = {};  // X, Y, Z: 1 when the axis moves the table
  uint8_t table_moving_axis_count = 0;

  // Strokes of X, Y, Z, rotary 1, rotary 2 (minimum, maximum).
  int32_t strokes_on = 0;
  int32_t stroke_on[kMachineAxisCount] = {};
  double stroke_range[kMachineAxisCount][2] = {};
};

extern MachineDefinition g_machine_definition;

// What the reader records of its file for the change watcher.
inline constexpr int32_t kMachineFileNotRead = 0;
inline constexpr int32_t kMachineFileMissing = -1;  // the last read could not open it
inline constexpr int32_t kMachineFileRead = 1;

struct MachineFileState {
  int32_t file_state = kMachineFileNotRead;
  int64_t file_time = 0;  // last-write time, nanoseconds since the epoch; 0 none yet
};

extern MachineFileState g_machine_file_state;

// Codes of read_machine_definition.
inline constexpr int kMachineReadNotOpened = -1;  // the file could not be opened
inline constexpr int kMachineReadFailed = -2;     // a read error ended the file early
inline constexpr int kMachineReadNoMemory = -3;   // a model name could not be stored

// The caption of the message shown for a part model file that cannot be read.
inline constexpr const char* kModelFileUnreadableCaption = "ファイルが存在しないか読めない状態です!";
inline constexpr const char* kDriveLetterCaption = "Drive letters are not supported.";

// Reads the machine definition file named in the file names.
// First, always: the tool-change settings (DIRECT, no T-word split, no
// tool-change position, its rotary values 0, an empty route), the
// sequencer's tool-change sequence and `view_center_given` are reset, and
// the file's last-write time is recorded (a failed query keeps the old one).
// When the file opens, every value the file can set starts again from its
// default (the whole record, the TOOL BASE POINT setting unless the settings
// file gave it, the run's over-stroke axis), the part model meshes are freed
// and their names and offsets cleared (`reset_vices` 1 also forgets a vice
// chosen with the vice command, 0 keeps it); the lines are read (1023
// characters a line), and the derived constants, the controller's rotary code
// signs, the display-list marks, the part model loading, the panel's axis
// labels and the two offset frames follow.
// Must not be called while a run uses the machine.
// Returns 1 (file state 1); kMachineReadNotOpened (file state -1; apart from
// the tool-change settings and `view_center_given` every value is left as it
// was); kMachineReadFailed or kMachineReadNoMemory (file state 1; the lines
// read until then, or the other lines, are applied and derived).
int read_machine_definition(int32_t reset_vices);

// Gives `g_machine_definition` and `g_machine_file_state` their start values
// (the defaults, file not read), as before the first read. Never fails.
void reset_machine_definition();

// Returns 1 when the file `path` names opens for reading (it is closed
// again); otherwise shows a message with the path as text and
// kModelFileUnreadableCaption as caption, and returns 0.
int check_model_file_readable(const char* path);
