// The seams through which the interpreter hands work to the parts that are
// built elsewhere or later: the dialect statements, the canned cycles, cutter
// radius compensation, the point lists, the tool
// vector solver, the NC-communication plug-in and the values that the
// consumers keep. This file owns the installed hook record; the owner of each
// part installs its entries, and until then every hook does nothing.
#pragma once

#include <cstdint>

// Where the scanner offers a word to the dialect statements.
enum NcDialectStage {
  kDialectStatement,      // word loop: a dialect's statement words at the position
  kDialectToolWord,       // T: HEIDENHAIN TOOL CALL, SIEMENS T forms
  kDialectRadiusWord,     // R under HEIDENHAIN: RL, RR, R0, R of a circle
  kDialectPolarWord,      // P with the HEIDENHAIN polar flag: PA, PR
  kDialectPlaneWord,      // P under HEIDENHAIN before PLANE
  kDialectNumberedPWord,  // P under HEIDENHAIN in a cycle
  kDialectQWord,          // Q under HEIDENHAIN: Q parameters, cycle Q words
  kDialectFeedWord,       // F: HEIDENHAIN FMAX
  kDialectSpindleWord,    // S: SIEMENS SUPA
  kDialectOrientationWord,// O: SIEMENS ORIEULER, ORIRPY, ORIRPY2
  kDialectCentreWord,     // I under HEIDENHAIN: IPA, IPR, IX, IY, IZ
  kDialectDirectionWord,  // D under HEIDENHAIN: DR+, DR-
  kDialectCycleCall,      // M99 under HEIDENHAIN
  kDialectTcpCode,        // M128, M129 under HEIDENHAIN
  kDialectSpecialLetter,  // TYPE WIRE 'A', OSP 'B' of G127
  kDialectPlaneSpatial,   // the PLANE SPATIAL steps of a tilted-plane block
};

// Every member may be null: a null member does nothing (and reports 0).
struct NcInterpreterHooks {
  // Offers the text at *position (on the word's letter for
  // kDialectStatement, after it otherwise) to the dialect statements. Returns
  // 1 when they took it (and moved *position past it), 0 when not.
  int32_t (*scan_dialect_word)(const char* line, int32_t* position, int32_t stage);
  // Expands the active canned cycle of the current block into the cycle and
  // corner queue. Returns the rows queued.
  int32_t (*expand_drilling_cycle)();
  // Cutter radius compensation: the start-up after the block that switched it
  // on, the look-ahead while it is on, the cancel move, and the save of the
  // block state before a cycle expansion.
  void (*start_compensation)();
  void (*continue_compensation)();
  void (*cancel_compensation)();
  void (*save_compensation_block_state)();
  // The program ended while compensation was on and the sequencer itself
  // met the end: serves the element still pending in its offset form.
  void (*end_compensation_at_program_end)();
  // Reads the point list of a G6.2 or G132 block from *position (`marker` 'K'
  // or 'Q').
  void (*read_nc_point_list)(const char* line, int32_t* position, char marker);
  // Turns the tool axis `axis` (three doubles) into the rotary 1 and rotary
  // 2 end angles (degrees). Returns 1 when solved. The second form is the
  // interpreter's variant used for reader plug-in records.
  int32_t (*tool_vector_to_rotary_angles)(const double* axis, double* angles);
  int32_t (*tool_vector_to_rotary_angles_for_interpreter)(const double* axis, double* angles);
  // Passes the current line to the NC-communication plug-in.
  void (*apply_nccom_plugin_to_line)();
  // Sets what the consumers keep to the reset values the interpreter reset
  // asks for (the plug-in status words, the worker's over-stroke axis and
  // layout values, the picked point's path block index, the run's logs).
  void (*reset_consumer_values)();
};

// Makes `hooks` the installed hooks; nullptr restores the defaults. The
// record is used in place, not copied: it must stay alive and unchanged while
// installed.
void install_nc_interpreter_hooks(const NcInterpreterHooks* hooks);

// The installed hooks (a record of null members by default). Never null.
const NcInterpreterHooks& nc_interpreter_hooks();

// Calls scan_dialect_word; 0 when it is not installed.
int32_t offer_nc_dialect_word(const char* line, int32_t* position, int32_t stage);
