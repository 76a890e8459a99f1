// The facet sorts by falling maximum z: the run-placing selection sort
// (carried out with a tournament tree over the positions) and the chunked
// sort that merges sorted chunks. Pure functions on the caller's arrays.
#include "work_files/stl/facet_sorting.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kChunkedSortFrom = 5000;
constexpr int64_t kFacetsPerChunk = 5000;
constexpr int64_t kFewestChunks = 2;
constexpr int64_t kRaiseChunksBelow = 3;
constexpr int64_t kMostChunks = 50;

// Marks a leaf of the tree whose position is already placed.
constexpr int64_t kPlaced = -1;

double sort_key(const FacetBounds& b) {
  double z = b.max[2];
  return std::isnan(z) ? -std::numeric_limits<double>::infinity() : z;
}

// A tournament tree over the positions of one range: each node holds the
// position of the largest key below it (the first one on a tie), or kPlaced.
// `keys` mirrors the sort keys of the range's positions.
struct KeyTree {
  std::vector<int64_t> nodes;
  std::vector<double> keys;
  int64_t leaves = 1;

  int64_t better(int64_t a, int64_t b) const {
    if (a == kPlaced) return b;
    if (b == kPlaced) return a;
    return keys[b] > keys[a] ? b : a;
  }

  void build(int64_t count, const FacetBounds* bounds) {
    for (int64_t i = 0; i < count; i++) keys[i] = sort_key(bounds[i]);
    for (int64_t i = 0; i < leaves; i++) nodes[leaves + i] = i < count ? i : kPlaced;
    for (int64_t n = leaves - 1; n >= 1; n--) nodes[n] = better(nodes[2 * n], nodes[2 * n + 1]);
  }

  void set(int64_t position, int64_t value) {
    int64_t n = leaves + position;
    nodes[n] = value;
    for (n /= 2; n >= 1; n /= 2) nodes[n] = better(nodes[2 * n], nodes[2 * n + 1]);
  }

  int64_t best() const { return nodes[1]; }
};

// Reserves the tree for ranges of up to `count` positions.
bool reserve_tree(KeyTree& tree, int64_t count) {
  int64_t leaves = 1;
  while (leaves < count) leaves *= 2;
  try {
    tree.nodes.assign(static_cast<size_t>(2 * leaves), kPlaced);
    tree.keys.assign(static_cast<size_t>(count), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void swap_elements(KeyTree& tree, StlFacet* facets, FacetBounds* bounds, int64_t a, int64_t b) {
  if (a == b) return;
  std::swap(facets[a], facets[b]);
  std::swap(bounds[a], bounds[b]);
  std::swap(tree.keys[a], tree.keys[b]);
}

// The selection sort of one range with a reserved tree. Per step: the first
// remaining position with the largest key and the later ones with the same
// key, in position order, are found by taking them out of the tree one by one;
// then they are swapped into the next places in that order.
void sort_range(KeyTree& tree, int64_t count, StlFacet* facets, FacetBounds* bounds,
                std::vector<int64_t>& run) {
  int64_t leaves = 1;
  while (leaves < count) leaves *= 2;
  tree.leaves = leaves;
  tree.build(count, bounds);
  int64_t j = 0;
  while (j < count - 1) {
    run.clear();
    int64_t first = tree.best();
    double key = tree.keys[first];
    for (int64_t p = first; p != kPlaced && tree.keys[p] == key; p = tree.best()) {
      run.push_back(p);
      tree.set(p, kPlaced);
    }
    for (size_t i = 0; i < run.size(); i++) {
      int64_t target = j + static_cast<int64_t>(i);
      // `target` now holds a run element and is placed. run[i] holds the
      // element that stood at `target`: still to be sorted, unless run[i] is
      // itself one of the run's places, which a later swap fills.
      swap_elements(tree, facets, bounds, run[i], target);
      tree.set(target, kPlaced);
      if (run[i] != target) tree.set(run[i], run[i] >= j + static_cast<int64_t>(run.size()) ? run[i] : kPlaced);
    }
    j += static_cast<int64_t>(run.size());
  }
}

// Room for run lists of up to `count` positions.
bool reserve_run(std::vector<int64_t>& run, int64_t count) {
  try {
    run.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int64_t chunk_count(int64_t count) {
  int64_t chunks = count / kFacetsPerChunk;
  if (chunks < kRaiseChunksBelow) chunks = kFewestChunks;
  if (chunks > kMostChunks) chunks = kMostChunks;
  return chunks;
}

}  // namespace

int sort_facets_by_key(int64_t count, StlFacet* facets, FacetBounds* bounds) {
  if (count < 2 || !facets || !bounds) return 0;
  KeyTree tree;
  std::vector<int64_t> run;
  if (!reserve_tree(tree, count) || !reserve_run(run, count)) return kStlNoMemory;
  sort_range(tree, count, facets, bounds, run);
  return 1;
}

int sort_facets_chunked(int64_t count, StlFacet* facets, FacetBounds* bounds) {
  if (count < kChunkedSortFrom) return sort_facets_by_key(count, facets, bounds);
  int64_t chunks = chunk_count(count);
  int64_t size = count / chunks;
  int64_t largest = count - (chunks - 1) * size;
  KeyTree tree;
  std::vector<int64_t> run;
  std::vector<StlFacet> facet_copies;
  std::vector<FacetBounds> bound_copies;
  std::vector<int64_t> next, end;  // per chunk: its next unmerged position and its end
  std::vector<double> head;        // per chunk: the key at `next`
  if (!reserve_tree(tree, largest) || !reserve_run(run, largest)) return kStlNoMemory;
  try {
    facet_copies.resize(static_cast<size_t>(count));
    bound_copies.resize(static_cast<size_t>(count));
    next.resize(static_cast<size_t>(chunks));
    end.resize(static_cast<size_t>(chunks));
    head.resize(static_cast<size_t>(chunks));
  } catch (const std::bad_alloc&) {
    return kStlNoMemory;
  }
  for (int64_t c = 0; c < chunks; c++) {
    int64_t start = c * size;
    int64_t stop = c == chunks - 1 ? count : start + size;
    next[c] = start;
    end[c] = stop;
    sort_range(tree, stop - start, facets + start, bounds + start, run);
  }
  for (int64_t i = 0; i < count; i++) {
    facet_copies[i] = facets[i];
    bound_copies[i] = bounds[i];
  }
  // The merge takes the largest next key with no floor, so that keys of any
  // size (even -infinity) are merged rather than left behind.
  for (int64_t c = 0; c < chunks; c++) head[c] = sort_key(bound_copies[next[c]]);
  int64_t out = 0;
  while (out < count) {
    int64_t chosen = -1;
    for (int64_t c = 0; c < chunks; c++) {
      if (next[c] == end[c]) continue;
      if (chosen < 0 || head[c] > head[chosen]) chosen = c;
    }
    double key = head[chosen];
    int64_t& from = next[chosen];
    do {
      facets[out] = facet_copies[from];
      bounds[out] = bound_copies[from];
      out++;
      from++;
    } while (from < end[chosen] && (head[chosen] = sort_key(bound_copies[from])) == key);
  }
  return 1;
}
