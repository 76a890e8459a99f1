// Fixtures of the work-file tests: STL solids written as binary files (a
// box, a box with a through hole, a faceted cylinder and sphere, open
// sheets), the crossings of a ray with such a mesh worked out independently
// of the casts, a message recorder, and model comparisons. Owned by the
// tests that include it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/messages.h"
#include "platform/temp_folder.h"
#include "work_model/dexel_lists.h"
#include "work_model/grid_axes.h"
#include "work_model/model_fixture.h"
#include "work_model/work_model.h"

struct Vec3 {
  double x, y, z;
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

// A triangle mesh as the file stores it: vertices rounded to float.
struct TestMesh {
  std::vector<float> triangles;  // nine floats per triangle

  void add(Vec3 a, Vec3 b, Vec3 c) {
    for (const Vec3& p : {a, b, c}) {
      triangles.push_back(static_cast<float>(p.x));
      triangles.push_back(static_cast<float>(p.y));
      triangles.push_back(static_cast<float>(p.z));
    }
  }
  void add_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    add(a, b, c);
    add(a, c, d);
  }
  size_t size() const { return triangles.size() / 9; }
  double at(size_t t, int k, int axis) const { return triangles[9 * t + 3 * k + axis]; }
};

inline void put_le32(std::string& bytes, uint32_t word) {
  for (int i = 0; i < 4; i++) bytes.push_back(static_cast<char>((word >> (8 * i)) & 0xff));
}

inline void put_float(std::string& bytes, float value) {
  uint32_t word;
  std::memcpy(&word, &value, 4);
  put_le32(bytes, word);
}

// The binary STL bytes of `mesh`, each normal the unit normal of its float
// vertices.
inline std::string binary_stl_of(const TestMesh& mesh) {
  std::string bytes(80, ' ');
  put_le32(bytes, static_cast<uint32_t>(mesh.size()));
  for (size_t t = 0; t < mesh.size(); t++) {
    double e1[3], e2[3], n[3];
    for (int axis = 0; axis < 3; axis++) {
      e1[axis] = mesh.at(t, 1, axis) - mesh.at(t, 0, axis);
      e2[axis] = mesh.at(t, 2, axis) - mesh.at(t, 0, axis);
    }
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double c : n) put_float(bytes, static_cast<float>(length > 0 ? c / length : 0));
    for (int i = 0; i < 9; i++) put_float(bytes, mesh.triangles[9 * t + i]);
    bytes += std::string(2, '\0');
  }
  return bytes;
}

inline void add_box(TestMesh* mesh, Vec3 lo, Vec3 hi) {
  Vec3 p[8];
  for (int k = 0; k < 8; k++) p[k] = {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
  mesh->add_quad(p[0], p[2], p[3], p[1]);  // bottom
  mesh->add_quad(p[4], p[5], p[7], p[6]);  // top
  mesh->add_quad(p[0], p[1], p[5], p[4]);  // y min
  mesh->add_quad(p[2], p[6], p[7], p[3]);  // y max
  mesh->add_quad(p[0], p[4], p[6], p[2]);  // x min
  mesh->add_quad(p[1], p[3], p[7], p[5]);  // x max
}

// A box [0,10]x[0,10]x[0,4] with the square hole [3.5,6.5]^2 through it along Z.
inline TestMesh box_with_hole() {
  TestMesh mesh;
  const double a = 3.5, b = 6.5, top = 4;
  for (double z : {0.0, top}) {
    auto q = [&](double x0, double y0, double x1, double y1) {
      if (z == 0) mesh.add_quad({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z});
      else mesh.add_quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
    };
    q(0, 0, 10, a);
    q(0, b, 10, 10);
    q(0, a, a, b);
    q(b, a, 10, b);
  }
  auto wall = [&](Vec3 p, Vec3 q2) { mesh.add_quad(p, q2, {q2.x, q2.y, top}, {p.x, p.y, top}); };
  wall({0, 0, 0}, {10, 0, 0});
  wall({10, 0, 0}, {10, 10, 0});
  wall({10, 10, 0}, {0, 10, 0});
  wall({0, 10, 0}, {0, 0, 0});
  wall({a, a, 0}, {a, b, 0});
  wall({a, b, 0}, {b, b, 0});
  wall({b, b, 0}, {b, a, 0});
  wall({b, a, 0}, {a, a, 0});
  return mesh;
}

inline TestMesh faceted_cylinder() {
  TestMesh mesh;
  const double cx = 5.3, cy = 5.2, r = 3.65, z0 = 0.5, z1 = 9.5;
  const int n = 24;
  for (int i = 0; i < n; i++) {
    double t0 = 2 * M_PI * i / n, t1 = 2 * M_PI * (i + 1) / n;
    Vec3 b0{cx + r * std::cos(t0), cy + r * std::sin(t0), z0}, b1{cx + r * std::cos(t1), cy + r * std::sin(t1), z0};
    Vec3 u0{b0.x, b0.y, z1}, u1{b1.x, b1.y, z1};
    mesh.add_quad(b0, b1, u1, u0);
    mesh.add({cx, cy, z0}, b1, b0);
    mesh.add({cx, cy, z1}, u0, u1);
  }
  return mesh;
}

inline TestMesh faceted_sphere() {
  TestMesh mesh;
  const double cx = 5.3, cy = 5.2, cz = 5.1, r = 3.6;
  const int stacks = 10, slices = 20;
  auto point = [&](int i, int j) {
    double phi = M_PI * i / stacks, theta = 2 * M_PI * j / slices;
    return Vec3{cx + r * std::sin(phi) * std::cos(theta), cy + r * std::sin(phi) * std::sin(theta),
                cz - r * std::cos(phi)};
  };
  for (int i = 0; i < stacks; i++) {
    for (int j = 0; j < slices; j++) {
      Vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
      if (i == 0) mesh.add(a, c, d);
      else if (i == stacks - 1) mesh.add(a, b, c);
      else mesh.add_quad(a, b, c, d);
    }
  }
  return mesh;
}

// The values along axis `r` at which the ray through `point` (its other two
// coordinates) meets the mesh, each triangle's hit found by barycentric
// coordinates in the projection (edges and vertices included), sorted, with
// values closer than 1e-9 counted once.
inline std::vector<double> ray_crossings(const TestMesh& mesh, int r, const double* point) {
  int a1 = (r + 1) % 3, a2 = (r + 2) % 3;
  std::vector<double> hits;
  for (size_t t = 0; t < mesh.size(); t++) {
    double p1[3], p2[3], pr[3];
    for (int k = 0; k < 3; k++) {
      p1[k] = mesh.at(t, k, a1);
      p2[k] = mesh.at(t, k, a2);
      pr[k] = mesh.at(t, k, r);
    }
    double det = (p1[1] - p1[0]) * (p2[2] - p2[0]) - (p1[2] - p1[0]) * (p2[1] - p2[0]);
    if (std::fabs(det) < 1e-14) continue;
    double u = ((point[a1] - p1[0]) * (p2[2] - p2[0]) - (p1[2] - p1[0]) * (point[a2] - p2[0])) / det;
    double v = ((p1[1] - p1[0]) * (point[a2] - p2[0]) - (point[a1] - p1[0]) * (p2[1] - p2[0])) / det;
    const double eps = 1e-12;
    if (u < -eps || v < -eps || u + v > 1 + eps) continue;
    hits.push_back(pr[0] + u * (pr[1] - pr[0]) + v * (pr[2] - pr[0]));
  }
  std::sort(hits.begin(), hits.end());
  std::vector<double> unique;
  for (double h : hits) {
    if (unique.empty() || h - unique.back() > 1e-9) unique.push_back(h);
  }
  return unique;
}

inline std::vector<double> dexel_values(const WorkModel& model, int family, int64_t d) {
  std::vector<double> values(kMaxDexelBoundaries);
  int32_t n = load_dexel_values(*current_family(model, family), d, values.data());
  values.resize(n);
  return values;
}

// Every family of `model` against the crossings of its rays with `mesh`.
// Returns the number of dexels that differ (and reports the first few).
inline int compare_with_mesh(const WorkModel& model, const TestMesh& mesh, double tolerance) {
  int wrong = 0;
  for (int family = 0; family < 3; family++) {
    int a = family_axis_a(family), b = family_axis_b(family);
    for (int32_t j = 0; j < grid_line_count(model, b); j++) {
      for (int32_t i = 0; i < grid_line_count(model, a); i++) {
        double point[3] = {0, 0, 0};
        point[a] = grid_line_coordinates(model, a)[i];
        point[b] = grid_line_coordinates(model, b)[j];
        std::vector<double> expected = ray_crossings(mesh, family, point);
        std::vector<double> got = dexel_values(model, family, dexel_index(model, family, i, j));
        bool same = expected.size() == got.size();
        for (size_t k = 0; same && k < got.size(); k++) same = std::fabs(expected[k] - got[k]) <= tolerance;
        if (!same && ++wrong <= 5) {
          std::string text;
          for (double v : got) text += std::to_string(v) + " ";
          text += "| expected ";
          for (double v : expected) text += std::to_string(v) + " ";
          ADD_FAILURE() << "family " << family << " dexel (" << i << ", " << j << "): " << text;
        }
      }
    }
  }
  return wrong;
}

// Records the messages shown while it is installed.
struct MessageRecorder {
  static inline std::vector<std::string> texts, captions;
  static void show(const char* text, const char* caption) {
    texts.push_back(text ? text : "");
    captions.push_back(caption ? caption : "");
  }
  MessageServices services{nullptr, &MessageRecorder::show};
  MessageRecorder() {
    texts.clear();
    captions.clear();
    install_message_services(&services);
  }
  ~MessageRecorder() { install_message_services(nullptr); }
  std::string last_caption() const { return captions.empty() ? "" : captions.back(); }
  std::string last_text() const { return texts.empty() ? "" : texts.back(); }
};

// True when two models hold the same grid, placement and boundaries
// (values, attributes and ids) in every dexel of their current levels.
inline bool same_dexels(const WorkModel& a, const WorkModel& b) {
  if (a.nx != b.nx || a.ny != b.ny || a.nz != b.nz || a.pitch != b.pitch) return false;
  for (int axis = 0; axis < 3; axis++) {
    if (a.origin[axis] != b.origin[axis]) return false;
  }
  for (int family = 0; family < 3; family++) {
    int64_t total = static_cast<int64_t>(grid_line_count(a, family_axis_a(family))) *
                    grid_line_count(a, family_axis_b(family));
    auto x = std::make_unique<BoundaryBuffer>(), y = std::make_unique<BoundaryBuffer>();
    for (int64_t d = 0; d < total; d++) {
      load_dexel_into_buffer(*current_family(a, family), d, x.get());
      load_dexel_into_buffer(*current_family(b, family), d, y.get());
      if (x->count != y->count) return false;
      for (int32_t k = 0; k < x->count; k++) {
        if (x->values[k] != y->values[k] || x->attributes[k] != y->attributes[k] || x->ids[k] != y->ids[k]) {
          return false;
        }
      }
    }
  }
  return true;
}
