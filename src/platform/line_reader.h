// Buffered reading of text lines from a file, with LF, CRLF and CR line ends
// all delivered as one '\n'. Each LineReader owns its open file and buffer;
// the file is closed by close_line_reader or when the reader is destroyed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

struct LineReaderFileCloser {
  void operator()(std::FILE* file) const;
};

// One open text file being read line by line. Move-only; the members are the
// reader's own, to be used through the functions below.
struct LineReader {
  std::unique_ptr<std::FILE, LineReaderFileCloser> file;
  // Bytes read from the file, not yet delivered: a block of
  // kLineReaderBufferSize bytes while a file is open, not cleared when it is
  // made (an open must not cost a 64 KB fill).
  std::unique_ptr<char[]> buffer;
  size_t buffer_position = 0;   // next byte of `buffer` to deliver
  size_t buffer_end = 0;        // count of valid bytes in `buffer`
  int64_t bytes_consumed = 0;   // file bytes taken so far, line ends included
  bool read_failed = false;     // a read error ended the file early
};

// Opens `path` for reading (the name is resolved as open_file does: '\' as
// separator, case-insensitive fallback). Any file `reader` had open is closed
// first, and its counts start again from 0.
// Returns 1, or -1 when the file cannot be opened (no such file, a folder, a
// drive letter, or no memory for the buffer); `reader` is then closed.
int open_line_reader(LineReader& reader, std::string_view path);

// Closes the reader's file, if any. Safe to call more than once.
void close_line_reader(LineReader& reader);

// True while `reader` has a file open.
bool line_reader_is_open(const LineReader& reader);

// Reads the next chunk of a line into `buffer`, which has room for
// `max_chars` + 1 characters: at most `max_chars` characters, the line end
// included and delivered as a single '\n' (LF, CRLF and CR each count as one
// line end), then a NUL. A line longer than that arrives in chunks, as with
// fgets: the first chunk has `max_chars` characters and no '\n', the next call
// goes on where it stopped. Bytes are passed through unchanged, so Shift-JIS
// and UTF-8 text both arrive as they are in the file. A NUL byte inside a line
// is stored as it is: a caller that treats the buffer as a C string sees the
// line end there.
// Returns the count of characters stored (> 0); -1 at the end of the file with
// nothing read (also once a read error has ended the file: see
// line_reader_failed), or when the reader is closed; 0 when `max_chars` < 1 or
// `buffer` is null (then nothing is read; for `max_chars` 0 a NUL is stored).
int read_line_piece(LineReader& reader, char* buffer, int max_chars);

// The count of file bytes taken so far (line-end bytes included): the basis
// for progress shown by bytes. 0 when closed.
int64_t line_reader_bytes_consumed(const LineReader& reader);

// True when a read error (not the end of the file) stopped the reading.
bool line_reader_failed(const LineReader& reader);
