// The chunk reader of NC lines and the carried characters of the open NC
// sources. This file owns `g_nc_source_carried`.
#include "nc/nc_line_chunks.h"

#include <cstring>

#include "nc/nc_run_status.h"

namespace {

int32_t g_nc_source_carried[kNcSourceCount] = {-1, -1, -1, -1, -1};

LineReader* source_reader(int32_t source) {
  if (source == kNcMainSource) return &g_nc_input_stack.main_file;
  return &g_nc_input_stack.levels[source - 1].file;
}

}  // namespace

int read_nc_line_chunk(LineReader& reader, int32_t* carried, char* out) {
  constexpr int kFullChunk = kMaxNcLineText + 1;  // one more than a chunk holds without its line end
  int stored = 0;
  if (*carried >= 0) {
    out[stored++] = static_cast<char>(*carried);
    *carried = -1;
  }
  const int got = read_line_piece(reader, out + stored, kFullChunk - stored);
  if (got < 0) {
    out[stored] = '\0';
    return stored > 0 ? stored : -1;
  }
  stored = static_cast<int>(strnlen(out, static_cast<size_t>(stored + got)));
  out[stored] = '\0';
  if (stored == kFullChunk && out[stored - 1] != '\n') {
    *carried = static_cast<unsigned char>(out[stored - 1]);
    out[--stored] = '\0';
  }
  return stored;
}

int read_nc_source_chunk(int32_t source, char* out) {
  if (source < 0 || source >= kNcSourceCount) {
    out[0] = '\0';
    return -1;
  }
  return read_nc_line_chunk(*source_reader(source), &g_nc_source_carried[source], out);
}

void reset_nc_source_chunk(int32_t source) {
  if (source >= 0 && source < kNcSourceCount) g_nc_source_carried[source] = -1;
}
