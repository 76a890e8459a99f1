// Line reading over a block buffer of our own: the line ends are recognised
// here rather than by the C library, so that LF, CRLF and CR read alike on
// every file. The state lives in the caller's LineReader.
#include "platform/line_reader.h"

#include <new>
#include <string>

#include "platform/file_open.h"

namespace {

constexpr size_t kLineReaderBufferSize = 64 * 1024;

// Makes sure at least one undelivered byte is in the buffer, reading the next
// block when the buffer is used up. Returns false at the end of the file or on
// a read error (which is then recorded).
bool fill_buffer(LineReader& reader) {
  if (reader.buffer_position < reader.buffer_end) return true;
  reader.buffer_position = 0;
  reader.buffer_end = 0;
  if (!reader.file) return false;
  size_t count = std::fread(reader.buffer.get(), 1, kLineReaderBufferSize, reader.file.get());
  if (count == 0 && std::ferror(reader.file.get())) reader.read_failed = true;
  reader.buffer_end = count;
  return count > 0;
}

// Takes one byte that fill_buffer made available.
char take_byte(LineReader& reader) {
  reader.bytes_consumed++;
  return reader.buffer[reader.buffer_position++];
}

}  // namespace

void LineReaderFileCloser::operator()(std::FILE* file) const {
  if (file) std::fclose(file);
}

int open_line_reader(LineReader& reader, std::string_view path) {
  close_line_reader(reader);
  try {
    std::string name(path);
    reader.buffer = std::make_unique_for_overwrite<char[]>(kLineReaderBufferSize);
    reader.file.reset(open_file(name.c_str(), "rb"));
  } catch (const std::bad_alloc&) {
    close_line_reader(reader);
    return -1;
  }
  if (!reader.file) {
    close_line_reader(reader);
    return -1;
  }
  return 1;
}

void close_line_reader(LineReader& reader) {
  reader.file.reset();
  reader.buffer.reset();
  reader.buffer_position = 0;
  reader.buffer_end = 0;
  reader.bytes_consumed = 0;
  reader.read_failed = false;
}

bool line_reader_is_open(const LineReader& reader) { return reader.file != nullptr; }

int read_line_piece(LineReader& reader, char* buffer, int max_chars) {
  if (!buffer || max_chars < 0) return 0;
  buffer[0] = '\0';
  if (max_chars == 0) return 0;
  if (!reader.file) return -1;
  int stored = 0;
  while (stored < max_chars && fill_buffer(reader)) {
    char c = take_byte(reader);
    if (c == '\n') {
      buffer[stored++] = '\n';
      break;
    }
    if (c == '\r') {
      buffer[stored++] = '\n';
      // The LF of a CRLF belongs to this line end even when it lies in the
      // next block, so it is taken now rather than read as an empty line.
      if (fill_buffer(reader) && reader.buffer[reader.buffer_position] == '\n') take_byte(reader);
      break;
    }
    buffer[stored++] = c;
  }
  buffer[stored] = '\0';
  return stored > 0 ? stored : -1;
}

int64_t line_reader_bytes_consumed(const LineReader& reader) { return reader.bytes_consumed; }

bool line_reader_failed(const LineReader& reader) { return reader.read_failed; }
