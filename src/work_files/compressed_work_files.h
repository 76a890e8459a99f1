// Compressed work files (.DMEZ holds a packed .DME, .DMFZ a packed .DMF) and
// the routing of the load and save commands by file name. Packed files are
// unpacked into memory and read from there, and a .DMEZ is packed from the
// .DME bytes in memory: no temporary file is ever made. No state.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/work_file_loading.h"

struct WorkModel;

// Returns 1: the LZMS coder is part of the program, so compressed files can
// always be read and written.
int is_compression_available();

// Returns 1 when the file `name` begins with a container header (the whole
// signature, the header size and a matching check byte, lzms_container.h);
// 0 otherwise or when it cannot be opened.
int is_compressed_work_file(const char* name);

// Packs the file `source` into the file `target`, which is replaced only when
// every write succeeded.
// Returns 1; -1 when compression is not available; -2 when the source cannot
// be read or is above 4 GiB - 1 bytes, or packing or writing fails (an old
// target is left as it was).
int compress_file_lzms(const char* source, const char* target);

// Unpacks the file `source` into `out`.
// Returns 1; -1 when compression is not available; -2 when the file cannot
// be read, is not a sound container or its plain size is above 4 GiB - 1
// (`out` is then empty).
int decompress_file_lzms(const char* source, std::vector<uint8_t>* out);

// The load command's reading of the work file `name`, routed by its ending
// (any case): ".DMF" or ".DMFZ" a height map, ".DME" or ".DMEZ" a .DME,
// anything else STL. A packed file (by its header, whatever its ending) is
// unpacked into memory and read from there; a ".DMEZ" or ".DMFZ" that is not
// packed is refused. For a .DME while `request.frame` is rotated or shifted,
// the kind letter sets "IMPORT COORDINATE" (M MACHINE, W and N WORK; kept
// after the load; not with `request.import_coordinate_chosen`) and the file
// is read by its kind. A work-load
// ImportCoordinateOverride of 0 or 1 replaces "IMPORT COORDINATE" for this
// load only and is then cleared. Failures are shown: kBrokenDataText for an
// unpacked ".DMEZ" / ".DMFZ", kDataDestroyedText for kWorkFileRefused (a
// damaged or truncated file, a failed unpack), kWorkOverMemoryBudgetText for
// a grid or a packed file's plain data over the work-memory budget,
// kMemoryOverText for the other codes. `work` is replaced only on success
// (load_work_file).
// Returns 1; kWorkFileNotCompressed; kWorkFileNoCompression; or a code of
// load_work_file.
int load_routed_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request);

// The kind letter (kDmeKind...) of the .DME or .DMEZ file `name`, a packed
// file unpacked into memory first. kDmeKindNone for no letter, a file that
// cannot be read or unpacked, a packed file over the work-memory budget, and
// other endings.
int32_t read_work_file_dme_kind(const char* name);

// The save command's writing of `work` under `name`: a ".DMEZ" is the .DME
// bytes packed into a container and written through a temporary file; other
// names go to save_work_model.
// Returns 1; kWorkFileNoCompression when compression is not available
// (nothing written, no message); kWorkSaveFailed or kWorkFileNoMemory (an old
// file is left as it was); or a result of save_work_model.
int save_work_file(const WorkModel& work, const char* name, const WorkSaveRequest& request);
