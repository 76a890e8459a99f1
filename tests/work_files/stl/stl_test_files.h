// Builders of STL file bytes for the tests: binary files in either byte order
// (with a chosen count field and trailing bytes) and ASCII text, written into
// a test's own temporary folder. Owned by the test that uses them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

// A facet as the file stores it: normal, then three vertices.
struct FileFacet {
  float values[12];
};

inline void append_word(std::string& bytes, uint32_t word, bool big_endian) {
  for (int i = 0; i < 4; i++) {
    int shift = big_endian ? 24 - 8 * i : 8 * i;
    bytes.push_back(static_cast<char>((word >> shift) & 0xff));
  }
}

inline uint32_t float_bits(float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  return word;
}

// The bytes of a binary STL file holding `facets`, whose count field says
// `count` (the number of facets when negative), with `header` at the start of
// the 80-byte header and `trailing` zero bytes after the facets.
inline std::string binary_stl(const std::vector<FileFacet>& facets, bool big_endian = false, int64_t count = -1,
                              const std::string& header = "test part", size_t trailing = 0) {
  std::string bytes = header.substr(0, 80);
  bytes.resize(80, ' ');
  append_word(bytes, static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(facets.size()) : count), big_endian);
  for (const FileFacet& facet : facets) {
    for (float value : facet.values) append_word(bytes, float_bits(value), big_endian);
    bytes += std::string(2, '\0');
  }
  bytes += std::string(trailing, '\0');
  return bytes;
}

// One ASCII facet: "facet normal ...", "outer loop", three vertex lines,
// "endloop", "endfacet", with `end_facet` replacing "endfacet".
inline std::string ascii_facet(const std::string& normal, const std::string& v0, const std::string& v1,
                               const std::string& v2, const std::string& end_facet = "endfacet") {
  return "  facet normal " + normal + "\n    outer loop\n      vertex " + v0 + "\n      vertex " + v1 +
         "\n      vertex " + v2 + "\n    endloop\n  " + end_facet + "\n";
}
