// Kind detection and facet counting of STL files, the binary header check and
// the byte reversal of big-endian words. Stateless: every call opens and
// closes its own file.
#include "work_files/stl/stl_kind.h"

#include <sys/stat.h>

#include <memory>

#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "work_files/stl/stl_ascii_lines.h"

namespace {

// Detection looks at this many leading bytes, and for "facet" at the start
// positions below the limit.
constexpr int kDetectBytes = 256;
// Start positions run from 0 to 249, so the last match ends at byte 253, inside the detection
// buffer.
constexpr int kFacetWordPositions = 250;

struct FileCloser {
  // unique_ptr skips its deleter for a null pointer, so fclose never receives null here.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The size of the open file in bytes, or -1 when it cannot be had.
int64_t file_size(std::FILE* file) {
  // fstat leaves the read position alone, so the size can be asked for before or after reading.
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return -1;
  return static_cast<int64_t>(status.st_size);
}

uint32_t little_endian_word(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t reversed_word(uint32_t word) {
  // Each byte moves to its mirrored place: 0x00000102 becomes 0x02010000.
  return (word >> 24) | ((word >> 8) & 0xff00u) | ((word << 8) & 0xff0000u) | (word << 24);
}

bool holds_facet_word(const unsigned char* bytes, int64_t length) {
  static const char kWord[] = "facet";
  // The second condition keeps the five-byte comparison inside what was actually read; fewer than
  // five bytes give no match.
  for (int64_t start = 0; start < kFacetWordPositions && start + 5 <= length; start++) {
    bool match = true;
    for (int i = 0; i < 5 && match; i++) {
      unsigned char c = bytes[start + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      match = c == static_cast<unsigned char>(kWord[i]);
    }
    if (match) return true;
  }
  return false;
}

// Counts closing "endfacet" lines, so a facet cut off at the end adds nothing. A file that cannot
// be opened gives 0, while a read error discards the partial count and gives kStlRefused.
int64_t count_ascii_facets(const char* path) {
  LineReader reader;
  if (open_line_reader(reader, path) != 1) return 0;
  char line[kStlAsciiLineMaxChars + 1];
  int64_t count = 0;
  while (read_line_piece(reader, line, kStlAsciiLineMaxChars) > 0) {
    StlLineKeyword keyword = classify_stl_line(line, nullptr);
    if (keyword == StlLineKeyword::kEndSolid) break;
    if (keyword == StlLineKeyword::kEndFacet) count++;
  }
  return line_reader_failed(reader) ? kStlRefused : count;
}

}  // namespace

StlKind detect_stl_kind(const char* path) {
  FileHandle file(path ? open_file(path, "rb") : nullptr);
  if (!file) return kStlKindNone;
  unsigned char bytes[kDetectBytes];
  int64_t got = static_cast<int64_t>(std::fread(bytes, 1, sizeof bytes, file.get()));
  int64_t size = file_size(file.get());
  if (size <= 0) return kStlKindNone;
  bool has_count = size >= kStlBinaryCountEnd && got >= kStlBinaryCountEnd;
  // The number of whole facets the size has room for. With 84 bytes ahead of the facets and 50 for
  // each, 1084 bytes give 20, and so do 1100, since the remainder is dropped.
  uint64_t c = has_count ? static_cast<uint64_t>(size - kStlBinaryCountEnd) / kStlBinaryFacetSize : 0;
  uint32_t b = has_count ? little_endian_word(bytes + kStlBinaryHeaderSize) : 0;
  // An exact count match is tested before the word search, so a binary file whose header text
  // contains "facet" is still taken as binary. A file with just a header and a zero count matches
  // here too.
  if (has_count && b == c) return kStlKindBinaryLittle;
  if (has_count && reversed_word(b) == c) return kStlKindBinaryBig;
  if (holds_facet_word(bytes, got)) return kStlKindAscii;
  // Accepts a count smaller than the room, as when other data follows the facets. This looser test
  // comes after the word search because the bytes of a text file could also read as a small enough
  // number.
  if (has_count && b != 0 && c != 0 && b <= c) return kStlKindBinaryLittle;
  return kStlKindNone;
}

int read_stl_binary_header(std::FILE* file, StlKind kind, uint64_t* count) {
  if (kind != kStlKindBinaryLittle && kind != kStlKindBinaryBig) return kStlRefused;
  int64_t size = file_size(file);
  if (size < kStlBinaryCountEnd) return kStlRefused;
  unsigned char header[kStlBinaryCountEnd];
  // Rewinding makes the result independent of earlier reads. On success the position is left at
  // the first facet, where the facet stream goes on reading.
  if (std::fseek(file, 0, SEEK_SET) != 0) return kStlRefused;
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return kStlRefused;
  uint32_t word = little_endian_word(header + kStlBinaryHeaderSize);
  if (kind == kStlKindBinaryBig) word = reversed_word(word);
  uint64_t room = static_cast<uint64_t>(size - kStlBinaryCountEnd) / kStlBinaryFacetSize;
  // Holds the stated count to what the file size can contain; a smaller count passes, in line with
  // the looser test in detect_stl_kind.
  if (word > room) return kStlRefused;
  *count = word;
  return 1;
}

int64_t count_stl_facets(StlKind kind, const char* path) {
  if (!path) return 0;
  if (kind == kStlKindAscii) return count_ascii_facets(path);
  if (kind != kStlKindBinaryLittle && kind != kStlKindBinaryBig) return 0;
  FileHandle file(open_file(path, "rb"));
  if (!file) return 0;
  uint64_t count = 0;
  int result = read_stl_binary_header(file.get(), kind, &count);
  // A refused header passes its code through as the result, so callers must check for kStlRefused
  // before using the value as a count.
  return result == 1 ? static_cast<int64_t>(count) : result;
}

// `count` is in four-byte words, not bytes: the facet stream passes 12 to reverse the 48 bytes of
// floats and leaves the record's last two bytes as they are. Working bytewise puts no alignment
// demand on `words`.
void byte_swap_words(void* words, int64_t count) {
  if (!words) return;
  unsigned char* bytes = static_cast<unsigned char*>(words);
  for (int64_t i = 0; i < count; i++, bytes += 4) {
    unsigned char b0 = bytes[0], b1 = bytes[1];
    bytes[0] = bytes[3];
    bytes[1] = bytes[2];
    bytes[2] = b1;
    bytes[3] = b0;
  }
}
