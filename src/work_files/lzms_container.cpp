// The LZMS container over wimlib's compressor and decompressor.
#include "work_files/lzms_container.h"

#include <wimlib.h>

#include <cstring>
#include <memory>
#include <new>

#include "work_files/work_file_bytes.h"

// Lets a unique_ptr own the wimlib object, so it is freed on each way out, exceptions included.
struct CompressorFree {
  void operator()(wimlib_compressor* compressor) const { wimlib_free_compressor(compressor); }
};
struct DecompressorFree {
  void operator()(wimlib_decompressor* decompressor) const { wimlib_free_decompressor(decompressor); }
};

// Adds up the header bytes except byte 5, which holds the result, and keeps the low 8 bits: a sum
// of 0x1A3 gives 0xA3.
uint8_t lzms_header_check_byte(const uint8_t* header) {
  unsigned sum = 0;
  for (int i = 0; i < kLzmsHeaderSize; i++) {
    if (i != 5) sum += header[i];
  }
  return static_cast<uint8_t>(sum & 0xff);
}

// Fills `out`, which must have room for kLzmsHeaderSize bytes. Numbers are stored low byte first,
// and read_lzms_header takes them from the same offsets, so both must change together.
void write_lzms_header(const LzmsContainerHeader& fields, uint8_t* out) {
  std::memcpy(out, kLzmsSignature, 4);
  out[4] = kLzmsHeaderSize;
  out[5] = 0;
  out[6] = static_cast<uint8_t>(fields.algorithm & 0xff);
  out[7] = static_cast<uint8_t>(fields.algorithm >> 8);
  store_le_uint64(out + 8, fields.total_size);
  store_le_uint32(out + 16, fields.chunk_size);
  store_le_uint32(out + 20, fields.flags);
  // Comes last because the sum covers the other fields; a field changed after this makes
  // is_lzms_container reject the header.
  out[5] = lzms_header_check_byte(out);
}

bool is_lzms_container(const uint8_t* bytes, uint64_t size) {
  // The length is tested before any byte is looked at; null or too short input is simply not a
  // container.
  if (!bytes || size < kLzmsHeaderSize) return false;
  return std::memcmp(bytes, kLzmsSignature, 4) == 0 && bytes[4] == kLzmsHeaderSize &&
         bytes[5] == lzms_header_check_byte(bytes);
}

// Returns 1, or -1 for a bad header or a value outside the limits. `out` is written only on
// success. The flags are handed on unchecked.
int read_lzms_header(const uint8_t* bytes, uint64_t size, LzmsContainerHeader* out) {
  if (!is_lzms_container(bytes, size)) return -1;
  LzmsContainerHeader fields;
  fields.algorithm = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
  fields.total_size = load_le_uint64(bytes + 8);
  fields.chunk_size = load_le_uint32(bytes + 16);
  fields.flags = load_le_uint32(bytes + 20);
  if (fields.algorithm != kLzmsAlgorithm || fields.chunk_size == 0 || fields.chunk_size > kLzmsLargestChunkSize ||
      fields.total_size > kLzmsLargestTotal) {
    return -1;
  }
  *out = fields;
  return 1;
}

static void append_bytes(std::vector<uint8_t>* out, const uint8_t* bytes, uint64_t n) {
  out->insert(out->end(), bytes, bytes + n);
}

// Writes the header, then per block a 4-byte size and the block's bytes. Returns 1, -1 for
// arguments outside the limits (`out` is then untouched) or -2 when the compressor or memory
// cannot be had (`out` is then empty). Empty data gives a header alone, which
// unpack_lzms_container accepts. `data` must not point into `out`, which is cleared first.
int pack_lzms_container(const uint8_t* data, uint64_t size, uint32_t chunk_size, std::vector<uint8_t>* out) {
  if (size > kLzmsLargestTotal || chunk_size == 0 || chunk_size > kLzmsLargestChunkSize) return -1;
  out->clear();
  wimlib_compressor* raw = nullptr;
  if (wimlib_create_compressor(WIMLIB_COMPRESSION_TYPE_LZMS, chunk_size, 0, &raw) != 0) return -2;
  std::unique_ptr<wimlib_compressor, CompressorFree> compressor(raw);
  try {
    uint8_t header[kLzmsHeaderSize];
    LzmsContainerHeader fields;
    fields.total_size = size;
    fields.chunk_size = chunk_size;
    write_lzms_header(fields, header);
    append_bytes(out, header, kLzmsHeaderSize);
    std::vector<uint8_t> block(chunk_size);
    for (uint64_t at = 0; at < size; at += chunk_size) {
      // The last block may be shorter: 100000 bytes in chunks of 32768 make three full blocks and
      // one of 1696.
      uint64_t plain = size - at < chunk_size ? size - at : chunk_size;
      // Only a block smaller than the chunk is kept; otherwise it is stored.
      size_t packed = plain > 1 ? wimlib_compress(data + at, plain, block.data(), plain - 1, compressor.get()) : 0;
      // wimlib_compress returns 0 when the result does not fit the room given, here plain - 1
      // bytes. A compressed block is thus always smaller than its plain size, and a size equal to
      // it marks a block stored as it is. No other mark is written.
      uint8_t stored_size[4];
      store_le_uint32(stored_size, static_cast<uint32_t>(packed ? packed : plain));
      append_bytes(out, stored_size, 4);
      if (packed) append_bytes(out, block.data(), packed);
      else append_bytes(out, data + at, plain);
    }
  } catch (const std::bad_alloc&) {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(*out);
    return -2;
  } catch (const std::length_error&) {
    std::vector<uint8_t>().swap(*out);
    return -2;
  }
  return 1;
}

// Undoes the block loop of pack_lzms_container. `size` must be at least kLzmsHeaderSize, which
// read_lzms_header has checked; `at` then never passes `size`, so the unsigned `size - at` cannot
// wrap.
static int unpack_chunks(const uint8_t* bytes, uint64_t size, const LzmsContainerHeader& fields,
                         wimlib_decompressor* decompressor, std::vector<uint8_t>* out) {
  uint64_t at = kLzmsHeaderSize;
  uint64_t done = 0;
  while (done < fields.total_size) {
    uint64_t plain = fields.total_size - done < fields.chunk_size ? fields.total_size - done : fields.chunk_size;
    if (size - at < 4) return -1;
    uint64_t stored = load_le_uint32(bytes + at);
    at += 4;
    // The packer writes neither a zero size nor one above the plain size, so both mean damaged
    // data.
    if (stored == 0 || stored > plain || stored > size - at) return -1;
    // Grows block by block, after the block's size has been checked, so a large total in the
    // header does not by itself claim memory.
    out->resize(done + plain);
    if (stored == plain) {
      std::memcpy(out->data() + done, bytes + at, plain);
    } else if (wimlib_decompress(bytes + at, stored, out->data() + done, plain, decompressor) != 0) {
      return -1;
    }
    at += stored;
    done += plain;
  }
  // Bytes left over after the last block make the container invalid.
  return at == size ? 1 : -1;
}

// Returns 1, -1 for bytes that are not a valid container, or -2 when the decompressor or memory
// cannot be had. `bytes` must not point into `out`, which is cleared before they are read.
int unpack_lzms_container(const uint8_t* bytes, uint64_t size, std::vector<uint8_t>* out) {
  out->clear();
  LzmsContainerHeader fields;
  if (read_lzms_header(bytes, size, &fields) != 1) return -1;
  wimlib_decompressor* raw = nullptr;
  if (wimlib_create_decompressor(WIMLIB_COMPRESSION_TYPE_LZMS, fields.chunk_size, &raw) != 0) return -2;
  std::unique_ptr<wimlib_decompressor, DecompressorFree> decompressor(raw);
  int code;
  try {
    code = unpack_chunks(bytes, size, fields, decompressor.get(), out);
  } catch (const std::bad_alloc&) {
    code = -2;
  } catch (const std::length_error&) {
    code = -2;
  }
  // Blocks unpacked before the failure are dropped, so the caller gets the whole data or an empty
  // vector.
  if (code != 1) std::vector<uint8_t>().swap(*out);
  return code;
}
