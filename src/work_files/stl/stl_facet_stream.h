// Reading an STL file one facet at a time, ASCII or binary in either byte
// order, with the checks that keep outside input from being trusted: the
// binary count against the file size, short reads, facets cut off or without
// three vertices, coordinates that are not finite. Each StlFacetStream owns
// its open file; the readers of stl_reading.h and the casts are built on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/line_reader.h"
#include "work_files/stl/stl_records.h"

struct StlFileCloser {
  void operator()(std::FILE* file) const;
};

// One STL file being read. Move-only; the members are the stream's own, to be
// used through the functions below.
struct StlFacetStream {
  StlKind kind = kStlKindNone;
  // Binary kinds.
  std::unique_ptr<std::FILE, StlFileCloser> file;
  uint64_t facets_in_file = 0;      // the checked count field
  uint64_t facets_delivered = 0;
  std::vector<unsigned char> block; // facets read ahead, 50 bytes each
  size_t block_position = 0;
  size_t block_end = 0;
  // ASCII.
  LineReader lines;
  bool ended = false;               // "endsolid" met, the end reached or an error
  // The bytes of the file taken so far (header and facets, or lines).
  int64_t bytes_read = 0;
};

// Opens `path` as an STL file of kind `kind` (as detect_stl_kind gave it); for
// binary kinds reads and checks the header (read_stl_binary_header). Any file
// the stream had open is closed first.
// Returns 1; 0 when `kind` is not an STL kind (the stream is then closed);
// kStlRefused when the file cannot be opened or its binary header is refused;
// kStlNoMemory when the read buffer cannot be had (the stream is closed on
// every failure).
int open_stl_facet_stream(StlFacetStream& stream, StlKind kind, const char* path);

// Reads the next facet into *facet as the file gives it: the stated normal
// (a normal with a component that is not finite reads as (0, 0, 0)) and the
// three vertices, floats widened to doubles and big-endian words reversed.
// ASCII follows the keywords: "facet" starts a facet with its normal,
// "outer" restarts its vertex counter, "vertex" gives its next vertex (a
// fourth and later vertex is ignored), "endfacet" delivers it, "endsolid"
// ends the file; other lines are ignored.
// Returns 1 for a facet; 0 at the end (binary: after the counted facets;
// ASCII: at "endsolid" or at the end of a file that is not inside a facet);
// kStlRefused for a short binary read, a vertex coordinate that is not
// finite, an ASCII facet that ends with fewer than three vertices or that the
// file or "endsolid" cuts off, or a read error. After 0 or a failure every
// later call returns 0. *facet is written only for a result of 1.
int read_stl_facet(StlFacetStream& stream, StlFacet* facet);

// Closes the stream's file, if any. Safe to call more than once.
void close_stl_facet_stream(StlFacetStream& stream);
