// The dialect statements' dispatch. Stateless.
#include "nc/nc_dialect_words.h"

#include <cctype>
#include <cstring>

#include "nc/config/controller_settings.h"
#include "nc/config/nc_records.h"
#include "nc/nc_dialect_heidenhain_cycles.h"
#include "nc/nc_dialect_heidenhain_moves.h"
#include "nc/nc_dialect_heidenhain_plane.h"
#include "nc/nc_dialect_heidenhain_program.h"
#include "nc/nc_dialect_osp.h"
#include "nc/nc_dialect_siemens.h"
#include "nc/nc_dialect_siemens_cycle800.h"
#include "nc/nc_interpreter_hooks.h"
#include "nc/nc_word_readers.h"

namespace {

// Multiplying by this turns degrees into radians: 180 gives pi.
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

const ControllerSettings& settings() { return g_controller_settings; }

// The readers are asked in turn at the same position and the first to return 1 ends the search;
// the result of the last one stands for the whole statement.
int32_t heidenhain_statement(const char* line, int32_t* position) {
  if (scan_heidenhain_program_statement(line, position)) return 1;
  if (scan_heidenhain_cycle_statement(line, position)) return 1;
  return scan_heidenhain_path_statement(line, position);
}

// The stage tells at which point of the block scan the call is made, and with it which letter has
// already been passed. Each stage leads to one reader; a stage without one returns 0, which leaves
// the text to the caller.
int32_t heidenhain_word(const char* line, int32_t* position, int32_t stage) {
  switch (stage) {
    case kDialectStatement: return heidenhain_statement(line, position);
    case kDialectToolWord: return scan_heidenhain_tool_call(line, position);
    case kDialectRadiusWord: return scan_heidenhain_radius_word(line, position);
    case kDialectPolarWord: return scan_heidenhain_polar_word(line, position);
    case kDialectPlaneWord: return scan_heidenhain_plane_statement(line, position);
    case kDialectNumberedPWord: return scan_heidenhain_numbered_p_word(line, position);
    case kDialectQWord: return scan_heidenhain_q_word(line, position);
    case kDialectFeedWord: return scan_heidenhain_feed_word(line, position);
    case kDialectCentreWord: return scan_heidenhain_incremental_word(line, position);
    case kDialectDirectionWord: return scan_heidenhain_direction_word(line, position);
    // The cycle call reports nothing back, so the stage counts as taken.
    case kDialectCycleCall: call_heidenhain_cycle(); return 1;
    // This stage and the next take neither line nor position: they work from state that the scan
    // has already stored.
    case kDialectTcpCode: return apply_heidenhain_tcp_code();
    case kDialectPlaneSpatial: return finish_heidenhain_plane_spatial();
    default: return 0;
  }
}

int32_t siemens_word(const char* line, int32_t* position, int32_t stage) {
  switch (stage) {
    case kDialectStatement:
      // Both readers can start on a C, but the first needs a digit and '=' after it and the second
      // the rest of CYCLE800(, so neither takes the other's text.
      if (scan_siemens_orientation_statement(line, position)) return 1;
      return scan_siemens_cycle800(line, position);
    case kDialectToolWord: return scan_siemens_tool_word(line, position);
    // SUPA is looked for at the spindle stage because it shares the letter S; its reader expects
    // the position behind that letter.
    case kDialectSpindleWord: return scan_siemens_supa(line, position);
    case kDialectOrientationWord: return scan_siemens_angle_convention(line, position);
    default: return 0;
  }
}

int32_t osp_word(const char* line, int32_t* position, int32_t stage) {
  if (stage == kDialectStatement) return scan_osp_call_statement(line, position);
  // The special-letter stage gives no letter of its own, so the character before the position is
  // checked. The test for a position above 0 keeps that index inside the line.
  if (stage == kDialectSpecialLetter && *position > 0 &&
      std::toupper(static_cast<unsigned char>(line[*position - 1])) == 'B') {
    return scan_osp_rotation_angle(line, position);
  }
  return 0;
}

// "TYPE" WIRE A (position after the A): taper marker 2, the taper angle in
// degrees stored in radians, taper side 1.
int32_t wire_taper_word(const char* line, int32_t* position) {
  NcModalState& m = g_nc_modal_state;
  m.wire_taper_marker = 2;
  // The angle is written in degrees and kept in radians: 3 becomes about 0.05236.
  m.wire_taper_angle = read_real_word(line, position) * kDegreesToRadians;
  m.wire_taper_side = 1;
  return 1;
}

}  // namespace

// Entry point for the block scanner: it checks the position, handles the wire taper, then passes
// the stage to the one dialect that is set. A result of 0 means that no dialect reader took the
// text.
int32_t scan_dialect_word(const char* line, int32_t* position, int32_t stage) {
  if (!line || !position || *position < 0) return 0;
  // A position equal to the length is accepted, since the terminating NUL can still be read there;
  // anything beyond it is refused before the line is indexed.
  if (static_cast<size_t>(*position) > std::strlen(line)) return 0;
  const ControllerSettings& s = settings();
  // Tested before the dialects, so on a wire machine an A at this stage is a taper angle under any
  // controller. Other letters go on to the dialect readers.
  if (stage == kDialectSpecialLetter && s.wire && *position > 0 &&
      std::toupper(static_cast<unsigned char>(line[*position - 1])) == 'A') {
    return wire_taper_word(line, position);
  }
  // The tests are ranked: with the HEIDENHAIN flag set the others are not asked, even when its
  // reader returns 0.
  if (s.heidenhain_dialect) return heidenhain_word(line, position, stage);
  if (s.siemens_dialect) return siemens_word(line, position, stage);
  if (s.product_code == kProductOsp) return osp_word(line, position, stage);
  return 0;
}
