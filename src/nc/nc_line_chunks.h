// Reading NC lines from files in chunks that fit the 1024-byte line buffer
// with their line end: the one chunk reader of the file sources and of the
// in-memory program, so that both count lines alike. This file owns the
// carried-over character of each open NC source (the main file and the four
// sub-program levels).
#pragma once

#include <cstdint>

#include "nc/config/nc_program_store.h"
#include "platform/line_reader.h"

// The sources: 0 the main file, d (1 to 4) the file of sub-program level d.
inline constexpr int32_t kNcMainSource = 0;
inline constexpr int32_t kNcSourceCount = kMaxCallDepth + 1;

// Reads the next chunk of a line from `reader` into `out`, which has room for
// kNcLineBufferSize bytes: at most 1022 characters and the line end, stored as
// one '\n' (LF, CRLF and CR alike), then a NUL. A line of more than 1022
// characters arrives in chunks of 1022 characters without '\n' (the last
// chunk has it), losing nothing: the character read beyond a full chunk is
// kept in *carried (-1: none) and starts the next chunk. A NUL byte inside a
// line ends the chunk there (the rest of that chunk is dropped).
// Returns the count of characters stored (the '\n' included; 0 for a chunk
// cut to nothing by a NUL), or -1 at the end of the file or when the reader
// is closed (nothing stored but the NUL).
int read_nc_line_chunk(LineReader& reader, int32_t* carried, char* out);

// read_nc_line_chunk on source `source` of `g_nc_input_stack` with that
// source's carried character. Returns as read_nc_line_chunk; -1 for a source
// outside 0 to 4.
int read_nc_source_chunk(int32_t source, char* out);

// Forgets the carried character of `source` (called whenever its file is
// opened or closed). Sources outside 0 to 4 are ignored.
void reset_nc_source_chunk(int32_t source);
