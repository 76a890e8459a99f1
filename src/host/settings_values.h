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

inline constexpr const char* kDefaultSettingsFileName = "zelmor.ini";

// The names of the open definition files and NC program, the other files the
// command line names, and the folders the settings file gives. Section
// "Table" gives the three definition names; the controller name is rewritten
// in place by the offset memory rewrite. Folders end in '/' when not empty.
struct FileNames {
  std::string controller_definition = kDefaultControllerTableName;  // "CONTROLLER_TABLE"
  std::string tool_table = kDefaultToolTableName;                   // "TOOL_TABLE"
  std::string machine_definition = kDefaultMachineTableName;        // "MACHINE_TABLE"
  std::string nc_program;                                           // path of the NC program; empty: none
  std::string settings_file = kDefaultSettingsFileName;  // the settings file's name (-I or a .INI name)
  std::string colour_file;        // a .CTC file of the command line; empty: none
  std::string macro_file;         // a .MAC file of the command line
  std::string work_file;          // the work file of the command line
  std::string basic_model;        // the basic model file; empty: none
  std::string basic_model_title;  // its name without the folder
  std::string save_file;          // the save file of -O
  // Paths made when the settings file is read.
  std::string start_folder;    // the current directory at start-up
  std::string program_path;    // the running program
  std::string program_folder;  // its folder; the start folder when unknown
  std::string settings_path;   // the settings file read and written back
  std::string help_path;       // "HELP/index.htm", here or in the program folder
  // Folders of section "Table", "DMEdata" and "NCdata"; each defaults to the
  // start folder.
  std::string tool_table_folder;   // "Target_TTLdir"
  std::string controller_folder;   // "Target_CTLdir"
  std::string machine_folder;      // "Target_MTLdir"
  std::string work_folder;         // "Target_DMEdir"
  std::string nc_folder;           // "Target_NCdir"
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
  int32_t dialog_pen = 1;                   // the pen number the dialog shows while paint is chosen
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

// Section "OUTPUTdata": the run log, the tool-length and verify reports.
struct OutputFileSettings {
  std::string log_folder;                        // "Target_LOGdir"; empty: the current directory
  std::string length_folder;                     // "Target_LENGTHdir"; empty: none given
  int32_t length_create_mode = kCreateModeNew;   // "CREATE MODE(LENGTH)"
  int32_t length_naming_mode = kNamingModeNo;    // "NAMING MODE(LENGTH)"
  std::string verify_folder;                     // "Target_VERIFYdir"; empty: none given
  std::string verify_suffix = "txt";             // "VERIFY SUFFIX"
  int32_t verify_create_mode = kCreateModeNew;   // "CREATE MODE(VERIFY)"
  int32_t verify_naming_mode = kNamingModeFixed; // "NAMING MODE(VERIFY)"
};

// Which side of an aligned work lies on the work coordinate origin, per axis.
inline constexpr int32_t kAlignLowSide = -1;   // LEFT, FRONT, BOTTOM
inline constexpr int32_t kAlignCentre = 0;     // CENTER
inline constexpr int32_t kAlignHighSide = 1;   // RIGHT, BACK, TOP

// The three definitions from which the next work is made: the box ("INITIAL
// SIZE"), the work placed against the work coordinate origin ("INITIAL
// SIZE2") and the cylinder ("CYLINDER").
struct InitialWorkDefinition {
  double box_min[3] = {0.0, 0.0, 0.0};
  double box_max[3] = {100.0, 100.0, 30.0};
  // Per axis X, Y, Z: the side on the origin, the width (height for Z) and
  // the margins at the low and the high side.
  int32_t aligned_side[3] = {kAlignLowSide, kAlignLowSide, kAlignLowSide};
  double aligned_size[3] = {100.0, 200.0, 50.0};
  double aligned_low_margin[3] = {0.0, 0.0, 0.0};
  double aligned_high_margin[3] = {0.0, 0.0, 0.0};
  // The cylinder: axis 0 X, 1 Y, 2 Z; base point, length and diameters.
  int32_t cylinder_axis = 0;
  double cylinder_base[3] = {-80.0, 0.0, 0.0};
  double cylinder_length = 80.0;
  double cylinder_outer_diameter = 100.0;
  double cylinder_inner_diameter = 40.0;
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
