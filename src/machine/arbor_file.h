// Tool holders (arbors): the holder record, its three line forms (ARBOR,
// ARBOR2, ARBOR3) shared by the tool table and the arbor files, the arbor
// file reader, and the arbor in force while the tool table is read with its
// file's name, state and time. This file owns `g_arbor_in_force` and
// `g_arbor_file_state`; the tool table reader resets them and the arbor file
// reader fills them, the change watcher reads the state and time.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kMaxArborSteps = 10;

// Holder kinds.
inline constexpr int32_t kArborPlain = 0;   // ARBOR
inline constexpr int32_t kArborCones = 1;   // ARBOR2
inline constexpr int32_t kArborFlagged = 2; // ARBOR3

// A holder as a stack of steps on top of the tool's gauge point. Heights are
// measured from the top of the previous step (the first from the gauge
// point).
struct ArborRecord {
  int32_t defined = 0;
  int32_t kind = kArborPlain;
  int32_t count = 0;                       // steps (pairs, or ARBOR3 triples)
  float diameter[kMaxArborSteps + 1] = {}; // ARBOR3 uses entries 0 to count
  float height[kMaxArborSteps] = {};
  int32_t flag[kMaxArborSteps] = {};       // ARBOR3: 0 a cylinder with a shoulder, else a cone
};

// Arbor file states.
inline constexpr int32_t kArborFileNotRead = 0;
inline constexpr int32_t kArborFileRead = 1;
inline constexpr int32_t kArborFileMissing = -1;

// What the tool table reader records of the arbor file named before its
// first MAGAZINE line.
struct ArborFileState {
  int32_t state = kArborFileNotRead;
  int64_t file_time = 0;  // last-write time, nanoseconds since the epoch; 0 none yet
  std::string file_name;  // completed with the tool table's folder
};

extern ArborRecord g_arbor_in_force;
extern ArborFileState g_arbor_file_state;

// Reads one of the line forms at `*position` of the NUL-terminated `line`:
// the keyword ARBOR3, ARBOR2 or ARBOR (tried in this order, case-free), then
// the values, the first from just after the keyword and its separator
// character, the others after commas (a missing value reads 0).
// ARBOR: pairs D, H until a pair with D 0; ARBOR2: pairs D, H until a pair
// with D 0 follows a pair with H 0, which is dropped too; ARBOR3: D0, then
// triples H, flag (its integer part), D until a triple with H and D both 0.
// At most 10 steps. The record gets its kind, count, steps and defined 1.
// Returns 1 with *position on the last value read (where the scanning
// stopped); 0 when no form starts at *position (nothing changed).
int read_arbor_line_form(const char* line, int32_t* position, ArborRecord* record);

// Clears *record (undefined, no steps), completes *name with the folder of
// the tool table file when it holds no folder (the completed name is written
// back), and reads the first line of the named file that begins with an
// ARBOR form ('#' lines are comments). When `record` is `g_arbor_in_force`,
// the file's time and the state (1 read, -1 missing) go to
// `g_arbor_file_state`.
// Returns 1 when a form was read; 0 when the file holds none (the record
// stays undefined); -1 when the file cannot be opened; -2 when memory runs
// out (the record stays cleared).
int read_arbor_definition_file(std::string* name, ArborRecord* record);
