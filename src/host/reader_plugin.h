// The seam for the reader plug-ins that deliver an NC program as path records
// instead of text: the active reader's entries as the interpreter calls them,
// the active reader index (-1: the built-in text reading) and the last path
// record fetched. This file owns `g_nc_plugin_path_record` and the installed
// entries; the shell installs a reader when it loads one, and until then the
// built-in reading is active.
#pragma once

#include <cstdint>

#include "zelmor_plugin.h"

// The active reader index of the built-in text reading.
inline constexpr int32_t kBuiltInNcReading = -1;

// Record types of a path record at and above this value are tool changes to
// tool (type - this value).
inline constexpr int32_t kPluginToolChangeRecordType = 1000;

// One block as a reader plug-in delivers it.
struct NcPluginPathRecord {
  int32_t line_number = 0;      // 0: none given
  int32_t record_type = 0;      // 0 to 3 or 132 a motion type; 1000 + t a tool change
  double first_block[6] = {};   // delivered but not read by the interpreter
  double end_block[6] = {};     // end X, Y, Z, then the tool vector I, J, K
  double centre_block[6] = {};  // the first three: the arc centre X, Y, Z
  int32_t plane_code = 17;      // 17, 18 or 19
  double feed = 0.0;
  int32_t further_words[2] = {};
};

// The last record fetched; read by the block scanner.
extern NcPluginPathRecord g_nc_plugin_path_record;

// A loaded reader's entries. Any member may be null (absent entry).
struct ReaderPluginEntries {
  // OPEN with the NC file path; returns the plug-in's result.
  int32_t (*open)(const char* path);
  // PATH (or PATHIJK, which the shell adapts): fills `record` and returns the
  // valid word, non-zero when a record was delivered.
  int32_t (*fetch_path_record)(NcPluginPathRecord* record);
  // CLOSE.
  void (*close)();
  int32_t has_total_block;  // 1 when the reader has a TOTALBLOCK entry
  // TOTALBLOCK with the NC file path: the program's block count.
  int32_t (*total_block)(const char* path);
  // The reader's own TOOL, TOOLLEN, ARBOR and STARTPOINT entries, called as
  // the reader exports them when a pass starts (open_plugin_nc_source).
  ZmReadToolEntry* tool = nullptr;
  ZmReadToolLengthEntry* tool_length = nullptr;
  ZmReadArborEntry* arbor = nullptr;
  ZmReadStartPointEntry* start_point = nullptr;
  // 1 when the reader offers only the eight-argument path entry (PATHIJK):
  // its records carry the tool vector in the end block's I, J, K and the
  // interpreter switches tool centre point control and length compensation
  // on for them.
  int32_t path_ijk_only = 0;
};

// Makes `entries` the active reader with index `index` (0 or more). An index
// of -1 or null entries restores the built-in reading. The record is used in
// place, not copied: it must stay alive and unchanged while installed.
// Called only while no run is active.
void install_reader_plugin(int32_t index, const ReaderPluginEntries* entries);

// The active reader's entries, or null with the built-in reading.
const ReaderPluginEntries* active_reader_plugin_entries();

// The active reader index: -1 for the built-in reading.
int32_t active_reader_plugin_index();

// 1 when the active reader has a TOTALBLOCK entry, else 0 (also for the
// built-in reading).
int32_t reader_plugin_has_total_block();

// The active reader's block count of the program at `path` (TOTALBLOCK).
// Returns it, or 0 when the reader has no TOTALBLOCK entry or the built-in
// reading is active.
int32_t reader_plugin_total_block(const char* path);

// Asks the active reader for the next path record into
// `g_nc_plugin_path_record`. Returns the valid word: non-zero when a record
// was delivered; 0 when none was, with the built-in reading, or when the
// reader has no path entry (the record is then unchanged).
int32_t fetch_nc_plugin_path_record();

// Calls the active reader's OPEN entry with `path`. Returns its result; 0
// with the built-in reading or without the entry.
int32_t open_reader_plugin_source(const char* path);

// Calls the active reader's CLOSE entry; nothing with the built-in reading or
// without the entry. Never fails.
void close_reader_plugin_source();
