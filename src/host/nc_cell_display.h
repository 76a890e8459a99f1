// What the NC cell of the information panel shows during a run: its state
// and the line number and text of the block in progress. This file owns
// `g_nc_cell_display`; the worker (and the run monitor in cut-and-show-result
// mode) publishes the line, the panel reads it when it draws the cell.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Values of the cell state.
inline constexpr int32_t kNcCellIdle = 0;             // no NC program selected
inline constexpr int32_t kNcCellProgramSelected = 1;  // shows the NC file's path
inline constexpr int32_t kNcCellCurrentBlock = 2;     // shows the stored line number and text
inline constexpr int32_t kNcCellNotCut = 3;           // a pick on a face the program did not cut
inline constexpr int32_t kNcCellDash = 4;             // "-"
inline constexpr int32_t kNcCellBlank = 5;            // both cells empty
inline constexpr int32_t kNcCellPickedBlock = 6;      // the picked block's number and text

// At most this many characters of a line are shown.
inline constexpr int kNcCellTextLimit = 255;

struct NcCellDisplay {
  std::atomic<int32_t> state{kNcCellIdle};
  std::atomic<int32_t> line_number{0};
  // The picked block in state 6: above 0 shown in red, else its absolute
  // value in yellow.
  std::atomic<int32_t> picked_block{0};
};

extern NcCellDisplay g_nc_cell_display;

// Publishes a block for the cell: the state becomes kNcCellCurrentBlock, the
// line number `line_number`, the text the first `length` bytes of `text` (up
// to a NUL) without a last line end, at most kNcCellTextLimit bytes. A null
// text or a length below 1 gives the empty text. Safe to call while another
// thread reads the text. Never fails (the text stays as it was when memory
// runs out).
void publish_nc_cell_line(int32_t line_number, const char* text, int32_t length);

// Publishes a picked block for the cell: the state becomes
// kNcCellPickedBlock, the picked block `block`, the text as for
// publish_nc_cell_line. Never fails.
void publish_picked_block_line(int32_t block, const char* text, int32_t length);

// Copies the published text into *out (left empty when memory runs out).
// Never fails.
void read_nc_cell_text(std::string* out);
