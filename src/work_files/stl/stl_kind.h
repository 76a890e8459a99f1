// What kind of STL file a name holds and how many facets it has: the kind
// detection, the facet count, the binary header check and the byte reversal
// of big-endian words. Stateless: files are opened and closed per call.
#pragma once

#include <cstdint>
#include <cstdio>

#include "work_files/stl/stl_records.h"

// Tells the kind of the file at `path` (resolved as open_file does) from its
// first 256 bytes and its size: with c = (size - 84) / 50 and b the uint32 at
// offset 80, kStlKindBinaryLittle when b = c, kStlKindBinaryBig when b with
// its bytes reversed = c; else kStlKindAscii when "facet" (any case) starts at
// one of the byte positions 0 to 249; else kStlKindBinaryLittle when b and c
// are both non-zero and b <= c (trailing bytes after the facets). A file
// shorter than 84 bytes has no count and can only be ASCII.
// Returns the kind; kStlKindNone when the file cannot be opened, is empty, or
// fits no rule (also for a null `path`).
StlKind detect_stl_kind(const char* path);

// Counts the facets of the file at `path` of kind `kind`: for binary kinds
// the count field (byte-reversed for kStlKindBinaryBig), which must fit the
// file's size (at most (size - 84) / 50); for ASCII the number of "endfacet"
// and "end facet" lines before the first "endsolid" or "end solid" line.
// Returns the count (>= 0); 0 for a kind that is not an STL kind or a file
// that cannot be opened; kStlRefused when a binary file is shorter than 84
// bytes or its count does not fit its size, or a read fails.
int64_t count_stl_facets(StlKind kind, const char* path);

// Reads the header of the binary STL file open at `file` (of kind
// kStlKindBinaryLittle or kStlKindBinaryBig) from its start and checks its
// facet count against the file's size, leaving the file at offset 84.
// Returns 1 with the count in *count; kStlRefused (with *count unchanged) when
// the file is shorter than 84 bytes, the count needs more than the bytes that
// follow, the kind is not binary, or a read fails.
int read_stl_binary_header(std::FILE* file, StlKind kind, uint64_t* count);

// Reverses the byte order of each of the `count` 4-byte words at `words`, in
// place. Nothing happens for a count below 1 or a null pointer.
void byte_swap_words(void* words, int64_t count);
