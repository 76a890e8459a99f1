// Our container of LZMS data in the buffer format of the Windows compression
// API: a 24-byte header, then per chunk a 32-bit stored size and either the
// raw LZMS block (compressed by wimlib) or, when compression does not make
// the chunk smaller, the chunk's bytes as they are. Packing and unpacking
// work on memory. Stateless: each call makes and frees its own coder.
#pragma once

#include <cstdint>
#include <vector>

// Header layout (all numbers little-endian):
//   0  4  signature 0A 51 E5 C0
//   4  1  header size, 24
//   5  1  check byte: the low byte of the sum of the 23 other header bytes
//   6  2  algorithm, 5 (LZMS)
//   8  8  total size of the plain data
//  16  4  chunk size: plain bytes per chunk, the last chunk holding the rest
//  20  4  flags, 0
inline constexpr int kLzmsHeaderSize = 24;
inline constexpr uint8_t kLzmsSignature[4] = {0x0A, 0x51, 0xE5, 0xC0};
inline constexpr uint16_t kLzmsAlgorithm = 5;
inline constexpr uint32_t kLzmsDefaultChunkSize = 1u << 20;
inline constexpr uint32_t kLzmsLargestChunkSize = 1u << 30;
// Plain data above this size is neither packed nor unpacked.
inline constexpr uint64_t kLzmsLargestTotal = 4294967295ull;

// The header's fields.
struct LzmsContainerHeader {
  uint16_t algorithm = kLzmsAlgorithm;
  uint64_t total_size = 0;
  uint32_t chunk_size = kLzmsDefaultChunkSize;
  uint32_t flags = 0;
};

// The check byte of the 24 header bytes at `header` (byte 5 not counted).
uint8_t lzms_header_check_byte(const uint8_t* header);

// Writes the 24 header bytes of `fields` to `out`, check byte included.
void write_lzms_header(const LzmsContainerHeader& fields, uint8_t* out);

// True when the `size` bytes at `bytes` begin with a container header: the
// whole signature, the header size 24 and a matching check byte.
bool is_lzms_container(const uint8_t* bytes, uint64_t size);

// Reads the header at `bytes` (at least 24 of them) into `out`.
// Returns 1, or -1 when it is not a container header (is_lzms_container),
// its algorithm is not 5, its chunk size is 0 or above kLzmsLargestChunkSize,
// or its total size is above kLzmsLargestTotal (*out is then unchanged).
int read_lzms_header(const uint8_t* bytes, uint64_t size, LzmsContainerHeader* out);

// Packs the `size` bytes at `data` into a container with chunks of
// `chunk_size` bytes (1 to kLzmsLargestChunkSize), replacing `out`.
// Returns 1; -1 when the size or chunk size is out of range; -2 when the
// compressor or memory cannot be had (`out` is then emptied).
int pack_lzms_container(const uint8_t* data, uint64_t size, uint32_t chunk_size, std::vector<uint8_t>* out);

// Unpacks the container of `size` bytes at `bytes`, replacing `out`: the
// header must be sound, every chunk's stored size at most its plain size
// and not 0, every LZMS block must decode to exactly its chunk's size, and
// the container must end with its last chunk.
// Returns 1; -1 when the data is not a sound container (`out` emptied); -2
// when the decompressor or memory cannot be had (`out` emptied).
int unpack_lzms_container(const uint8_t* bytes, uint64_t size, std::vector<uint8_t>* out);
