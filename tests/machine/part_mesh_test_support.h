// Shared by the part mesh tests: triangles and closed boxes written by hand,
// and their STL file texts (ASCII and binary little-endian). Stateless.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "work_files/stl/stl_records.h"

namespace part_mesh_test {

inline StlFacet triangle(std::initializer_list<double> vertices) {
  StlFacet facet{};
  int i = 0;
  for (double v : vertices) facet.vertices[i++] = v;
  return facet;
}

// A small triangle near `p`: p, p + (1, 0, 0), p + (0, 1, 0).
inline StlFacet near(double x, double y, double z) { return triangle({x, y, z, x + 1, y, z, x, y + 1, z}); }

// The two triangles of each face of the box [lo, hi], the faces in the order
// of `axes` (the normal axis of each face, low face first).
inline std::vector<StlFacet> box_faces(const double* lo, const double* hi,
                                       std::initializer_list<int> axes = {0, 1, 2}) {
  std::vector<StlFacet> faces;
  for (int axis : axes) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (double level : {lo[axis], hi[axis]}) {
      double corner[4][3];
      const double us[4] = {lo[u], hi[u], hi[u], lo[u]}, vs[4] = {lo[v], lo[v], hi[v], hi[v]};
      for (int k = 0; k < 4; k++) {
        corner[k][axis] = level;
        corner[k][u] = us[k];
        corner[k][v] = vs[k];
      }
      const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (const auto& half : halves) {
        StlFacet facet{};
        for (int k = 0; k < 3; k++)
          for (int i = 0; i < 3; i++) facet.vertices[3 * k + i] = corner[half[k]][i];
        faces.push_back(facet);
      }
    }
  }
  return faces;
}

inline std::string stl_number(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

inline std::string ascii_stl(const std::vector<StlFacet>& facets) {
  std::string text = "solid part\n";
  for (const StlFacet& f : facets) {
    text += " facet normal " + stl_number(f.normal[0]) + " " + stl_number(f.normal[1]) + " " +
            stl_number(f.normal[2]) + "\n  outer loop\n";
    for (int v = 0; v < 3; v++)
      text += "   vertex " + stl_number(f.vertices[3 * v]) + " " + stl_number(f.vertices[3 * v + 1]) + " " +
              stl_number(f.vertices[3 * v + 2]) + "\n";
    text += "  endloop\n endfacet\n";
  }
  return text + "endsolid part\n";
}

// A little-endian binary file; `count_field` replaces the facet count of the
// header when not negative.
inline std::string binary_stl(const std::vector<StlFacet>& facets, int64_t count_field = -1) {
  std::string bytes(80, ' ');
  uint32_t count = static_cast<uint32_t>(count_field < 0 ? facets.size() : count_field);
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (const StlFacet& f : facets) {
    float values[12];
    for (int i = 0; i < 3; i++) values[i] = static_cast<float>(f.normal[i]);
    for (int i = 0; i < 9; i++) values[3 + i] = static_cast<float>(f.vertices[i]);
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
    bytes.append(2, '\0');
  }
  return bytes;
}

}  // namespace part_mesh_test
