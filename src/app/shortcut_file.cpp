// The Windows shell link (.lnk) reader of the command line: the target path
// from the link's LinkInfo structure (the documented binary format).
// Stateless.
#include <cstdint>
#include <cstring>

#include "app/command_line.h"
#include "app/file_bytes.h"

namespace {

// Finds the target path inside the bytes of a Windows shell link and puts it in place of the
// link's own path. read_shortcut_target checks the header, steps over the optional item list and
// follows the offsets of the LinkInfo block, all of them relative to the start of that block.
// read_u32 and read_text check their bounds and return false on truncated data, leaving their
// output unchanged.
constexpr uint32_t kLinkHeaderSize = 0x4C;
constexpr uint8_t kLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kHasTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr uint32_t kCommonNetworkRelativeLink = 0x2;

bool read_u32(const std::string& bytes, size_t at, uint32_t* out) {
  // Comparing the remaining length avoids the sum `at` + 4, which could wrap around for a huge
  // offset.
  if (at > bytes.size() || bytes.size() - at < 4) return false;
  // Bytes are read as unsigned, since a signed char from 0x80 up would spread its sign into the
  // higher bytes. The lowest byte comes first: 4C 00 00 00 reads as 0x4C.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  *out = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return true;
}

// The NUL-terminated text at `at`, within `limit` bytes of the data.
bool read_text(const std::string& bytes, size_t at, size_t limit, std::string* out) {
  if (at >= limit || limit > bytes.size()) return false;
  size_t end = bytes.find('\0', at);
  if (end == std::string::npos || end >= limit) return false;
  *out = bytes.substr(at, end - at);
  return true;
}

}  // namespace

int read_shortcut_target(const std::string& bytes, std::string* target) {
  uint32_t header_size = 0, flags = 0;
  // The size test also covers the class id at 4 to 19 and the flags at 0x14, so both can be read
  // without a further check.
  if (!read_u32(bytes, 0, &header_size) || header_size != kLinkHeaderSize || bytes.size() < kLinkHeaderSize) return 0;
  if (std::memcmp(bytes.data() + 4, kLinkClassId, sizeof kLinkClassId) != 0) return 0;
  read_u32(bytes, 0x14, &flags);
  if (!(flags & kHasLinkInfo)) return 0;
  size_t at = kLinkHeaderSize;
  if (flags & kHasTargetIdList) {
    if (bytes.size() < at + 2) return 0;
    // The list starts with a two-byte length that does not count itself. A length of 16 moves `at`
    // from 0x4C to 0x5E.
    at += 2 + (static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
  }
  uint32_t info_size = 0, info_flags = 0, local_offset = 0, network_offset = 0, suffix_offset = 0;
  // 28 bytes hold the fields up to the suffix offset at 24, so the results of the four reads below
  // need no test.
  if (!read_u32(bytes, at, &info_size) || info_size < 28 || bytes.size() - at < info_size) return 0;
  const size_t info_end = at + info_size;
  read_u32(bytes, at + 8, &info_flags);
  read_u32(bytes, at + 16, &local_offset);
  read_u32(bytes, at + 20, &network_offset);
  read_u32(bytes, at + 24, &suffix_offset);
  std::string suffix, base;
  // A suffix that cannot be read is no error; it simply stays empty.
  read_text(bytes, at + suffix_offset, info_end, &suffix);
  // The network path is tried first. If its name cannot be read, control falls through to the
  // local path.
  if (info_flags & kCommonNetworkRelativeLink) {
    uint32_t net_name_offset = 0;
    if (read_u32(bytes, at + network_offset + 8, &net_name_offset) &&
        read_text(bytes, at + network_offset + net_name_offset, info_end, &base)) {
      *target = suffix.empty() ? base : base + "\\" + suffix;
      return 1;
    }
  }
  // The suffix is added without a separator here: "C:\work\" and "a.nc" give "C:\work\a.nc".
  if ((info_flags & kVolumeIdAndLocalBasePath) && read_text(bytes, at + local_offset, info_end, &base)) {
    *target = base + suffix;
    return 1;
  }
  return 0;
}

int resolve_shortcut_file(std::string* path) {
  std::string bytes, target;
  if (read_file_bytes(*path, &bytes) != 1 || read_shortcut_target(bytes, &target) != 1) return 0;
  *path = target;
  return 1;
}
