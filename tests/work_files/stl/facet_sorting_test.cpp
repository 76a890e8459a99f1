// Tests of the facet sorts by falling maximum z: the exact order of the
// run-placing selection sort against a plain rendering of it, the chunked
// sort against std::sort, facets and bounds kept together.
#include "work_files/stl/facet_sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

// Facets whose normal[0] holds their identity and whose bounds hold the same
// identity in plane[0], so that a pair torn apart shows.
struct Mesh {
  std::vector<StlFacet> facets;
  std::vector<FacetBounds> bounds;
};

Mesh mesh_with_keys(const std::vector<double>& keys) {
  Mesh mesh;
  mesh.facets.resize(keys.size());
  mesh.bounds.resize(keys.size());
  for (size_t i = 0; i < keys.size(); i++) {
    mesh.facets[i] = StlFacet{};
    mesh.facets[i].normal[0] = static_cast<double>(i);
    mesh.facets[i].vertices[8] = keys[i];
    mesh.bounds[i] = FacetBounds{};
    mesh.bounds[i].plane[0] = static_cast<double>(i);
    mesh.bounds[i].max[2] = keys[i];
  }
  return mesh;
}

std::vector<double> identities(const Mesh& mesh) {
  std::vector<double> ids;
  for (const StlFacet& f : mesh.facets) ids.push_back(f.normal[0]);
  return ids;
}

// The selection sort as written: scan for the largest key, the first holding
// it taken and the later equal ones listed, swap them into place in turn.
void plain_selection_sort(Mesh& mesh, size_t begin, size_t end) {
  size_t j = begin;
  while (j + 1 < end) {
    size_t taken = j;
    std::vector<size_t> listed;
    for (size_t p = j + 1; p < end; p++) {
      double key = mesh.bounds[p].max[2], best = mesh.bounds[taken].max[2];
      if (key > best) {
        taken = p;
        listed.clear();
      } else if (key == best) {
        listed.push_back(p);
      }
    }
    std::swap(mesh.facets[taken], mesh.facets[j]);
    std::swap(mesh.bounds[taken], mesh.bounds[j]);
    size_t place = j + 1;
    for (size_t p : listed) {
      std::swap(mesh.facets[p], mesh.facets[place]);
      std::swap(mesh.bounds[p], mesh.bounds[place]);
      place++;
    }
    j = place;
  }
}

// The chunked sort as written, on top of the plain selection sort.
void plain_chunked_sort(Mesh& mesh) {
  size_t count = mesh.facets.size();
  if (count < 5000) {
    plain_selection_sort(mesh, 0, count);
    return;
  }
  size_t chunks = std::clamp<size_t>(count / 5000 < 3 ? 2 : count / 5000, 2, 50);
  size_t size = count / chunks;
  std::vector<size_t> next, end;
  for (size_t c = 0; c < chunks; c++) {
    next.push_back(c * size);
    end.push_back(c == chunks - 1 ? count : (c + 1) * size);
    plain_selection_sort(mesh, next.back(), end.back());
  }
  Mesh copy = mesh;
  size_t out = 0;
  while (out < count) {
    double best = -1e10;
    size_t chosen = chunks;
    for (size_t c = 0; c < chunks; c++) {
      if (next[c] < end[c] && copy.bounds[next[c]].max[2] > best) {
        best = copy.bounds[next[c]].max[2];
        chosen = c;
      }
    }
    do {
      mesh.facets[out] = copy.facets[next[chosen]];
      mesh.bounds[out] = copy.bounds[next[chosen]];
      out++;
      next[chosen]++;
    } while (next[chosen] < end[chosen] && copy.bounds[next[chosen]].max[2] == best);
  }
}

// Keys drawn from `distinct` values, so that ties are common.
std::vector<double> random_keys(size_t count, int distinct, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  std::vector<double> keys(count);
  for (double& k : keys) k = 0.5 * pick(random) - 40;
  return keys;
}

void expect_pairs_kept(const Mesh& mesh) {
  for (size_t i = 0; i < mesh.facets.size(); i++) {
    ASSERT_EQ(mesh.facets[i].normal[0], mesh.bounds[i].plane[0]) << "position " << i;
  }
}

TEST(FacetSorting, SelectionSortPlacesRunsOfEqualKeysAsWritten) {
  // Hand-worked: [1a, 3, 1b, 2] -> 3 swaps to the front ([3, 1a, 1b, 2]);
  // then 1a is taken with 1b listed, until 2 clears them -> [3, 2, 1b, 1a];
  // then 1b is taken and 1a listed, both already in place.
  struct Case {
    std::vector<double> keys;
    std::vector<double> order;
  } cases[] = {
      {{1, 3, 1, 2}, {1, 3, 2, 0}},
      {{1, 1, 3, 2}, {2, 3, 0, 1}},
      {{5, 4, 3, 2, 1}, {0, 1, 2, 3, 4}},
      {{1, 2, 3, 4, 5}, {4, 3, 2, 1, 0}},
      {{2, 2, 2}, {0, 1, 2}},
      {{1, 2, 1, 2, 1}, {1, 3, 2, 0, 4}},
  };
  for (const Case& c : cases) {
    Mesh mesh = mesh_with_keys(c.keys);
    ASSERT_EQ(sort_facets_by_key(static_cast<int64_t>(c.keys.size()), mesh.facets.data(), mesh.bounds.data()), 1);
    EXPECT_EQ(identities(mesh), c.order);
    expect_pairs_kept(mesh);
  }
  Mesh one = mesh_with_keys({7});
  EXPECT_EQ(sort_facets_by_key(1, one.facets.data(), one.bounds.data()), 0);
  EXPECT_EQ(sort_facets_chunked(0, one.facets.data(), one.bounds.data()), 0);
}

TEST(FacetSorting, BothSortsGiveExactlyTheWrittenOrderOnRandomKeys) {
  struct Case {
    size_t count;
    int distinct;
  } cases[] = {{2, 2}, {17, 3}, {200, 5}, {1000, 40}, {4999, 30}, {5000, 30},
               {9999, 500}, {12000, 200}, {16000, 1000}, {30001, 7}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    std::vector<double> keys = random_keys(c.count, c.distinct, seed++);
    Mesh expected = mesh_with_keys(keys);
    plain_chunked_sort(expected);
    Mesh got = mesh_with_keys(keys);
    ASSERT_EQ(sort_facets_chunked(static_cast<int64_t>(c.count), got.facets.data(), got.bounds.data()), 1);
    EXPECT_EQ(identities(got), identities(expected)) << c.count << " facets";
    expect_pairs_kept(got);
    if (c.count <= 1000) {
      Mesh whole = mesh_with_keys(keys);
      plain_selection_sort(whole, 0, c.count);
      Mesh by_key = mesh_with_keys(keys);
      ASSERT_EQ(sort_facets_by_key(static_cast<int64_t>(c.count), by_key.facets.data(), by_key.bounds.data()), 1);
      EXPECT_EQ(identities(by_key), identities(whole)) << c.count << " facets";
    }
  }
}

TEST(FacetSorting, ChunkedSortMatchesStdSortByFallingMaximumZ) {
  for (size_t count : {12000u, 300000u}) {
    std::vector<double> keys = random_keys(count, 100000, static_cast<unsigned>(count));
    Mesh mesh = mesh_with_keys(keys);
    ASSERT_EQ(sort_facets_chunked(static_cast<int64_t>(count), mesh.facets.data(), mesh.bounds.data()), 1);
    std::vector<double> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    for (size_t i = 0; i < count; i++) ASSERT_EQ(mesh.bounds[i].max[2], sorted[i]) << count << " at " << i;
    expect_pairs_kept(mesh);
    std::vector<double> ids = identities(mesh);
    std::sort(ids.begin(), ids.end());
    for (size_t i = 0; i < count; i++) ASSERT_EQ(ids[i], static_cast<double>(i)) << "facet lost or doubled";
  }
}

TEST(FacetSorting, VeryLowAndNanKeysAreMergedToo) {
  // Keys at or below -1e10 (and NaN, which sorts as -infinity) in every
  // chunk: a merge that starts from -1e10 would never take them.
  std::vector<double> keys = random_keys(11000, 50, 5);
  const double inf = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < keys.size(); i += 97) keys[i] = -1e10;
  for (size_t i = 13; i < keys.size(); i += 101) keys[i] = -1e12;
  for (size_t i = 29; i < keys.size(); i += 499) keys[i] = -inf;
  for (size_t i = 41; i < keys.size(); i += 503) keys[i] = std::nan("");
  Mesh mesh = mesh_with_keys(keys);
  ASSERT_EQ(sort_facets_chunked(static_cast<int64_t>(keys.size()), mesh.facets.data(), mesh.bounds.data()), 1);
  expect_pairs_kept(mesh);
  auto order_key = [](double key) { return std::isnan(key) ? -std::numeric_limits<double>::infinity() : key; };
  for (size_t i = 1; i < keys.size(); i++) {
    ASSERT_GE(order_key(mesh.bounds[i - 1].max[2]), order_key(mesh.bounds[i].max[2])) << i;
  }
  size_t lowest = (keys.size() - 29 + 498) / 499 + (keys.size() - 41 + 502) / 503;
  for (size_t i = keys.size() - lowest; i < keys.size(); i++) ASSERT_EQ(order_key(mesh.bounds[i].max[2]), -inf) << i;
  std::vector<double> ids = identities(mesh);
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < ids.size(); i++) ASSERT_EQ(ids[i], static_cast<double>(i));
}

}  // namespace
