// The facet-by-facet STL reader over a binary block buffer or the platform's
// line reader. The state lives in the caller's StlFacetStream.
#include "work_files/stl/stl_facet_stream.h"

#include <bit>
#include <cmath>
#include <new>

#include "platform/file_open.h"
#include "work_files/stl/stl_ascii_lines.h"
#include "work_files/stl/stl_kind.h"

namespace {

// Binary facets are read ahead this many at a time.
constexpr size_t kFacetsPerBlock = 4096;
// Floats of a binary facet: the normal and three vertices.
constexpr int kFacetFloats = 12;
// The keyword's first number is looked for this far after its start.
constexpr int kKeywordNumberOffset = 6;

bool is_binary(StlKind kind) { return kind == kStlKindBinaryLittle || kind == kStlKindBinaryBig; }

float little_endian_float(const unsigned char* bytes) {
  uint32_t word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                  static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return std::bit_cast<float>(word);
}

bool all_finite(const double* values, int count) {
  for (int i = 0; i < count; i++) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// A stated normal that is not finite carries no direction: it reads as zero.
void clear_unusable_normal(double* normal) {
  if (all_finite(normal, 3)) return;
  normal[0] = normal[1] = normal[2] = 0;
}

int fail(StlFacetStream& stream) {
  stream.ended = true;
  return kStlRefused;
}

// Makes at least one binary facet available in the block, reading the next
// block when the current one is used up. Returns 1, 0 when every counted facet
// has been delivered, or kStlRefused for a short read.
int fill_binary_block(StlFacetStream& stream) {
  if (stream.block_position < stream.block_end) return 1;
  uint64_t left = stream.facets_in_file - stream.facets_delivered;
  if (left == 0) return 0;
  size_t facets = left < kFacetsPerBlock ? static_cast<size_t>(left) : kFacetsPerBlock;
  size_t bytes = facets * kStlBinaryFacetSize;
  if (std::fread(stream.block.data(), 1, bytes, stream.file.get()) != bytes) return kStlRefused;
  stream.block_position = 0;
  stream.block_end = bytes;
  return 1;
}

int read_binary_facet(StlFacetStream& stream, StlFacet* facet) {
  int filled = fill_binary_block(stream);
  if (filled != 1) {
    stream.ended = true;
    return filled;
  }
  unsigned char* bytes = stream.block.data() + stream.block_position;
  if (stream.kind == kStlKindBinaryBig) byte_swap_words(bytes, kFacetFloats);
  double values[kFacetFloats];
  for (int i = 0; i < kFacetFloats; i++) values[i] = little_endian_float(bytes + 4 * i);
  stream.block_position += kStlBinaryFacetSize;
  stream.facets_delivered++;
  stream.bytes_read += kStlBinaryFacetSize;
  if (!all_finite(values + 3, 9)) return fail(stream);
  for (int i = 0; i < 3; i++) facet->normal[i] = values[i];
  for (int i = 0; i < 9; i++) facet->vertices[i] = values[3 + i];
  clear_unusable_normal(facet->normal);
  return 1;
}

// The facet being gathered from ASCII lines.
struct AsciiFacet {
  StlFacet facet{};
  int vertex_count = 0;
  bool open = false;  // a facet, outer or vertex line met since the last end
};

int read_ascii_facet(StlFacetStream& stream, StlFacet* out) {
  char line[kStlAsciiLineMaxChars + 1];
  AsciiFacet current;
  for (;;) {
    int got = read_line_piece(stream.lines, line, kStlAsciiLineMaxChars);
    if (got <= 0) {
      if (line_reader_failed(stream.lines) || current.open) return fail(stream);
      stream.ended = true;
      return 0;
    }
    stream.bytes_read += got;
    int start = 0;
    StlLineKeyword keyword = classify_stl_line(line, &start);
    switch (keyword) {
      case StlLineKeyword::kFacet:
        current = AsciiFacet{};
        current.open = true;
        if (scan_stl_numbers(line, start + kKeywordNumberOffset, current.facet.normal) != 1) {
          current.facet.normal[0] = current.facet.normal[1] = current.facet.normal[2] = 0;
        }
        break;
      case StlLineKeyword::kOuter:
        current.open = true;
        current.vertex_count = 0;
        break;
      case StlLineKeyword::kVertex:
        current.open = true;
        if (current.vertex_count < 3) {
          double* vertex = current.facet.vertices + 3 * current.vertex_count;
          if (scan_stl_numbers(line, start + kKeywordNumberOffset, vertex) != 1) return fail(stream);
          current.vertex_count++;
        }
        break;
      case StlLineKeyword::kEndFacet:
        if (current.vertex_count < 3) return fail(stream);
        *out = current.facet;
        return 1;
      case StlLineKeyword::kEndSolid:
        if (current.open) return fail(stream);
        stream.ended = true;
        return 0;
      case StlLineKeyword::kEndLoop:
      case StlLineKeyword::kOther:
        break;
    }
  }
}

}  // namespace

void StlFileCloser::operator()(std::FILE* file) const {
  if (file) std::fclose(file);
}

void close_stl_facet_stream(StlFacetStream& stream) {
  stream.file.reset();
  close_line_reader(stream.lines);
  stream.kind = kStlKindNone;
  stream.facets_in_file = 0;
  stream.facets_delivered = 0;
  stream.block_position = 0;
  stream.block_end = 0;
  stream.ended = true;
  stream.bytes_read = 0;
}

int open_stl_facet_stream(StlFacetStream& stream, StlKind kind, const char* path) {
  close_stl_facet_stream(stream);
  if (kind != kStlKindAscii && !is_binary(kind)) return 0;
  if (!path) return kStlRefused;
  if (kind == kStlKindAscii) {
    if (open_line_reader(stream.lines, path) != 1) return kStlRefused;
  } else {
    stream.file.reset(open_file(path, "rb"));
    if (!stream.file) return kStlRefused;
    uint64_t count = 0;
    if (read_stl_binary_header(stream.file.get(), kind, &count) != 1) {
      close_stl_facet_stream(stream);
      return kStlRefused;
    }
    try {
      stream.block.resize(kFacetsPerBlock * kStlBinaryFacetSize);
    } catch (const std::bad_alloc&) {
      close_stl_facet_stream(stream);
      return kStlNoMemory;
    }
    stream.facets_in_file = count;
    stream.bytes_read = kStlBinaryCountEnd;
  }
  stream.kind = kind;
  stream.ended = false;
  return 1;
}

int read_stl_facet(StlFacetStream& stream, StlFacet* facet) {
  if (stream.ended || !facet) return 0;
  if (stream.kind == kStlKindAscii) return read_ascii_facet(stream, facet);
  if (is_binary(stream.kind)) return read_binary_facet(stream, facet);
  return 0;
}
