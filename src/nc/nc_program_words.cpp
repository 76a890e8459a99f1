// The program words of the block scanner: P, Q, L, D, H, F, S, T, M, N, O, W.
// Stateless.
#include "nc/nc_address_words.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "host/settings_values.h"
#include "machine/current_tool.h"
#include "machine/machine_definition.h"
#include "machine/tool_length_geometry.h"
#include "machine/tool_solid_mesh.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/plane_axes.h"
#include "nc/nc_display_refresh.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_move_queues.h"
#include "nc/nc_rotary_route.h"
#include "nc/nc_run_status.h"
#include "nc/nc_scan_state.h"
#include "nc/nc_subprogram_calls.h"
#include "nc/nc_word_readers.h"
#include "nc/nc_work_coordinates.h"

namespace {

// Turns the program words of a block into interpreter state, taking the line and the position
// behind the word's letter. A word's meaning depends on the dialect, on the G codes already marked
// for the block and on modal values such as the last M code, so the order of words matters. Each
// handler tests its special readings first and falls back to the plain one. Results go to the
// shared modal, move, scan and offset records; a sub-program call or program end sets scan_ended
// so that the rest of the block is left alone.
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
constexpr int32_t kFeedIndirect = 1;
constexpr int32_t kFeedAuto1 = 2;
constexpr int32_t kFeedAuto2 = 3;
constexpr int32_t kMaxTSplitDigits = 9;

const ControllerSettings& settings() { return g_controller_settings; }
NcModalState& modal() { return g_nc_modal_state; }

bool fanuc_like() { return settings().product_code == kProductFanucLike; }
bool osp() { return settings().product_code == kProductOsp; }
bool heidenhain() { return settings().heidenhain_dialect != 0; }

bool offset_number_in_table(int32_t number) { return number >= 0 && number <= kMaxOffsetNumber; }

// The text must be given in capitals, since only the line's side is converted. The NUL at the end
// of a short line counts as a mismatch, so the comparison stops there.
bool follows_case_free(const char* line, int32_t position, const char* text) {
  for (int k = 0; text[k]; k++) {
    if (std::toupper(static_cast<unsigned char>(line[position + k])) != text[k]) return false;
  }
  return true;
}

// An offset number of a D or H word: negative numbers are ignored (-1), 1000
// and more read as 0.
int32_t offset_number_of_word(int32_t number) {
  if (number < 0) return -1;
  return number > kMaxOffsetNumber ? 0 : number;
}

// Type B takes the axis normal to the plane, type C leaves the present axis as it is, and the
// other types take the default length axis.
void set_length_axis_by_type() {
  NcModalState& m = modal();
  int32_t type = settings().length_offset_type;
  if (type == kLengthOffsetFanucB) {
    m.length_offset_axis = m.normal_axis;
  } else if (type != kLengthOffsetFanucC) {
    m.length_offset_axis = m.default_length_axis;
  }
}

// Queues the tool change and takes its first step, once per block: a queue
// that is already filled was filled by this block (the queues are served
// before the next line is read).
void take_first_tool_change_step() {
  if (!g_machine_definition.tool_change_position_given || g_nc_move_queues.tool_change_count > 0) return;
  // The first move is taken only when something was queued; the others stay in the queue.
  if (queue_tool_change_moves() > 0) next_tool_change_move();
}

// With an empty cycle queue the program is finished at once. Otherwise only the end is recorded,
// so that the queued moves can still be served; the comparison keeps a finished state from falling
// back to the earlier one.
void end_program_by_code() {
  if (cycle_queue_empty()) {
    g_nc_run_status.end_state = kNcFinished;
    if (heidenhain()) set_rotary_shortest_path(0);
  } else if (g_nc_run_status.end_state < kNcEndMet) {
    g_nc_run_status.end_state = kNcEndMet;
  }
  g_nc_scan_state.scan_ended = 1;
}

// The characters of the value text at `position`, blanks not counted.
int32_t value_text_characters(const char* line, int32_t position) {
  int32_t end = nc_value_text_end(line, position);
  int32_t count = 0;
  for (int32_t k = position; k < end; k++) count += line[k] != ' ' && line[k] != '\t';
  return count;
}

// M98 directly followed by "<name>": the sub-program file call.
void call_bracketed_program(const char* line, int32_t* position, int32_t digits_end) {
  std::string_view text(line + digits_end);
  std::string_view name = bracketed_program_name(text);
  // An empty name leaves the position where the M number ended. Otherwise it moves past the name
  // and both brackets: for <AB> at index 5 it becomes 5 + 2 + 2 = 9.
  if (name.empty()) return;
  *position = digits_end + static_cast<int32_t>(name.size()) + 2;
  if (push_nc_file_subprogram(name) == 1) g_nc_scan_state.scan_ended = 1;
}

// True when the L word of an M98 block is the call count (the dialects that
// read M98 P: product code 0 with MAZAK and SIEMENS; HEIDENHAIN's L is a
// move), so that it is neither the cycle repeat count nor a G10 number.
bool l_is_call_count() { return fanuc_like() && !heidenhain() && modal().m_code == 98; }

// True when a number starts at `position`, after blanks and tabs.
bool number_follows(const char* line, int32_t position) {
  while (line[position] == ' ' || line[position] == '\t') position++;
  const char c = line[position];
  return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The call count of an M98 block: the value of its last L word outside
// comments ('(' to ')', and ';' to the end under SIEMENS), or 1 without
// one. An L right after another letter belongs to a word such as CALL, and
// an L without a number is no word either.
int32_t call_count_of_block(const char* line) {
  // The whole line is searched because L may stand before or behind the P word being read. "M98
  // P100 L3" gives 3, "M98 P100 (L5)" gives 1.
  int32_t count = 1;
  bool semicolon_ends = settings().siemens_dialect != 0;
  for (int32_t k = 0; line[k] != '\0' && line[k] != '\n'; k++) {
    char c = line[k];
    if (c == ';' && semicolon_ends) break;
    if (c == '(') {
      const char* close = std::strchr(line + k, ')');
      // An unclosed comment runs to the end of the line, so no further L can count.
      if (!close) break;
      // Stops on the closing bracket; the loop's own increment then steps past it.
      k = static_cast<int32_t>(close - line);
      continue;
    }
    if (c != 'L' || (k > 0 && std::isalpha(static_cast<unsigned char>(line[k - 1])))) continue;
    if (!number_follows(line, k + 1)) continue;
    // A local position is used so that the scanner's place in the line does not move. The search
    // goes on after a hit, which lets the last L win: L2 L4 gives 4.
    int32_t value = k + 1;
    count = read_int_word(line, &value);
  }
  return count;
}

// The P word as a dwell, a G30 point, a sub-program call or a dialect word.
void scan_p_call_or_dwell(const char* line, int32_t* position) {
  NcModalState& m = modal();
  if (m.heidenhain_polar) {
    offer_nc_dialect_word(line, position, kDialectPolarWord);
    return;
  }
  if (m.dwell_flag) {
    m.dwell_time = read_time_word_ms(line, *position);
    return;
  }
  if (block_has_g_code(30)) {
    int32_t point = read_int_word(line, position);
    // The index counts from 0, so P2 stores 1. A number outside the table keeps the index set
    // before.
    if (point >= 1 && point <= kReferencePointCount) m.g30_point_index = point - 1;
    return;
  }
  if (m.m_code == 98) {
    int32_t number = read_int_word(line, position);
    int32_t calls = 1;
    if (l_is_call_count()) {
      calls = call_count_of_block(line);
      m.repeat_count = 1;  // an L before the M98 was read as the repeat count
    }
    if (push_nc_memory_subprogram(number, calls) == 1) g_nc_scan_state.scan_ended = 1;
    return;
  }
  if (m.m_code == 198) {
    if (push_nc_numbered_file_subprogram(read_int_word(line, position)) == 1) g_nc_scan_state.scan_ended = 1;
    return;
  }
  // The P was read as the word's letter, so only the rest of PLANE is left to compare.
  if (heidenhain() && follows_case_free(line, *position, "LANE")) {
    offer_nc_dialect_word(line, position, kDialectPlaneWord);
    return;
  }
  m.dwell_time = read_real_word(line, position);
}

}  // namespace

double tool_length_for_state(int32_t h_number, int32_t state) {
  if (!offset_number_in_table(h_number) || state == 0) return 0.0;
  const ToolOffsetMemory& memory = g_tool_offset_memory;
  double value = static_cast<double>(memory.h[h_number]) + static_cast<double>(memory.h_wear[h_number]);
  // The state is a factor on the sum of offset and wear, while the holder offset is added
  // afterwards and is not multiplied. With H 100, wear 0.5, state -1 and a holder offset of 20 the
  // length is -100.5 + 20 = -80.5.
  double length = value * state;
  if (g_define_settings.tool_base_point == kToolBasePointArborTop) length += g_machine_definition.tool_holder_offset;
  return length;
}

void scan_p_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  ScalingMirrorState& scaling = g_scaling_mirror_state;
  if (block_has_g_code(51)) {
    if (fanuc_like()) scaling.uniform_factor = read_real_word_implicit_div(line, *position, settings().scale_unit);
    if (osp()) scaling.uniform_factor = read_real_word(line, position);
    scaling.uniform = 1;
    return;
  }
  if (osp() && block_has_g_code(469)) {
    if (read_int_word(line, position) == 1) {
      // A plane code other than 0 makes a later Q word of this block replace the plane code
      // instead of the target entry.
      g_tilted_plane_state.osp_plane_code = 313;
      g_tilted_plane_state.kind = 0;
      m.block_g_code = kBlockCodeG68_2;
      // With this mark, Q and M words further on in the block are read as G68.2 data, just as if
      // that code had been programmed.
      mark_block_g_code(kBlockCodeG68_2);
    }
    return;
  }
  if (settings().mazak_dialect && (m.length_changed || g_nc_scan_state.t_seen)) {
    if (read_int_word(line, position) == 1) {
      m.vector_length_flag = 1;
      if (settings().automatic_tool_offset && settings().rotary_letters[0] == 'B') {
        update_length_offset_vector(m.machine_coordinate_target[3]);
      }
    }
    return;
  }
  bool g10_block = fanuc_like() && block_has_g_code(10);
  // The G10 mark catches a P that comes before its L word; the values left by an L word catch one
  // in a block without G10. The number is only noted here, not applied.
  if (m.g10_data_block || g10_block || m.g10_l_value == 2 || m.g10_l_value == 20) {
    g_nc_scan_state.g10_number = read_int_word(line, position);
    g_nc_scan_state.g10.number_given = 1;
    return;
  }
  bool no_cycle = m.cycle_code == kNoCycle;
  bool plane_follows = heidenhain() && follows_case_free(line, *position, "LANE");
  // M98 is a call even inside a cycle, and PLANE must be recognized while a cycle number is set.
  // Any other P inside a cycle goes on to the dialect or becomes the dwell in milliseconds.
  if (m.m_code == 98 || (no_cycle && (m.cycle_number == kNoCycle || plane_follows))) {
    scan_p_call_or_dwell(line, position);
    return;
  }
  if (heidenhain() && offer_nc_dialect_word(line, position, kDialectNumberedPWord)) return;
  m.dwell_time = read_time_word_ms(line, *position);
}

void scan_q_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  TiltedPlaneState& plane = g_tilted_plane_state;
  if (block_has_g_code(kBlockCodeG68_2)) {
    int32_t value = read_int_word(line, position);
    // The plane code is not 0 once G469 P1 was read, which is how Q tells the two uses apart.
    if (osp() && plane.osp_plane_code != 0) {
      plane.osp_plane_code = value;
    } else {
      plane.target_entry = value;
    }
    return;
  }
  if (m.tcp_mode == 2) {
    char side = static_cast<char>(std::toupper(static_cast<unsigned char>(line[*position])));
    int32_t taper_side = 0;
    if (side == 'R') taper_side = 1;
    if (side == 'L') taper_side = -1;
    if (side == 'B') taper_side = 2;
    // F is skipped like the other side letters but keeps side 0, as does a number without a
    // letter. QR5 gives side 1 and an angle of 5 x pi / 180, about 0.0873 radians.
    if (side == 'R' || side == 'L' || side == 'B' || side == 'F') (*position)++;
    m.wire_taper_side = taper_side;
    m.wire_taper_angle = read_real_word(line, position) * kDegreesToRadians;
    return;
  }
  if (heidenhain() && offer_nc_dialect_word(line, position, kDialectQWord)) return;
  m.peck_depth = read_coordinate_word(line, position);
}

void scan_l_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  int32_t type = g_nc_move.motion_type;
  bool arc = type == kMotionClockwiseArc || type == kMotionCounterClockwiseArc;
  // On an OSP lathe, L in an arc block is a length, so it has to be caught before the integer
  // reading below.
  if (osp() && settings().lathe_machine && arc) {
    m.arc_form = 2;
    g_nc_move.start_radius = read_coordinate_word(line, position);
    return;
  }
  // The number is read before the tests so that the position passes it even when the value is not
  // used.
  int32_t value = read_int_word(line, position);
  if (l_is_call_count()) return;  // read with the P word
  // Only L2 and L20 open a data block. Once one is open, the next test takes whatever L value
  // follows, so it cannot become a repeat count.
  if (fanuc_like() && block_has_g_code(10) && (value == 2 || value == 20)) {
    m.g10_data_block = 1;
    m.g10_l_value = value;
    return;
  }
  if (m.g10_data_block) {
    m.g10_l_value = value;
    return;
  }
  // L0 in a cycle becomes 1 when the setting ignores it, else it stays 0. HEIDENHAIN then replaces
  // any value by 1.
  if (value == 0 && m.cycle_code != kNoCycle) value = settings().cycle_l0_ignore ? 1 : 0;
  if (heidenhain()) value = 1;
  m.repeat_count = value;
}

void scan_d_word(const char* line, int32_t* position) {
  if (heidenhain() && offer_nc_dialect_word(line, position, kDialectDirectionWord)) return;
  int32_t number = offset_number_of_word(read_int_word(line, position));
  if (number < 0) return;
  NcModalState& m = modal();
  ToolOffsetMemory& memory = g_tool_offset_memory;
  // The table entry is written before the radius is read back below, so the new tool counts at
  // once: diameter 10 stores 5. Entry 0 is left untouched.
  if (number >= 1 && settings().d_code_auto) memory.d[number] = g_current_tool.shape.diameter / 2.0f;
  m.d_number = number;
  double radius = static_cast<double>(memory.d[number]) + static_cast<double>(memory.d_wear[number]);
  // The side is a factor: radius 5 with wear 0.25 on side -1 gives -5.25. The product is stored,
  // so it does not follow a later change of the table by itself.
  m.signed_radius = m.compensation_side * radius;
}

void scan_h_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  // While a G15 or G16 selection is pending, H names a work offset entry and the tool length stays
  // as it is. Entries outside the table are ignored.
  if (osp() && g_nc_scan_state.osp_selection_mode) {
    int32_t entry = read_int_word(line, position);
    if (entry < 0 || entry > kMaxWorkOffsetEntry) return;
    if (g_nc_scan_state.osp_selection_mode == kOspSelectionG15) {
      select_osp_work_coordinate_g15(entry);
    } else {
      g_work_offset_table.index_in_use = entry;
    }
    return;
  }
  int32_t number = offset_number_of_word(read_int_word(line, position));
  if (number < 0) return;
  m.h_number = number;
  // H0 is kept as the number in use, but it cancels the length only when the automatic length
  // offset is off.
  if (number == 0) {
    if (!settings().auto_length_offset) {
      m.length = 0.0;
      m.length_state = 0;
    }
    return;
  }
  // Stored first, because tool_length_for_state() reads this entry. While the length state is 0
  // the resulting length is 0, though the table has been updated.
  if (settings().h_code_auto) g_tool_offset_memory.h[number] = static_cast<float>(g_tool_solid_mesh.top_height);
  m.length = tool_length_for_state(number, m.length_state);
  m.pending_length = m.length;
}

void scan_f_word(const char* line, int32_t* position) {
  if (heidenhain() && offer_nc_dialect_word(line, position, kDialectFeedWord)) return;
  NcModalState& m = modal();
  // In a rigid tapping cycle the feed is kept apart, so the feed of the move and the modal feed do
  // not change.
  if (m.rigid_tapping && (m.cycle_code == 74 || m.cycle_code == 84)) {
    m.rigid_tapping_feed = read_real_word(line, position);
    return;
  }
  // Counted before the number is read, because reading moves the position.
  int32_t characters = value_text_characters(line, *position);
  double feed = read_real_word(line, position);
  if (heidenhain() && g_nc_move.motion_type == kMotionRapid) g_nc_move.motion_type = kMotionLinear;
  int32_t mode = settings().feed_mode;
  // The number of characters decides between table entry and direct feed. F5 is entry 5 in both
  // automatic modes; F05 is a direct feed in the first and entry 5 in the second.
  bool from_table = mode == kFeedIndirect || (mode == kFeedAuto1 && characters == 1) ||
                    (mode == kFeedAuto2 && characters <= 2);
  if (from_table) {
    // Written as a negated range so that a value that is not a number fails too. The feed then
    // keeps its old value; within the range a fraction is cut off, so 3.7 selects entry 3.
    if (!(feed >= 0.0 && feed <= kMaxOffsetNumber)) return;
    feed = g_tool_offset_memory.f[static_cast<int32_t>(feed)];
  }
  g_nc_move.feed = feed;
  m.modal_feed = feed;
}

void scan_s_word(const char* line, int32_t* position) {
  if (settings().siemens_dialect && follows_case_free(line, *position, "UPA") &&
      offer_nc_dialect_word(line, position, kDialectSpindleWord)) {
    return;
  }
  NcModalState& m = modal();
  // After M29 the S value belongs to the tapping cycle, and the normal spindle speed is kept.
  if (m.m_code == 29) {
    m.rigid_tapping = 1;
    m.rigid_tapping_speed = read_real_word(line, position);
    return;
  }
  m.spindle_speed = read_int_word(line, position);
  m.spindle_speed_value = m.spindle_speed;
}

void scan_t_word(const char* line, int32_t* position) {
  if ((heidenhain() || settings().siemens_dialect) && offer_nc_dialect_word(line, position, kDialectToolWord)) return;
  NcModalState& m = modal();
  int32_t value = read_int_word(line, position);
  // A T0 behind another T word of the same block must not undo the tool just selected.
  if (settings().mazak_dialect && value == 0 && g_nc_scan_state.t_seen) return;
  m.t_word = value;
  const MachineDefinition& machine = g_machine_definition;
  if (machine.t_word_split == kTWordSplitForm && value >= 0) {
    int32_t digits = machine.t_word_split_digits;
    if (digits < 0) digits = 0;
    // Ten to the power 9 still fits 32 bits, ten to the power 10 would overflow the divisor.
    if (digits > kMaxTSplitDigits) digits = kMaxTSplitDigits;
    int32_t divisor = 1;
    for (int32_t k = 0; k < digits; k++) divisor *= 10;
    // With two digits T0102 reads as 102: 102 / 100 is tool 1 and 102 % 100 is offset 2. With no
    // digits the divisor is 1, so the whole value is the tool and the offset is 0.
    int32_t tool = value / divisor;
    int32_t h_number = value % divisor;
    m.selected_tool = tool;
    if (h_number == 0) {
      // Has to come before the length state is cleared below, since it records that a length was
      // on.
      if (m.length_state != 0 && settings().g49_mode == 1) m.g49_kept_state = 1;
      if (!settings().auto_length_offset) {
        m.length = 0.0;
        m.length_state = 0;
      }
    } else if (offset_number_in_table(h_number)) {
      // The offset part switches the length on without an H word. An offset number beyond the
      // table still selects the tool but leaves the length alone.
      m.length_state = 1;
      m.h_number = h_number;
      m.length = tool_length_for_state(h_number, 1);
      m.pending_length = m.length;
      m.t_word = tool;
      set_length_axis_by_type();
    }
  } else if (value >= 0) {
    m.selected_tool = value;
    take_first_tool_change_step();
  }
  g_nc_scan_state.t_seen = 1;
}

void scan_m_word(const char* line, int32_t* position) {
  NcModalState& m = modal();
  // In a G68.2 block M is a number of the plane definition; no M function is carried out and the
  // last M code is kept.
  if (block_has_g_code(kBlockCodeG68_2)) {
    g_tilted_plane_state.source_entry = read_int_word(line, position);
    return;
  }
  // Found from the start of the value, before the number is read, so that a bracket behind "98" is
  // seen even with blanks between.
  int32_t digits_end = *position;
  while (line[digits_end] == ' ' || line[digits_end] == '\t') digits_end++;
  while (std::isdigit(static_cast<unsigned char>(line[digits_end]))) digits_end++;
  while (line[digits_end] == ' ' || line[digits_end] == '\t') digits_end++;
  int32_t code = read_int_word(line, position);
  m.m_code = code;
  if (m.code_usage_recording && code >= 0 && code < kCodeUsageCount) m.m_code_usage[code] = 1;
  // The codes handled here return at once, so the dialect codes further down cannot take them a
  // second time.
  switch (code) {
    case 3: m.spindle = 1; return;
    case 4: m.spindle = -1; return;
    case 5: m.spindle = 0; return;
    case 6: take_first_tool_change_step(); return;
    case 2:
    case 30:
      if (settings().memory_run) end_program_by_code();
      return;
    case 98:
      if (fanuc_like() && line[digits_end] == '<') call_bracketed_program(line, position, digits_end);
      return;
    case 99:
      if (heidenhain()) {
        offer_nc_dialect_word(line, position, kDialectCycleCall);
      } else if (g_nc_input_stack.call_depth.load() > 0) {
        pop_nc_subprogram(1);
        g_nc_scan_state.scan_ended = 1;
      }
      return;
    default:
      break;
  }
  if (osp()) {
    if (code == 52) m.return_level = 1;
    if (code == 53) m.return_level = 2;
    if (code == 54) m.return_level = 0;
    if (code == 109 && m.cylindrical_interpolation) {
      m.plane_code = kPlaneZX;
      m.cylindrical_change_code = 2;
      update_plane_axes();
      refresh_status_bar_during_run();
    }
  }
  if (heidenhain()) {
    if (code == 126) set_rotary_shortest_path(1);
    if (code == 127) set_rotary_shortest_path(0);
    if (code == 128 || code == 129) {
      offer_nc_dialect_word(line, position, kDialectTcpCode);
      // Ends the scan whether or not the dialect took the word.
      g_nc_scan_state.scan_ended = 1;
    }
  }
}

void scan_n_word(const char* line, int32_t* position) {
  if (osp() && follows_case_free(line, *position, "CYL")) {
    modal().no_cycle = 1;
    *position += 3;
    return;
  }
  // The number is dropped; reading it only moves the position to the next word.
  read_int_word(line, position);
}

void scan_o_word(const char* line, int32_t* position) {
  if (settings().siemens_dialect && follows_case_free(line, *position, "RI") &&
      offer_nc_dialect_word(line, position, kDialectOrientationWord)) {
    return;
  }
  read_int_word(line, position);
}

void scan_w_word(const char* line, int32_t* position) { g_nc_scan_state.w_word = read_int_word(line, position); }
