// The records that every STL reader and triangle test shares: the file kinds,
// the facet of twelve doubles, the per-facet bounds record and a read mesh,
// with the result codes of the readers. Plain data: this file owns no state.
#pragma once

#include <cstdint>
#include <vector>

// The kind of an STL file, as detect_stl_kind tells it; every reader takes it
// and does nothing for kStlKindNone (or any other value it does not know).
using StlKind = int32_t;
inline constexpr StlKind kStlKindNone = 0;          // no file, empty, or not recognised
inline constexpr StlKind kStlKindAscii = 2;
inline constexpr StlKind kStlKindBinaryLittle = 3;  // words in little-endian order
inline constexpr StlKind kStlKindBinaryBig = 4;     // every 4-byte word byte-reversed

// Binary layout: an 80-byte header, the facet count (uint32), then 50 bytes
// per facet (12 float32 and 2 attribute bytes).
inline constexpr int kStlBinaryHeaderSize = 80;
inline constexpr int kStlBinaryCountEnd = 84;
inline constexpr int kStlBinaryFacetSize = 50;

// Result codes of the readers besides 1 (read) and 0 (kind none: nothing
// done). kStlRefused is the code the work and basic-model loaders report as
// "Data Destroyed!": the file cannot be opened or read, its facet count does
// not fit its size, it ends inside a facet, a facet has fewer than three
// vertices, or a vertex coordinate is not a finite number.
inline constexpr int kStlRefused = -20;
inline constexpr int kStlNoMemory = -21;

// One triangle in memory: the normal, then vertices V0, V1, V2 (x, y, z each).
// `vertices` is the nine-double triangle that the triangle tests take.
struct StlFacet {
  double normal[3];
  double vertices[9];
};
static_assert(sizeof(StlFacet) == 12 * sizeof(double));

// Flat codes of FacetBounds: which coordinate the three vertices share,
// tested in this order by exact comparison.
inline constexpr int32_t kFacetFlatX = 0;
inline constexpr int32_t kFacetFlatY = 1;
inline constexpr int32_t kFacetFlatZ = 2;
inline constexpr int32_t kFacetGeneral = 3;

// Per facet, eleven 8-byte words: the flat code in the low half of word 0,
// the facet's plane a, b, c, d (a x + b y + c z + d = 0, unit normal with its
// first non-zero component positive), the minimum and the maximum x, y, z of
// its vertices. max[2], the last word, is the sort key of the facet sorts.
struct FacetBounds {
  int32_t flat_code;
  int32_t unused;
  double plane[4];
  double min[3];
  double max[3];
};
static_assert(sizeof(FacetBounds) == 11 * 8);

// The facets of one STL file as a reader delivers them, in file order, with
// the box of all their vertices. `bounds` is filled by
// read_stl_facets_with_bounds only (one record per facet); read_stl_facets
// leaves it empty.
struct StlMesh {
  std::vector<StlFacet> facets;
  std::vector<FacetBounds> bounds;
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};
