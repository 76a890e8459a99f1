// Checked little-endian reads and writes over files and memory.
#include "work_files/work_file_bytes.h"

#include <bit>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "platform/file_open.h"

// The null test matters only for direct calls, since unique_ptr never runs its deleter on a null
// pointer, while fclose on null is undefined.
void ByteFileCloser::operator()(std::FILE* file) const {
  if (file) std::fclose(file);
}

int open_byte_source_file(ByteSource* source, const char* path) {
  *source = ByteSource();
  std::FILE* file = open_file(path, "rb");
  if (!file) return -1;
  // Ownership passes to the source before the size is taken, so the handle has an owner on every
  // path from here on.
  source->file.reset(file);
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || status.st_size < 0) {
    // Dropping the file while size is still 0 leaves an empty source, from which any read of one
    // byte or more fails.
    source->file.reset();
    return -1;
  }
  source->size = static_cast<uint64_t>(status.st_size);
  return 1;
}

// The reset closes a file left from earlier use; it is needed because reads prefer `file` over
// `data` whenever one is set.
void open_byte_source_memory(ByteSource* source, const uint8_t* data, uint64_t size) {
  *source = ByteSource();
  source->data = data;
  source->size = size;
}

bool read_source_bytes(ByteSource* source, void* out, uint64_t n) {
  // Comparing n with the bytes that remain, rather than position + n with size, cannot wrap for a
  // huge n. With size 10 and position 8, a read of 4 fails because 4 > 2, and position stays 8.
  // Once set, `failed` makes every later read and skip fail too.
  if (source->failed || n > bytes_remaining(*source)) {
    source->failed = true;
    return false;
  }
  // A zero-byte read ends here, so memcpy never sees the null `data` of an empty source.
  if (n == 0) return true;
  if (source->file) {
    if (std::fread(out, 1, n, source->file.get()) != n) {
      source->failed = true;
      return false;
    }
  } else {
    std::memcpy(out, source->data + source->position, n);
  }
  source->position += n;
  return true;
}

bool skip_source_bytes(ByteSource* source, uint64_t n) {
  if (source->failed || n > bytes_remaining(*source)) {
    source->failed = true;
    return false;
  }
  // The seek is absolute, from the start of the file, so it relies on `position` matching the
  // file's own offset. A memory source needs no seek; moving `position` is enough.
  if (source->file && n > 0 && std::fseek(source->file.get(), static_cast<long>(source->position + n), SEEK_SET) != 0) {
    source->failed = true;
    return false;
  }
  source->position += n;
  return true;
}

// Swaps bytes from both ends towards the middle, so 01 02 03 04 becomes 04 03 02 01. Going through
// memcpy keeps the access legal for floating-point types.
template <class T>
static T byte_reversed(T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; i++) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
static void from_little_endian(T* values, uint64_t count) {
  // The choice is made at compile time: on a little-endian machine the values are already in file
  // order and nothing is done.
  if constexpr (std::endian::native == std::endian::big) {
    for (uint64_t i = 0; i < count; i++) values[i] = byte_reversed(values[i]);
  } else {
    (void)values;
    (void)count;
  }
}

template <class T>
static bool read_values(ByteSource* source, T* out, uint64_t count) {
  // Without this bound the byte count could wrap and pass the check on remaining bytes: 2^61
  // doubles would come out as 0 bytes.
  if (count > UINT64_MAX / sizeof(T)) return false;
  if (!read_source_bytes(source, out, count * sizeof(T))) return false;
  from_little_endian(out, count);
  return true;
}

bool read_le_int32(ByteSource* source, int32_t* out) { return read_values(source, out, 1); }
bool read_le_float(ByteSource* source, float* out) { return read_values(source, out, 1); }
bool read_le_double(ByteSource* source, double* out) { return read_values(source, out, 1); }
bool read_le_doubles(ByteSource* source, double* out, uint64_t count) { return read_values(source, out, count); }
bool read_le_int32s(ByteSource* source, int32_t* out, uint64_t count) { return read_values(source, out, count); }

bool write_sink_bytes(ByteSink* sink, const void* bytes, uint64_t n) {
  if (sink->failed) return false;
  if (n == 0) return true;
  if (sink->file) {
    // A short count marks the sink failed, though part of the bytes may already have gone to the
    // file.
    if (std::fwrite(bytes, 1, n, sink->file) != n) sink->failed = true;
    return !sink->failed;
  }
  if (!sink->memory) {
    sink->failed = true;
    return false;
  }
  // Growing the vector can throw; both exceptions become the `failed` flag, so callers have one
  // kind of failure to test.
  try {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    sink->memory->insert(sink->memory->end(), from, from + n);
  } catch (const std::bad_alloc&) {
    sink->failed = true;
  } catch (const std::length_error&) {
    sink->failed = true;
  }
  return !sink->failed;
}

template <class T>
static bool write_values(ByteSink* sink, const T* values, uint64_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (uint64_t i = 0; i < count; i++) {
      // The caller's values are const, so each is reversed in a copy and written singly.
      T value = byte_reversed(values[i]);
      if (!write_sink_bytes(sink, &value, sizeof(T))) return false;
    }
    return true;
  }
  return write_sink_bytes(sink, values, count * sizeof(T));
}

bool write_le_int32(ByteSink* sink, int32_t value) { return write_values(sink, &value, 1); }
bool write_le_double(ByteSink* sink, double value) { return write_values(sink, &value, 1); }
bool write_le_doubles(ByteSink* sink, const double* values, uint64_t count) { return write_values(sink, values, count); }
bool write_le_int32s(ByteSink* sink, const int32_t* values, uint64_t count) { return write_values(sink, values, count); }

uint32_t load_le_uint32(const uint8_t* bytes) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never reaches
  // the sign bit of an int. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint64_t load_le_uint64(const uint8_t* bytes) {
  // The upper half must be 64 bits wide before the shift, as shifting a 32-bit value by 32 is
  // undefined.
  return static_cast<uint64_t>(load_le_uint32(bytes)) | static_cast<uint64_t>(load_le_uint32(bytes + 4)) << 32;
}

void store_le_uint32(uint8_t* bytes, uint32_t value) {
  // The lowest byte goes first, the inverse of load_le_uint32.
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void store_le_uint64(uint8_t* bytes, uint64_t value) {
  store_le_uint32(bytes, static_cast<uint32_t>(value));
  store_le_uint32(bytes + 4, static_cast<uint32_t>(value >> 32));
}
