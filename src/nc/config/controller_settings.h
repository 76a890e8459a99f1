// The values of the controller definition file: dialect, number format,
// checks, modal defaults, cycle options, axis letters, rotary behaviour and
// special codes, with their reset values and the values a read keeps. This
// file owns `g_controller_settings`; the controller reader fills it, everyone
// else reads it.
//
// Threads: the reader runs on the user-interface thread and only while no run
// is active; the worker reads the values during a run without changing them.
// So the values are plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Product codes ("PRODUCT"). MAZAK and SIEMENS keep the FANUC-like code 0.
inline constexpr int32_t kProductFanucLike = 0;
inline constexpr int32_t kProductOsp = 1;
inline constexpr int32_t kProductHeidenhain = 11;

// "DECIMAL POINT" modes.
inline constexpr int32_t kDecimalPointNo = 0;
inline constexpr int32_t kDecimalPointYes = 1;
inline constexpr int32_t kDecimalPointOther = 2;
inline constexpr int32_t kDecimalPointNormal = 3;

// Offset memory types ("TOOL OFFSET MEMORY", "G10MODE").
inline constexpr int32_t kOffsetMemoryTypeA = 1;  // no wear values
inline constexpr int32_t kOffsetMemoryTypeB = 2;
inline constexpr int32_t kOffsetMemoryTypeC = 3;

// "LENGTH OFFSET TYPE".
inline constexpr int32_t kLengthOffsetFanucA = 0;
inline constexpr int32_t kLengthOffsetFanucB = 1;
inline constexpr int32_t kLengthOffsetFanucC = 2;

// Capacities of the stored lists.
inline constexpr int kMaxStopCharacterTokens = 20;
inline constexpr int kMaxWaitMCodeEntries = 10;
inline constexpr int kCycleClearanceCount = 20;  // cycles G70 to G89
inline constexpr int kIncrementalLetterCount = 8;
inline constexpr int kAxisLabelCount = 5;

// The hand-shake file of a WAIT M-CODE entry given without a name.
inline constexpr const char* kDefaultWaitFileName = "waitfile";

// The caption of the message that refuses a WAIT M-CODE file name that is
// not a plain name (it holds '/', '\\' or "..").
inline constexpr const char* kWaitFileNameRefusedCaption = "WAIT M-CODE: only a plain file name in the controller's folder";

// True when `name` can be a hand-shake file: no folder separator ('/' or
// '\\') and no "..". Pure.
bool is_plain_wait_file_name(const std::string& name);

// One WAIT M-CODE entry: an M number and its hand-shake file, a plain name in
// the controller definition's folder, which the read deletes at its end.
struct WaitMCodeEntry {
  int32_t m_code = 0;
  std::string file_name;  // bytes as in the file, kept whole
};

// Incremental address letters ("INC-... CHAR"), by index.
enum IncrementalLetter {
  kIncrementalX, kIncrementalY, kIncrementalZ, kIncrementalRotary1, kIncrementalRotary2,
  kIncrementalI, kIncrementalJ, kIncrementalK
};

// The member initialisers are the reset values. Texts are bytes as in the
// file (they may be Shift-JIS). Values marked "kept" are not reset by a read:
// a file without the key leaves the last value read.
struct ControllerSettings {
  // Identity and display.
  std::string name;                            // "NAME(MAX20)", kept
  int32_t name_colour[3] = {255, 0, 0};        // "NAME COLOR" r1, g1, b1
  int32_t background_colour[3] = {255, 255, 0};// "NAME COLOR" r2, g2, b2
  double view_centre[3] = {};                  // "VIEW CENTER", kept
  int32_t view_centre_given = 0;

  // Dialect and number format.
  int32_t product_code = kProductFanucLike;    // "PRODUCT"
  int32_t fanuc_dialect = 1;                   // cleared by every PRODUCT word
  int32_t osp_dialect = 0;
  int32_t mazak_dialect = 0;
  int32_t siemens_dialect = 0;
  int32_t heidenhain_dialect = 0;
  int32_t unit = 1000;                         // "UNIT": 100, 1000 or 10000
  double rounding_tolerance = 0.0005;          // with "UNIT"
  int32_t scale_unit = 1000;                   // "UNIT(SCALE)"
  int32_t angle_unit = 1000;                   // "UNIT(DEG)"
  int32_t decimal_point_mode = kDecimalPointNo;// "DECIMAL POINT"
  int32_t wire = 0;                            // "TYPE" WIRE
  int32_t lathe_machine = 0;                   // "TYPE" LATHE
  int32_t lathe_mode = 0;                      // "TYPE" LATHE
  char eor = ' ';                              // "EOR"; blank: no start code
  int32_t memory_run = 0;                      // "RUN TYPE" MEMORY

  // Program text handling (the REPLACE pairs are in the NC program store).
  int32_t code_check = 0;                      // "CODE CHECK"
  std::string check_characters;                // "CHECK CHAR"; empty: none
  uint8_t optional_block_skip[10] = {};        // "/" and "/1" to "/9"
  uint8_t any_block_skip = 0;                  // 1 when any switch is on
  int32_t stop_mode = 0;                       // "STOP OPTION" 0 to 4
  std::vector<std::string> stop_characters;    // "STOP CHARACTER", at most 20 tokens
  std::vector<WaitMCodeEntry> wait_m_codes;    // "WAIT M-CODE", at most 10
  int32_t pre_read = 0;                        // "PRE READ"

  // Checks and tolerances.
  int32_t check_zero_feed = 0;                 // "CHECK F0"
  float radius_tolerance = 1000000.0f;         // "R-TOLERANCE", kept
  int32_t radius_offset_stop = 0;              // "CHECK RADIUS OFFSET" STOP
  int32_t radius_offset_list_mode = 0;         // LIST 1, OPEN 2
  int32_t radius_offset_paint = 0;             // PENKI
  int32_t radius_offset_check = 0;             // any of the three above
  int32_t radius_offset_logged = 0;            // this check has logged a line
  int32_t check_reverse_arc = 0;               // "CHECK REVERSE ARC"
  int32_t check_over_offset = 0;               // "CHECK OVER OFFSET"
  int32_t warning_level = 1;                   // "WARNING LEVEL"
  float smooth_angle = 2.0f;                   // "SMOOTH ANGLE", degrees, kept

  // Modal defaults and code behaviour.
  int32_t initial_plane = 17;                  // "INITIAL PLANE"
  int32_t return_level = 1;                    // "RETURN LEVEL": 0 R point, 1 initial level
  int32_t only_g40 = 1;                        // "ONLY G40": 1 OFFSET, 2 RESET
  int32_t feed_mode = 0;                       // "FEEDRATE" 0 to 3
  int32_t g92_mode = 0;                        // "G92MODE": 1 MOVE
  int32_t g49_mode = 0;                        // "G49MODE": 1 KEEP
  int32_t rapid_mode = 0;                      // "G00MODE"
  int32_t rapid_path = 0;                      // "G00PATH" LINE
  int32_t concave_arc_feed = 1;                // "CONCAVE-ARC FEED": 0 KEEP
  int32_t length_offset_type = kLengthOffsetFanucA;  // "LENGTH OFFSET TYPE"
  int32_t spindle_control = 0;                 // "SPINDLE CONTROL" given
  char spindle_control_letter = ' ';
  int32_t rigid_tap = 0;                       // "RIGID TAP" ON

  // Canned cycles.
  float g73_d_value = 1.0f;                    // "CYCLE(D)", "G73_D", kept
  float g83_d_value = 1.0f;                    // "CYCLE(D)", "G83_D", kept
  double cycle_clearances[kCycleClearanceCount] = {};  // "G7n CLEARANCE", "G8n CLEARANCE"
  int32_t cycle_l0_ignore = 0;                 // "CYCLE(L0)" IGNORE
  int32_t cycle_k0_ignore = 0;                 // "CYCLE(K0)" IGNORE

  // Rotation (the scale keys go to the scaling state of the interpreter).
  double rotation_angle = 0.0;                 // "ROTATION ANGLE", degrees

  // Axis letters. `axis_letters` and `arc_centre_letters` are the block
  // scanner's tables by internal axis; `char_letters` the "CHAR(X)" to
  // "CHAR(Z)" letters.
  char axis_letters[3] = {'X', 'Y', 'Z'};
  char arc_centre_letters[3] = {'I', 'J', 'K'};
  char char_letters[3] = {'X', 'Y', 'Z'};
  int32_t axis_reversed[3] = {};               // "X-CODE" to "Z-CODE" with a minus
  int32_t rotary_letter_reversed[3] = {};      // "A-CODE" to "C-CODE" with a minus
  char rotary_letters[2] = {' ', ' '};         // "ROTARY1 CHAR", "ROTARY2 CHAR"; blank: none
  char incremental_letters[kIncrementalLetterCount] = {};  // "INC-... CHAR"; NUL: none

  // Derived at the end of a read: per axis (X, Y, Z, rotary 1, rotary 2) a
  // tab, the letter and a NUL, for the panels; and the reversed flags of
  // rotary axes 1 and 2.
  char axis_labels[kAxisLabelCount][3] = {{'\t', 'X', 0}, {'\t', 'Y', 0}, {'\t', 'Z', 0},
                                          {'\t', ' ', 0}, {'\t', ' ', 0}};
  int32_t rotary_reversed[2] = {};

  // Rotary axes and tool centre control.
  uint8_t rotary_route_fixed[2] = {};          // "ROTARY1 ROUTE", "ROTARY2 ROUTE"
  uint8_t rotary_shortest_route[2] = {};
  int8_t rotary_direction[2] = {1, 1};         // "ROTARY1 DIRECTION": -1 REVERSE
  double rotary_ranges[2][2] = {};             // "ROTARY1 RANGE", degrees, kept
  int32_t rotary_range_given[2] = {};
  int32_t angle_decision = 0;                  // "ANGLE DECISION" FANUC-2
  int32_t tool_centre_control = 0;             // "TOOL CENTER CONTROL": the fixed and reset TCP mode
  int32_t tcl_vector_interpolation = 0;        // "TCL VECTOR INTERPOLATION" VECTOR
  int32_t tcl_coordinate = 1;                  // "TCL COORDINATE": 0 TABLE
  int32_t zc_coordinate = 0;                   // "Z-CE COORDINATE" Z-C

  // Offsets (the memories themselves are in the offset memory module).
  int32_t offset_memory_type = kOffsetMemoryTypeC;
  int32_t d_code_auto = 0;                     // "D-CODE VALUE" AUTO
  int32_t h_code_auto = 0;                     // "H-CODE VALUE" AUTO
  int32_t automatic_tool_offset = 0;           // "AUTOMATIC TOOL OFFSET"
  int32_t auto_length_offset = 0;              // "AUTO LENGTH OFFSET"
  int32_t auto_length_position = 0;            // "AUTO LENGTH POSITION" 0 to 2

  // Special codes of the block scanner; empty: not defined.
  std::string lathe_on_codes[2];               // lathe mode 1 ("LATHE", "LATHE1") and 2
  std::string lathe_off_codes[2];
  std::string cut_on_code;
  std::string cut_off_code;
  int32_t cutting_state_at_reset = 1;          // 0: cutting off until the CUT ON code
};

extern ControllerSettings g_controller_settings;

// Gives every value its reset value except the kept ones (the name, the view
// centre, "R-TOLERANCE", "SMOOTH ANGLE", both cycle D values and the rotary
// ranges; their flags are reset). Never fails.
void reset_controller_settings();

// Gives every value its start value, the kept ones included, as before the
// first controller read. Never fails.
void restore_controller_settings_defaults();
