// Export of a work model to an STL file: text, binary little-endian or binary
// big-endian, optionally in the work coordinate system. The facet writers
// keep the state of the one save in progress (file, mode, conversion), which
// save_work_stl sets up and clears; this file owns that state.
#pragma once

#include <cstdint>

struct WorkModel;
struct WorkCoordinateFrame;

// STL modes of a save.
constexpr int32_t kStlText = 0;
constexpr int32_t kStlBinaryLittleEndian = 1;
constexpr int32_t kStlBinaryBigEndian = 2;

// A facet write of the save in progress failed (or no save is in progress).
constexpr int kStlFacetWriteFailed = -1;

// Writes one facet of the vertices a, b, c (three doubles each, machine
// frame) to the save in progress, converted to work coordinates when the save
// asks for it, with the unit normal (b - a) x (c - a). A facet with two
// vertices equal after rounding to float32, or with a zero normal, is skipped.
// Returns 1 written (and adds 1 to *count), 0 skipped, kStlFacetWriteFailed
// when the write failed or no save is in progress (*count unchanged).
int write_stl_facet(int64_t* count, const double* a, const double* b, const double* c);

// Writes one facet with the given normal (rotated into the work frame when
// the save rotates) and no skip tests; counts nothing.
// Returns 1, or kStlFacetWriteFailed as above.
int write_stl_facet_with_normal(const double* normal, const double* a, const double* b, const double* c);

// Saves the surface of `work` as the STL file `name` in `mode` (0 text,
// 1 binary little-endian, 2 binary big-endian), in the work coordinates of
// `frame` when `in_work_coordinates` is 1 and the frame is shifted or rotated.
// The file is written to a temporary file beside the target and renamed over
// it only when every write and the close succeeded.
// Returns 1 saved and sets *facets (may be null) to the number of facets;
// kWorkSaveUnsupported for a mode other than 0 to 2; kWorkSaveFailed when the
// file cannot be made or a write, the close or the rename failed (an old file
// is left as it was); kWorkFileNoMemory when memory ran out.
int save_work_stl(const WorkModel& work, const char* name, int32_t mode, int32_t in_work_coordinates,
                  const WorkCoordinateFrame& frame, int64_t* facets);
