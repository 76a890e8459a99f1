// Little-endian reading and writing of the binary work files, from a file or
// from bytes in memory, and to a file or to memory, with every read checked
// against the bytes that remain and every write checked. Each ByteSource and
// ByteSink belongs to its caller; a source owns the file it opened.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

struct ByteFileCloser {
  void operator()(std::FILE* file) const;
};

// Bytes being read: an open file of known size or a block of memory.
struct ByteSource {
  std::unique_ptr<std::FILE, ByteFileCloser> file;  // null: read from `data`
  const uint8_t* data = nullptr;
  uint64_t size = 0;      // all bytes of the file or block
  uint64_t position = 0;  // bytes taken so far
  bool failed = false;    // a read ran past the end or failed
};

// Opens `path` (resolved as open_file does) for binary reading and takes its
// size. Returns 1, or -1 when it cannot be opened or measured (the source is
// then empty).
int open_byte_source_file(ByteSource* source, const char* path);

// Makes `source` read the `size` bytes at `data`, which must stay alive and
// unchanged while it is read.
void open_byte_source_memory(ByteSource* source, const uint8_t* data, uint64_t size);

// Bytes not yet read.
inline uint64_t bytes_remaining(const ByteSource& source) { return source.size - source.position; }

// Reads `n` bytes into `out`. Returns true, or false (and sets `failed`,
// `out` undefined) when fewer than `n` remain or the read fails.
bool read_source_bytes(ByteSource* source, void* out, uint64_t n);

// Passes over `n` bytes. Same results.
bool skip_source_bytes(ByteSource* source, uint64_t n);

// Little-endian values; false as read_source_bytes.
bool read_le_int32(ByteSource* source, int32_t* out);
bool read_le_float(ByteSource* source, float* out);
bool read_le_double(ByteSource* source, double* out);
// `count` values into `out`, in place.
bool read_le_doubles(ByteSource* source, double* out, uint64_t count);
bool read_le_int32s(ByteSource* source, int32_t* out, uint64_t count);

// Where bytes are written: an open file or a growing block of memory.
struct ByteSink {
  std::FILE* file = nullptr;             // not owned
  std::vector<uint8_t>* memory = nullptr;  // used when `file` is null
  bool failed = false;                   // a write failed or memory ran out
};

// Appends `n` bytes. Returns true, or false (and sets `failed`) when the
// write fails or memory runs out; after a failure nothing more is written.
bool write_sink_bytes(ByteSink* sink, const void* bytes, uint64_t n);

// Little-endian values; false as write_sink_bytes.
bool write_le_int32(ByteSink* sink, int32_t value);
bool write_le_double(ByteSink* sink, double value);
bool write_le_doubles(ByteSink* sink, const double* values, uint64_t count);
bool write_le_int32s(ByteSink* sink, const int32_t* values, uint64_t count);

// Plain little-endian conversions of one value at `bytes`.
uint32_t load_le_uint32(const uint8_t* bytes);
uint64_t load_le_uint64(const uint8_t* bytes);
void store_le_uint32(uint8_t* bytes, uint32_t value);
void store_le_uint64(uint8_t* bytes, uint64_t value);
