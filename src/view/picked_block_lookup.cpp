// The block of a picked face (see picked_block_lookup.h).
#include "view/picked_block_lookup.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/editor_link.h"
#include "host/nc_cell_display.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/sound_effects.h"
#include "platform/line_reader.h"
#include "view/view_picking.h"

// Turns the signed block id of a picked face into a line of the NC program: the absolute value is
// the line number, the sign only shapes the blink. The line is read first, then published as the
// cell's text, sent to the editor and blinked. The blink sleeps on the calling thread, so the
// lookup returns only after it.
int32_t g_block_lookup_enabled = 0;
int32_t g_block_blink_milliseconds = 100;

namespace {

// The sound takes the place of the pause: with it on there is no sleep here.
void pause_or_beep(int32_t milliseconds) {
  if (g_define_settings.sound) play_sound_effect("pi.wav");
  else if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void show_cell(int32_t state) {
  g_nc_cell_display.state = state;
  begin_panel_drawing(nullptr);
  draw_nc_status_cell();
  end_panel_drawing(nullptr);
}

// With a step of 100 and no sound, id 7 blanks the cell twice within 400 ms, and id -7 once, after
// 200 ms, within 300 ms. Both end with the block shown.
void blink(int32_t id) {
  int32_t step = g_block_blink_milliseconds;
  show_cell(kNcCellPickedBlock);
  if (step > 0) std::this_thread::sleep_for(std::chrono::milliseconds(id < 0 ? 2 * step : step));
  show_cell(kNcCellBlank);
  pause_or_beep(step);
  show_cell(kNcCellPickedBlock);
  if (id > 0) {
    if (step > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step));
    show_cell(kNcCellBlank);
    pause_or_beep(step);
    show_cell(kNcCellPickedBlock);
  }
}

}  // namespace

int read_nc_block_line(const std::string& path, int32_t line, std::string* text, int64_t* offset) {
  if (line < 1) return 0;
  LineReader reader;
  if (open_line_reader(reader, path) != 1) return 0;
  char buffer[kNcLineLimit + 1];
  int64_t before = 0;
  for (int32_t i = 1; i <= line; i++) {
    // Taken before each read, so after the loop it is the start of the wanted line, not its end.
    before = line_reader_bytes_consumed(reader);
    int n = read_line_piece(reader, buffer, kNcLineLimit);
    if (n < 0) return 0;
    // The rest of a longer line is skipped.
    while (n > 0 && buffer[n - 1] != '\n') {
      // A second buffer, so that the first piece of the line stays in `buffer`.
      char rest[kNcLineLimit + 1];
      int more = read_line_piece(reader, rest, kNcLineLimit);
      // A last line without a line end still counts as found.
      if (more < 0) break;
      if (more > 0 && rest[more - 1] == '\n') break;
    }
  }
  std::string found(buffer);
  while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
  *text = found;
  *offset = before;
  return 1;
}

int32_t show_block_of_picked_point() {
  if (g_nc_selection_state.load() <= 0) return 0;
  int32_t id = g_picked_point.block_id;
  if (!g_block_lookup_enabled || id == 0) {
    show_cell(kNcCellNotCut);
    return 0;
  }
  // Tested before the absolute value is taken, or the special id would be looked up as a line
  // number.
  if (id == kSpecialBlockId) {
    show_cell(kNcCellDash);
    return 0;
  }
  int32_t line = std::abs(id);
  std::string text;
  int64_t offset = 0;
  if (!read_nc_block_line(g_file_names.nc_program, line, &text, &offset)) return 0;
  publish_nc_cell_line(line, text.c_str(), static_cast<int32_t>(text.size()));
  // Keeps the sign, unlike the line number published above.
  g_nc_cell_display.picked_block = id;
  if (g_define_settings.sound) play_sound_effect("pi.wav");
  if (g_editor_link.follows_jumps) jump_editor_to_line(g_editor_link.editor_kind, line, static_cast<int32_t>(offset));
  blink(id);
  return line;
}
