// The bytes of a Windows shell link (.lnk) file whose LinkInfo gives a
// local base path: the link files of the shortcut tests.
#pragma once

#include <cstdint>
#include <string>

// A shell link whose LinkInfo gives a local base path.
inline std::string shortcut_bytes(const std::string& local_path) {
  std::string bytes(0x4C, '\0');
  bytes[0] = 0x4C;
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  for (int i = 0; i < 16; ++i) bytes[4 + i] = static_cast<char>(clsid[i]);
  bytes[0x14] = 0x2;  // HasLinkInfo
  std::string info(28, '\0');
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) info[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const uint32_t size = 28 + static_cast<uint32_t>(local_path.size()) + 1 + 1;
  put(0, size);
  put(4, 28);
  put(8, 1);  // VolumeIDAndLocalBasePath
  put(16, 28);
  put(24, 28 + static_cast<uint32_t>(local_path.size()) + 1);
  info += local_path + '\0' + '\0';
  return bytes + info;
}
