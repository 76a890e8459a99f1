// The block scanner. Stateless.
#include "nc/nc_block_scanner.h"

#include <cctype>
#include <cstring>
#include <string>

#include "host/reader_plugin.h"
#include "host/scene_dirty_flags.h"
#include "host/tool_plugin_flags.h"
#include "machine/machine_definition.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/config/plane_axes.h"
#include "nc/nc_address_words.h"
#include "nc/nc_block_geometry.h"
#include "nc/nc_g_codes.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_plugin_tool_vector.h"
#include "nc/nc_scan_state.h"

namespace {

// Turns a text block or a plug-in record into the modal state and the move in g_nc_move.
// interpret_nc_block first makes the old end the new start; a plug-in record then fills the move
// directly, while a text line goes through clearing, the word loop and the block geometry. The
// word loop offers the current character to a chain of scanners; the first to accept consumes its
// word by moving the shared position, and the chain starts again from there. Results pass on
// through the global records, so clearing has to come before the loop and the geometry after it.
const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool heidenhain() { return settings().heidenhain_dialect != 0; }
bool siemens() { return settings().siemens_dialect != 0; }
bool osp() { return settings().product_code == kProductOsp; }

bool matches_case_free(const char* line, int32_t position, const std::string& code) {
  // An empty code would match at any position without moving it, and the word loop would then
  // never get past that character.
  if (code.empty()) return false;
  for (size_t k = 0; k < code.size(); k++) {
    unsigned char c = static_cast<unsigned char>(line[position + static_cast<int32_t>(k)]);
    if (c == '\0' || std::toupper(c) != std::toupper(static_cast<unsigned char>(code[k]))) return false;
  }
  return true;
}

// The LATHE and CUT codes of the controller. Returns true (position moved
// past the code) when one of them stands at the position.
bool scan_configurable_code(const char* line, int32_t* position) {
  const ControllerSettings& s = settings();
  NcModalState& m = modal();
  // The first match wins, so where one code is the beginning of another, the earlier entry is
  // taken.
  const std::string* codes[6] = {&s.lathe_on_codes[0], &s.lathe_on_codes[1], &s.lathe_off_codes[0],
                                 &s.lathe_off_codes[1], &s.cut_on_code, &s.cut_off_code};
  for (int k = 0; k < 6; k++) {
    if (!matches_case_free(line, *position, *codes[k])) continue;
    *position += static_cast<int32_t>(codes[k]->size());
    if (k < 4) {
      // Entries 0 and 1 switch a mode on, 2 and 3 switch it off, and k % 2 picks the mode: a match
      // at k = 3 sets lathe_modes[1] to 0.
      m.lathe_modes[k % 2] = k < 2 ? 1 : 0;
      return true;
    }
    m.cutting_state = k == 4 ? 1 : 0;
    mark_scene_display_list(kToolDisplayList);
    if (s.wire) m.wire_taper_marker = 0;
    return true;
  }
  return false;
}

void clear_block(const char* line, int32_t* block_end) {
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  // Copied before the word loop runs, so that these hold what the last block left even if a word
  // of this one sets a new value.
  m.previous_wire_taper_side = m.wire_taper_side;
  m.previous_wire_taper_angle = m.wire_taper_angle;
  m.spindle_control_previous = m.spindle_control_value;
  if (heidenhain()) {
    m.heidenhain_centre = 0;
    m.heidenhain_polar = 0;
    m.heidenhain_direction = 0;
  } else {
    for (double& word : m.ijk_words) word = 0.0;
    m.ijk_seen = 0;
  }
  // The move's feed starts from the modal one, so a feed that applied to the last move alone is
  // not carried over.
  move.feed = m.modal_feed;
  m.length_changed = 0;
  m.return_state = 0;
  m.dwell_flag = 0;
  m.cycle_request = 0;
  m.machine_coordinate_block = 0;
  m.machine_coordinate_variant = 0;
  m.g52_block = 0;
  m.block_g_code = 0;
  // -1 stands for no M word, because 0 is a code of its own (M0).
  m.m_code = -1;
  g_controller_settings.radius_offset_logged = 0;
  clear_block_scan_marks();
  note_selected_tool_at_block_start();
  int32_t end = static_cast<int32_t>(std::strlen(line));
  if (end > 0 && line[end - 1] == '\n') end--;
  if (heidenhain() || siemens()) {
    // Only a ';' inside the block shortens it: in "G1 X5 ; rough" the end becomes 6, and the blank
    // at index 5 is the last character scanned.
    const char* semicolon = std::strchr(line, ';');
    if (semicolon && semicolon - line < end) end = static_cast<int32_t>(semicolon - line);
    if (siemens()) m.siemens_angles_given = 0;
  }
  *block_end = end;
}

// NUL or a blank means that no letter is set; without these tests a blank in the line could be
// read as an axis or rotary word.
bool letter_is(char c, char letter) { return letter != '\0' && letter != ' ' && c == letter; }

// The comment at *position: the NC-communication plug-in sees the line
// first; the scan goes on after the next ')', or the block ends.
void skip_comment(const char* line, int32_t* position, int32_t block_end) {
  const NcInterpreterHooks& hooks = nc_interpreter_hooks();
  if (active_reader_plugin_index() == kBuiltInNcReading && hooks.apply_nccom_plugin_to_line) {
    hooks.apply_nccom_plugin_to_line();
  }
  // Comments do not nest, as the first ')' closes them. The search may run past block_end, which
  // the word loop's "<" test then takes as the end of the block.
  const char* close = std::strchr(line + *position, ')');
  *position = close ? static_cast<int32_t>(close - line) + 1 : block_end;
}

// The words of steps 2 to 8 of the word loop: G, T, M, the axis letters, the
// spindle control letter, the cycle's K and the arc-centre letters.
bool scan_main_word(const char* line, int32_t* position, char c) {
  // The position moves only once a word is recognised, so after false the next scanner sees the
  // same character.
  const ControllerSettings& s = settings();
  int32_t after = *position + 1;
  if (c == 'G') {
    *position = after;
    scan_g_word(line, position);
    return true;
  }
  if (c == 'T' || c == 'M') {
    *position = after;
    if (c == 'T') scan_t_word(line, position);
    else scan_m_word(line, position);
    return true;
  }
  for (int32_t axis = 0; axis < 3; axis++) {
    if (!letter_is(c, s.axis_letters[axis])) continue;
    *position = after;
    scan_axis_word(line, position, axis);
    return true;
  }
  if (s.spindle_control && letter_is(c, s.spindle_control_letter)) {
    *position = after;
    scan_spindle_control_word(line, position);
    return true;
  }
  // Tested ahead of the arc-centre letters: while a cycle is active and tcp_mode is 0, K belongs
  // to the cycle even if it is also a centre letter.
  if (c == 'K' && modal().cycle_code != kNoCycle && modal().tcp_mode == 0) {
    *position = after;
    scan_cycle_k_word(line, position);
    return true;
  }
  for (int32_t axis = 0; axis < 3; axis++) {
    if (!letter_is(c, s.arc_centre_letters[axis])) continue;
    *position = after;
    scan_arc_centre_word(line, position, axis);
    return true;
  }
  return false;
}

// The incremental letters, in the order INC-X, INC-Y, INC-Z, INC-ROTARY2,
// INC-ROTARY1, INC-I, INC-J, INC-K.
bool scan_incremental_word(const char* line, int32_t* position, char c) {
  const char* letters = settings().incremental_letters;
  const int32_t order[8] = {kIncrementalX, kIncrementalY, kIncrementalZ, kIncrementalRotary2, kIncrementalRotary1,
                            kIncrementalI, kIncrementalJ, kIncrementalK};
  for (int32_t letter : order) {
    if (!letter_is(c, letters[letter])) continue;
    *position += 1;
    // Relies on X, Y and Z being the lowest letter indices and on I, J and K being consecutive, so
    // that the subtraction gives axis 0, 1 or 2.
    if (letter <= kIncrementalZ) scan_incremental_axis_word(line, position, letter);
    else if (letter == kIncrementalRotary1) scan_incremental_rotary_word(line, position, 0);
    else if (letter == kIncrementalRotary2) scan_incremental_rotary_word(line, position, 1);
    else scan_incremental_arc_centre_word(line, position, letter - kIncrementalI);
    return true;
  }
  return false;
}

using WordHandler = void (*)(const char*, int32_t*);

bool scan_letter_word(const char* line, int32_t* position, char c) {
  struct LetterWord {
    char letter;
    WordHandler handler;
  };
  // These fixed letters come after the configured ones, so a W set as an axis letter does not get
  // as far as scan_w_word.
  static const LetterWord kWords[] = {
      {'R', scan_r_word}, {'P', scan_p_word}, {'Q', scan_q_word}, {'L', scan_l_word},
      {'D', scan_d_word}, {'H', scan_h_word}, {'F', scan_f_word}, {'O', scan_o_word},
      {'S', scan_s_word}, {'N', scan_n_word}, {'W', scan_w_word},
  };
  for (const LetterWord& word : kWords) {
    if (c != word.letter) continue;
    *position += 1;
    word.handler(line, position);
    return true;
  }
  return false;
}

bool scan_dialect_statement(const char* line, int32_t* position) {
  if (!heidenhain() && !siemens() && !osp()) return false;
  // A nonzero result restarts the chain, so an accepted statement must have moved the position or
  // ended the scan; otherwise the loop would repeat.
  return offer_nc_dialect_word(line, position, kDialectStatement) != 0;
}

// Steps 17 and 18: the special letters and the rotary words; any other
// character is skipped.
void scan_remaining_character(const char* line, int32_t* position, int32_t block_end, char c) {
  const ControllerSettings& s = settings();
  bool special = (s.wire && c == 'A') || (osp() && c == 'B' && block_has_g_code(127));
  if (special) {
    // Without the dialect statements the letter is passed over (never a
    // rotary word).
    int32_t after = *position + 1;
    // The result is not needed: the copy already stands one past the letter, so the scan advances
    // even when the offer is declined.
    offer_nc_dialect_word(line, &after, kDialectSpecialLetter);
    *position = after;
    return;
  }
  if (heidenhain() && c == '*') {
    *position = block_end;
    return;
  }
  // On a machine without rotary axes the letter falls through to the single step below, and the
  // digits after it are normally passed over in the same way.
  if (g_machine_definition.rotary_type != kRotaryNone) {
    for (int32_t rotary = 0; rotary < 2; rotary++) {
      if (!letter_is(c, s.rotary_letters[rotary])) continue;
      *position += 1;
      scan_rotary_word(line, position, rotary);
      return;
    }
  }
  *position += 1;
}

void run_word_loop(const char* line, int32_t block_end) {
  int32_t position = 0;
  while (position < block_end && !g_nc_scan_state.scan_ended) {
    char c = line[position];
    // Comes first so that a configured code beginning with G or M is taken whole, before the
    // general G and M scanners can split it.
    if (scan_configurable_code(line, &position)) continue;
    if (scan_main_word(line, &position, c)) continue;
    if (scan_dialect_statement(line, &position)) continue;
    if (scan_incremental_word(line, &position, c)) continue;
    if (scan_letter_word(line, &position, c)) continue;
    if (c == '(') {
      skip_comment(line, &position, block_end);
      continue;
    }
    scan_remaining_character(line, &position, block_end, c);
  }
}

void copy_end_to_start() {
  // The end itself is left as it is, so an axis that the new block does not mention stays where it
  // was.
  for (int axis = 0; axis < kAxisCount; axis++) g_nc_move.start[axis] = g_nc_move.end[axis];
}

void interpret_plugin_record() {
  const NcPluginPathRecord& record = g_nc_plugin_path_record;
  NcModalState& m = modal();
  NcMove& move = g_nc_move;
  // The tool number is carried on top of the base type: base + 7 gives T word 7. The early return
  // leaves the end equal to the start, so a tool change has no travel.
  if (record.record_type >= kPluginToolChangeRecordType) {
    m.t_word = record.record_type - kPluginToolChangeRecordType;
    g_temporary_tool_flag = 0;
    if (m.t_word >= 0) m.selected_tool = m.t_word;
    return;
  }
  for (int axis = 0; axis < 3; axis++) move.end[axis] = record.end_block[axis];
  const ReaderPluginEntries* reader = active_reader_plugin_entries();
  if (reader && reader->path_ijk_only) {
    apply_path_ijk_record(record.end_block + 3, move.end + 3);
  } else {
    const NcInterpreterHooks& hooks = nc_interpreter_hooks();
    // Seeded with the current rotary ends and written back only on success, so a missing hook or a
    // failed conversion keeps the previous angles.
    double angles[2] = {move.end[3], move.end[4]};
    if (hooks.tool_vector_to_rotary_angles_for_interpreter &&
        hooks.tool_vector_to_rotary_angles_for_interpreter(record.end_block + 3, angles)) {
      move.end[3] = angles[0];
      move.end[4] = angles[1];
    }
  }
  move.motion_type = record.record_type;
  m.plane_code = record.plane_code;
  for (int k = 0; k < 3; k++) move.arc_centre[k] = record.centre_block[k];
  move.feed = record.feed;
  if (move.motion_type == kMotionClockwiseArc || move.motion_type == kMotionCounterClockwiseArc) {
    // The plane code has just been replaced, so the axes must be brought into line with it before
    // the arc is measured in that plane.
    update_plane_axes();
    measure_arc_with_centre();
  }
}

}  // namespace

void interpret_nc_block(const char* line) {
  copy_end_to_start();
  if (active_reader_plugin_index() != kBuiltInNcReading) {
    interpret_plugin_record();
    return;
  }
  // Tested only here because the plug-in path does not use the line. A null line still leaves a
  // move whose start equals its end.
  if (!line) return;
  int32_t block_end = 0;
  clear_block(line, &block_end);
  run_word_loop(line, block_end);
  // Waits for the whole scan because words may stand in any order, and an arc needs its end and
  // centre together.
  run_block_geometry();
}
