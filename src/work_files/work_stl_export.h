// Export of a work model to an STL file: text, binary little-endian or binary
// big-endian, optionally in the work coordinate system. The facet writers
// keep the state of the one save in progress (file, mode, conversion), which
// save_work_stl sets up and clears; this file owns that state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct WorkModel;
struct WorkCoordinateFrame;

// STL modes of a save.
constexpr int32_t kStlText = 0;
constexpr int32_t kStlBinaryLittleEndian = 1;
constexpr int32_t kStlBinaryBigEndian = 2;

// A facet write of the save in progress failed (or no save is in progress).
constexpr int kStlFacetWriteFailed = -1;

// How the save in progress turns facets into bytes: the STL mode and the
// conversion to work coordinates. A copy made at the start of an export lets
// other threads format facets while the save's writer stays on one thread.
struct StlFacetFormat {
  int32_t active = 0;  // 0: no save in progress
  int32_t mode = kStlText;
  int32_t convert = 0;
  int32_t rotate = 0;
  double origin[3] = {0, 0, 0};
  double inverse_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The format of the save in progress (active 0 when there is none).
StlFacetFormat current_stl_facet_format();

// Appends to `out` the bytes of the facet of the vertices a, b, c (machine
// frame) as write_stl_facet would write them, skipping the same degenerate
// facets. Touches no shared state, so any thread may call it.
// Returns 1 appended, 0 skipped, kStlFacetWriteFailed when `format` is not
// active or memory ran out (`out` then unchanged or partly appended).
int append_stl_facet(const StlFacetFormat& format, std::string* out, const double* a, const double* b,
                     const double* c);

// Writes `size` bytes of finished facet records to the save in progress.
// Returns 1, or kStlFacetWriteFailed when the write failed or no save is in
// progress.
int write_stl_facet_bytes(const char* data, size_t size);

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
