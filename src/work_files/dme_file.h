// The program's own binary work file, the .DME: its kind letter, the reader
// of a whole file into an empty model record and the writer of a model, over
// a ByteSource or ByteSink so that compressed files are read and written in
// memory. Stateless: the caller owns the model, the source and the sink.
#pragma once

#include <cstdint>

#include "work_files/work_file_bytes.h"
#include "work_files/work_file_records.h"

struct WorkModel;
struct BoundaryBuffer;

// DmeKind: the letter at byte 4 of the tag.
inline constexpr int32_t kDmeKindNone = 0;
inline constexpr int32_t kDmeKindMachine = 1;  // 'M': the placement as held
inline constexpr int32_t kDmeKindWork = 2;     // 'W': taken into the work coordinate system
inline constexpr int32_t kDmeKindNeutral = 3;  // 'N': work coordinates asked, frame at zero

// Sizes of the layout: the 12-byte tag, then (tagged files) the placement.
inline constexpr int kDmeTagSize = 12;
inline constexpr int kDmeTaggedHeaderSize = 152;
inline constexpr int kDmeUntaggedHeaderSize = 56;

// The kind of the tag bytes `bytes` (at least `size` of them): 'M' 1, 'W' 2,
// 'N' 3 at byte 4 (upper case only), else 0 (also when fewer than 5 bytes).
int32_t dme_kind_of_bytes(const uint8_t* bytes, uint64_t size);

// The kind of the file at `path`; 0 also when it cannot be opened.
int32_t read_dme_kind(const char* path);

// How a .DME's placement is taken. `use_tag` 1 (load_work_file): a tag whose
// first four characters are "V1.0" in any case is followed by the placement,
// which is cleaned; without it the placement is the identity and the grid
// follows at byte 12. `use_tag` 0 (load_dme_into_model): the tag is passed
// over and the placement read as it is, then, with `in_work_coordinates`,
// taken back from `frame` into the machine frame (R times it when the frame
// is rotated, then + o).
struct DmeReadMode {
  int32_t use_tag = 1;
  int32_t in_work_coordinates = 0;
  const WorkCoordinateFrame* frame = nullptr;
};

// Reads a whole .DME from `source` into `model`, an empty record whose
// level_count the caller has set: placement, grid, the Z, Y and X families of
// level 0, the box (in the machine frame, through transform_work_box) and the
// side flags. Counts, sizes and values are checked before they are used: the
// grid must have at least 2 lines per axis, a positive finite pitch and a
// finite origin, and fit the bytes that remain; every dexel count must be
// even, 0 to kMaxDexelBoundaries and fit the bytes that remain; values must
// be finite and ascending; the placement must be a rotation.
// Returns 1; kWorkFileRefused for a file that fails a check or ends early; a
// code of init_work_grid or allocate_work_model; kWorkFileNoMemory when a
// heap list cannot be stored. On failure the caller frees the record.
int read_dme_work(ByteSource* source, WorkModel* model, const DmeReadMode& mode);

// Reads one family block (`family` 0 X, 1 Y, 2 Z) of `model`'s current level
// from `source`, using `buffer`: sets the box component and the two side
// flags of the family's axis from the values as read, and limits every list
// to the axis' first and last grid line (pairs wholly outside are dropped,
// the first and last value moved onto the line). `dexels_after` is the
// number of dexels of the file that follow this block (four bytes at least
// each). Returns 1, kWorkFileRefused or kWorkFileNoMemory as read_dme_work.
int read_dexel_block(ByteSource* source, WorkModel* model, int family, int64_t dexels_after,
                     BoundaryBuffer* buffer);

// How a .DME is stored: in the machine frame (kind M), or in the work
// coordinate system `frame` when `in_work_coordinates` is 1 (kind W, or N
// when the frame has a zero origin and no rotation).
struct DmeWriteMode {
  int32_t in_work_coordinates = 0;
  const WorkCoordinateFrame* frame = nullptr;
};

// Writes `model` (current level) as a .DME to `sink`: tag, placement, grid
// and the Z, Y and X families. Returns 1, or kWorkSaveFailed when a write
// failed (the sink holds part of the file), kWorkFileNoMemory when the
// working buffer cannot be had.
int write_dme_work(const WorkModel& model, ByteSink* sink, const DmeWriteMode& mode);

// Writes family `family` of `model`'s current level as a .DME family block.
// Returns true, or false when a write failed.
bool write_dexel_family(const WorkModel& model, int family, ByteSink* sink, BoundaryBuffer* buffer);

// Replaces the model-frame box (box_min, box_max, three doubles each) by the
// axis-aligned box of its eight corners under `model`'s placement, the new
// bounds starting from +1e11 and -1e11.
void transform_work_box(const WorkModel& model, double* box_min, double* box_max);
