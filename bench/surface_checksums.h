// Checksums of the surface export of a benchmark work, compared against those
// recorded in surface_checksums.txt beside this file (or recorded there when
// ZELMOR_RECORD_SURFACE_CHECKSUMS is set): the bytes of the binary STL file,
// the bytes of the triangle arrays, and per display block the walk's result
// (-1 no material on any X edge, else 0) with its region-mode triangles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "work_files/surface_triangles.h"
#include "work_files/work_file_records.h"
#include "work_files/work_stl_export.h"
#include "work_model/work_model.h"

#ifndef ZELMOR_BENCH_DIR
#define ZELMOR_BENCH_DIR "."
#endif

namespace surface_checksums {

// 64-bit FNV-1a, continued from `hash`.
inline uint64_t fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; i++) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Entry {
  int64_t count = 0;
  uint64_t hash = 0;
};

inline std::string checksum_file() { return std::string(ZELMOR_BENCH_DIR) + "/surface_checksums.txt"; }

inline std::map<std::string, Entry> read_entries() {
  std::map<std::string, Entry> entries;
  std::ifstream in(checksum_file());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key, hash;
    Entry e;
    if (words >> key >> e.count >> hash) {
      e.hash = std::strtoull(hash.c_str(), nullptr, 16);
      entries[key] = e;
    }
  }
  return entries;
}

inline bool recording() { return std::getenv("ZELMOR_RECORD_SURFACE_CHECKSUMS") != nullptr; }

// Records `e` under `key` (record mode) or compares it with the recorded
// entry. Returns true when it matches or was recorded.
inline bool check(const std::string& key, const Entry& e) {
  std::map<std::string, Entry> entries = read_entries();
  if (recording()) {
    entries[key] = e;
    std::ofstream out(checksum_file());
    out << "# surface export checksums: key, count, 64-bit FNV-1a of the bytes\n";
    for (const auto& [k, v] : entries) {
      char hash[32];
      std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(v.hash));
      out << k << ' ' << v.count << ' ' << hash << '\n';
    }
    return true;
  }
  auto found = entries.find(key);
  bool same = found != entries.end() && found->second.count == e.count && found->second.hash == e.hash;
  if (!same)
    std::fprintf(stderr, "checksum of %s differs: count %lld hash %016llx\n", key.c_str(),
                 static_cast<long long>(e.count), static_cast<unsigned long long>(e.hash));
  return same;
}

// The binary little-endian STL file of `model`.
inline Entry stl_entry(const WorkModel& model) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("zelmor_checksum_" + std::to_string(static_cast<long long>(getpid())) + ".stl"))
                         .string();
  WorkCoordinateFrame machine{};
  int64_t facets = 0;
  Entry e;
  if (save_work_stl(model, path.c_str(), kStlBinaryLittleEndian, 0, machine, &facets) != 1) return e;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  e.count = facets;
  e.hash = fnv1a(bytes.data(), bytes.size());
  return e;
}

inline uint64_t arrays_hash(const SurfaceTriangleArrays& arrays, uint64_t hash = 14695981039346656037ull) {
  hash = fnv1a(arrays.triangles.data(), arrays.triangles.size() * sizeof(SurfaceTriangle), hash);
  return fnv1a(arrays.attributes.data(), arrays.attributes.size() * sizeof(SurfaceTriangleAttributes), hash);
}

// The triangle arrays of `model`.
inline Entry array_entry(const WorkModel& model) {
  SurfaceTriangleArrays arrays;
  SurfaceExportRequest request;
  request.arrays = &arrays;
  Entry e;
  if (export_work_triangles(model, &request) != 1) return e;
  e.count = request.count;
  e.hash = arrays_hash(arrays);
  return e;
}

// Grid lines [first, end] of display block `b` on an axis of the partition.
inline void block_lines(const DisplayBlockGrid& grid, int axis, int32_t b, int32_t* first, int32_t* end) {
  *first = b * grid.block_size[axis];
  *end = *first + (b == grid.last_block[axis] ? grid.last_block_size[axis] : grid.block_size[axis]);
}

// Every display block of `model`: its result and the triangles of a region
// export over its cells (the region reaches half a pitch past the block's
// grid lines so that it selects exactly the block's cells). The count is the
// number of blocks at -1.
inline Entry block_entry(const WorkModel& model) {
  const DisplayBlockGrid& grid = model.display_blocks;
  const double* lines[3] = {&model.grid_x[0], &model.grid_y[0], &model.grid_z[0]};
  uint64_t hash = 14695981039346656037ull;
  Entry e;
  for (int32_t bz = 0; bz < grid.blocks[2]; bz++)
    for (int32_t by = 0; by < grid.blocks[1]; by++)
      for (int32_t bx = 0; bx < grid.blocks[0]; bx++) {
        int32_t first[3], end[3];
        const int32_t b[3] = {bx, by, bz};
        SurfaceExportRequest request;
        SurfaceTriangleArrays arrays;
        request.arrays = &arrays;
        request.region_mode = 1;
        for (int axis = 0; axis < 3; axis++) {
          block_lines(grid, axis, b[axis], &first[axis], &end[axis]);
          request.region[axis] = lines[axis][first[axis]] - model.pitch / 2;
          request.region[3 + axis] = lines[axis][end[axis]] + model.pitch / 2;
        }
        int32_t result = export_work_triangles(model, &request) == 1 ? request.walk_result : -100;
        if (result < 0) e.count++;
        hash = fnv1a(&result, sizeof result, hash);
        hash = fnv1a(&request.count, sizeof request.count, hash);
        hash = arrays_hash(arrays, hash);
      }
  e.hash = hash;
  return e;
}

}  // namespace surface_checksums
