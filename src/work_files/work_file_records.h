// What the work-file readers and writers share: result codes and their texts,
// the work file settings, the one-shot import override, the work coordinate
// system as callers pass it, and name endings. This file owns
// `g_work_file_settings` (filled by the settings reader and the dialogs) and
// `g_import_coordinate_override` (set by the command line and macros).
#pragma once

#include <cstdint>
#include <string>

// Result codes of the loaders and savers besides 1 (done) and 0 (nothing to
// do for this name). Every negative code other than kWorkFileRefused is shown
// as "Memory over!" with the caption "Data size error".
inline constexpr int kWorkFileRefused = -20;       // the file is damaged, truncated or not of its kind
inline constexpr int kWorkFileNoMemory = -21;      // a working buffer or a heap list
inline constexpr int kWorkFileNotCompressed = -22; // a .DMEZ or .DMFZ that is not compressed ("Broken Data?")
inline constexpr int kWorkFileNoCompression = -23; // the compression interface is missing
inline constexpr int kWorkSaveFailed = -24;        // a write, the close or the rename failed
inline constexpr int kWorkSaveUnsupported = -25;   // a format the system cannot write

// The texts of the load and save commands, in both languages alike.
inline constexpr const char* kDataDestroyedText = "Data Destroyed!";
inline constexpr const char* kDataDestroyedCaption = "Data error";
inline constexpr const char* kMemoryOverText = "Memory over!";
inline constexpr const char* kMemoryOverCaption = "Data size error";
inline constexpr const char* kBrokenDataText = "Broken Data?";
inline constexpr const char* kBrokenDataCaption = "Warning";
inline constexpr const char* kNoCompressionText = "Please run on Windows 8 or later.";
inline constexpr const char* kCompressedDmeCaption = "Compressed DME?";
inline constexpr const char* kCompressedDmfCaption = "Compressed DMF?";
inline constexpr const char* kCannotSaveHeightMapText = "Height maps (.DMF, .DMFZ) cannot be saved.";
inline constexpr const char* kSaveErrorCaption = "Save error";
// Status-bar part 0 while the casts are reconciled ("data matching").
inline constexpr const char* kDataMatchingStatus = "データ整合中";
inline constexpr const char* kReadingStlCaptionJa = "STL読み込み計算";
inline constexpr const char* kReadingStlCaptionEn = "Reading STL";

// "IMPORT COORDINATE" and "EXPORT COORDINATE" values.
inline constexpr int32_t kCoordinateMachine = 0;
inline constexpr int32_t kCoordinateWork = 1;

// The settings of the work file commands that the loaders and savers read.
struct WorkFileSettings {
  int32_t import_coordinate = kCoordinateMachine;  // "IMPORT COORDINATE"
  int32_t export_coordinate = kCoordinateMachine;  // "EXPORT COORDINATE"
  std::string stl_matrix_file;                     // "STL MATRIX"; empty: none
  int32_t check_matrix = 0;                        // "CHECK MATRIX": 1 YES
};
extern WorkFileSettings g_work_file_settings;

// One-shot replacements of "IMPORT COORDINATE" for the next work load and the
// next basic-model load: -1 none, 0 MACHINE, 1 WORK, 2 while a load runs
// under it.
inline constexpr int32_t kNoImportOverride = -1;
inline constexpr int32_t kImportOverrideRunning = 2;
struct ImportCoordinateOverride {
  int32_t work = kNoImportOverride;
  int32_t basic_model = kNoImportOverride;
};
extern ImportCoordinateOverride g_import_coordinate_override;

// The current work coordinate system (the current work offset's frame of the
// view): origin o, rotation R and its inverse (nine doubles by columns), and
// whether it is turned by rotary table offsets or shifted from zero. The
// caller, which keeps the frames, passes it.
struct WorkCoordinateFrame {
  int32_t rotated = 0;
  int32_t shifted = 0;
  double origin[3] = {0, 0, 0};
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double inverse_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// True when `name` ends in `ending` (such as ".DME"), compared without regard
// to ASCII letter case. A null name has no ending.
bool name_has_ending(const char* name, const char* ending);
