// The values of the settings file that the lower subsystems read, as stored
// (numbers and codes, not the file's words), with their defaults; the initial
// work box; the flags that a work exists and whether it is enabled. This file
// owns these globals; the settings reader fills them, the shell and the
// dialogs change them, everyone else reads them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Default file names of section "Table".
inline constexpr const char* kDefaultControllerTableName = "hanuc.ctl";
inline constexpr const char* kDefaultToolTableName = "atc.ttl";
inline constexpr const char* kDefaultMachineTableName = "oguma.mtl";

// The names of the open definition files and NC program. Section "Table" gives
// the three definition names; the controller name is rewritten in place by the
// offset memory rewrite.
struct FileNames {
  std::string controller_definition = kDefaultControllerTableName;  // "CONTROLLER_TABLE"
  std::string tool_table = kDefaultToolTableName;                   // "TOOL_TABLE"
  std::string machine_definition = kDefaultMachineTableName;        // "MACHINE_TABLE"
  std::string nc_program;                                           // path of the NC program; empty: none
};

// "TOOL BASE POINT" codes.
inline constexpr int32_t kToolBasePointBottom = 0;
inline constexpr int32_t kToolBasePointBallCenter = 1;
inline constexpr int32_t kToolBasePointFCenter = 2;
inline constexpr int32_t kToolBasePointLengthTop = 3;
inline constexpr int32_t kToolBasePointArborTop = 4;

// "ARBOR CLEARANCE" and "TOOL CLEARANCE" modes: "NO", "YES", or a value.
inline constexpr int32_t kClearanceNo = 0;
inline constexpr int32_t kClearanceYes = 1;
inline constexpr int32_t kClearanceValue = 2;

// "HEIGHT CHECK TYPE" kinds.
inline constexpr int32_t kHeightCheckTypeA = 0;
inline constexpr int32_t kHeightCheckTypeB = 1;
inline constexpr int32_t kHeightCheckTypeC = 2;
inline constexpr double kDefaultHeightCheckBValue = -0.1;

inline constexpr double kDefaultRapidFeedrate = 999999999.0;

// Virtual key codes of "STOP KEY" and "ESCAPE KEY".
inline constexpr int32_t kKeyCtrl = 17;    // "STOP KEY" default
inline constexpr int32_t kKeySpace = 32;
inline constexpr int32_t kKeyPause = 19;
inline constexpr int32_t kKeyEscape = 27;  // "ESCAPE KEY" default
inline constexpr int32_t kKeyBreak = 3;

// "IME VERSION" codes.
inline constexpr int32_t kImeVersionNew = 0;
inline constexpr int32_t kImeVersionOld = 1;  // pump_messages then drops messages

// The keys of section "Define" other than the checks, the pitches and the
// difference painting.
struct DefineSettings {
  int32_t max_magazine = 200;                              // "MAX MAGAZINE": number of pots
  int32_t tool_base_point = kToolBasePointBottom;          // "TOOL BASE POINT"
  int32_t tool_base_point_given = 0;                       // 1: the file gave it (else ROTARY TYPE sets it)
  int32_t arbor_clearance_mode = kClearanceNo;             // "ARBOR CLEARANCE"
  double arbor_clearance_value = 0.0;                      // with kClearanceValue
  int32_t tool_clearance_mode = kClearanceNo;              // "TOOL CLEARANCE"
  double tool_clearance_value = 0.0;                       // with kClearanceValue
  int32_t height_check_type = kHeightCheckTypeA;           // "HEIGHT CHECK TYPE"
  double height_check_value = kDefaultHeightCheckBValue;   // the value after "B"
  double rapid_feedrate = kDefaultRapidFeedrate;           // "RAPID FEEDRATE", length per minute
  int32_t stop_key = kKeyCtrl;                             // "STOP KEY"
  int32_t escape_key = kKeyEscape;                         // "ESCAPE KEY"
  int32_t skip_block = 5;                                  // "SKIP BLOCK": blocks per frame
  int32_t skip_view = 5;                                   // "SKIP VIEW": steps per frame
  int32_t real_rotation = 0;                               // "REAL ROTATION": 1 YES
  int32_t real_rapid = 0;                                  // "REAL RAPID": 1 YES
  int32_t ignore_g00 = 0;                                  // "IGNORE G00": 1 YES
  int32_t sound = 0;                                       // "SOUND": 0 OFF, 1 other
  int32_t undo = 1;                                        // "UNDO": history levels = value + 1
  double offset_value = 5.0;                               // "OFFSET VALUE": offset command distance
  int32_t ime_version = kImeVersionNew;                    // "IME VERSION"
};

// The pitch keys as read; the work model's pitch state is made from them.
struct PitchSettingValues {
  double work_pitch = 1.0;          // "PITCH(WORK)" number (1.0 under AUTO)
  int32_t auto_work_pitch = 0;      // 1: "PITCH(WORK)" began with AUTO
  int32_t boundary_budget = 20000;  // the whole number after AUTO (0 or missing: 20000)
  double move_pitch = 1.0;          // "PITCH(MOVE)" number
  int32_t auto_move_pitch = 0;      // 1: "PITCH(MOVE)" began with AUTO
  double move_pitch_factor = 1.0;   // the factor after AUTO (0 or missing: 1.0)
  double minimum_work_pitch = 0.01; // "MINIMUM PITCH(WORK)"
};

// "DIFFERENCE AREA" values and the paint colour code.
inline constexpr int32_t kDifferenceAreaPlus = 1;    // outside the basic model
inline constexpr int32_t kDifferenceAreaMinus = -1;  // inside
inline constexpr int32_t kDifferenceColourPaint = 0; // "PENKI"; 1 to 15: pen n

// The difference painting, from the "DIFFERENCE ..." keys and the dialog.
struct DifferenceSettings {
  int32_t area = kDifferenceAreaPlus;       // "DIFFERENCE AREA"
  double margin = 0.1;                      // "DIFFERENCE MARGIN", millimetres
  int32_t colour = kDifferenceColourPaint;  // "DIFFERENCE COLOR": 0 paint, 1-15 pen
  int32_t keep_same_colour = 0;             // "DIFFERENCE KEEP SAME COLOR": 1 YES
  double emphasis = 0.0;                    // "DIFFERENCE OFFSET", millimetres
  int32_t target_pen = 0;                   // "DIFFERENCE TARGET": 0 NO, 1-15 pen n
};

// "INPUT COORDINATE" codes.
inline constexpr int32_t kInputCoordinateMachine = 0;
inline constexpr int32_t kInputCoordinateWork = 1;

// The keys of section "DMEdata" that the lower subsystems read.
struct DmeDataSettings {
  int32_t stl_filter = 0;                             // "STL FILTER": 1 ON
  int32_t input_coordinate = kInputCoordinateMachine; // "INPUT COORDINATE"
};

// Create and naming modes of the output reports.
inline constexpr int32_t kCreateModeNew = 0;
inline constexpr int32_t kCreateModeAppend = 1;
inline constexpr int32_t kNamingModeNo = 0;
inline constexpr int32_t kNamingModeFixed = 1;
inline constexpr int32_t kNamingModeAuto = 2;

// Section "OUTPUTdata": the tool-length and verify reports.
struct OutputFileSettings {
  std::string length_folder;                     // "Target_LENGTHdir"; empty: none given
  int32_t length_create_mode = kCreateModeNew;   // "CREATE MODE(LENGTH)"
  int32_t length_naming_mode = kNamingModeNo;    // "NAMING MODE(LENGTH)"
  std::string verify_folder;                     // "Target_VERIFYdir"; empty: none given
  std::string verify_suffix = "txt";             // "VERIFY SUFFIX"
  int32_t verify_create_mode = kCreateModeNew;   // "CREATE MODE(VERIFY)"
  int32_t verify_naming_mode = kNamingModeFixed; // "NAMING MODE(VERIFY)"
};

// The box from which the next box work is made ("INITIAL SIZE").
struct InitialWorkDefinition {
  double box_min[3] = {0.0, 0.0, 0.0};
  double box_max[3] = {100.0, 100.0, 30.0};
};

extern FileNames g_file_names;
extern DefineSettings g_define_settings;
extern PitchSettingValues g_pitch_setting_values;
extern DifferenceSettings g_difference_settings;
extern DmeDataSettings g_dme_data_settings;
extern OutputFileSettings g_output_file_settings;
extern InitialWorkDefinition g_initial_work_definition;

// Work enable states.
inline constexpr int32_t kWorkEnabled = 0;
inline constexpr int32_t kWorkDisabled = 1;         // the tool passes the work without cutting or checking it
inline constexpr int32_t kWorkDeleteRequested = 2;  // the main window deletes the work, then sets 0

// 1 while a work model exists (set when one is created or loaded, cleared when
// it is released). Default 0.
extern std::atomic<int32_t> g_work_exists_flag;
// The work enable state, one of the codes above. Default kWorkEnabled.
extern std::atomic<int32_t> g_work_enable_state;

// Restores every settings group above and the check modes (with their pause
// flag) to their defaults; the work-exists flag and the work enable state are
// left alone, being state rather than settings. Returns 1, or -1 when a text
// could not be allocated (the texts not yet restored keep their values).
int reset_settings_values_to_defaults();
