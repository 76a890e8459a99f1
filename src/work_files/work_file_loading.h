// The entry points through which every work file is read and every work is
// saved: load_work_file picks the reader by the name's ending and replaces the
// caller's record only when the whole file was read; save_work_model writes a
// .DME through a temporary file. No state; the caller owns the records.
#pragma once

#include <cstdint>
#include <vector>

#include "work_files/dme_file.h"
#include "work_files/work_file_bytes.h"
#include "work_files/work_file_records.h"
#include "work_model/geometry.h"

struct WorkModel;

// What a load needs besides the file: the placement given to height maps and
// STL works (identity by default), the STL grid pitch and direction code
// ("STL AXIS": 0 all directions, +-1 X, +-2 Y, +-3 Z), and the current work
// coordinate system (used when "IMPORT COORDINATE" is WORK). With
// `import_coordinate_chosen` the caller has already set "IMPORT COORDINATE"
// from a .DME's kind letter (and the user may have changed it since): the
// letter then picks the reader but no longer sets the setting.
struct WorkLoadRequest {
  Transform3x4 placement = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
  double pitch = 1.0;
  int32_t direction = 0;
  WorkCoordinateFrame frame;
  int32_t import_coordinate_chosen = 0;
};

// Reads the work file `name` into `work` by its ending (any case): ".DME",
// ".DMF" or ".STL". The work is built in a spare record with `work`'s
// level_count; only when it was read whole does it replace `work` (whose old
// contents are released), with history level 0 current, the placement's
// inverse rotation, negated translation and not-identity flag set, an STL
// work's box recomputed in the machine frame, and status-bar part 0 cleared.
// Returns 1; 0 for a name with another ending (nothing read); kWorkFileRefused
// for a file that cannot be opened, fails a check or ends early, or a
// placement from outside that is not a rotation; an allocation code of the
// work model or kWorkFileNoMemory when memory runs out. On every result but 1
// `work` is left as it was.
int load_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request);

// load_work_file with the identity placement. Same results.
int load_work_file_identity(WorkModel* work, const char* name, const WorkLoadRequest& request);

// Reads the .DME `name` whatever its tag says: the 12 placement numbers follow
// the tag and are taken as they are, or, with `in_work_coordinates` 1, back
// from `frame` into the machine frame. Results and the spare record as
// load_work_file.
int load_dme_into_model(WorkModel* work, const char* name, int in_work_coordinates,
                        const WorkCoordinateFrame& frame);

// The readers of load_work_file on bytes already held (an unpacked compressed
// file): a .DME as `mode` says, a .DMF with `request`'s placement rules.
// Results and the spare record as load_work_file.
int load_dme_source(WorkModel* work, ByteSource* source, const DmeReadMode& mode);
int load_dmf_source(WorkModel* work, ByteSource* source, const WorkLoadRequest& request);

// The STL branch of load_work_file for any name. Results as load_work_file.
int load_stl_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request);

// How a work is saved: the STL mode (0 text, 1 binary little-endian, 2 binary
// big-endian), and whether in the work coordinate system `frame` ("EXPORT
// COORDINATE" WORK, or the save command's override).
struct WorkSaveRequest {
  int32_t stl_mode = 0;
  int32_t in_work_coordinates = 0;
  WorkCoordinateFrame frame;
};

// Saves `work` under `name` by its ending (any case): ".DME" is written to a
// temporary file beside the target and renamed over it only when every write
// and the close succeeded. ".DMF" and ".DMFZ" are refused with the message
// kCannotSaveHeightMapText; ".STL" goes to save_work_stl in the request's STL
// mode, through a temporary file and a rename as well.
// Returns 1 saved; 0 for another ending (nothing written); kWorkSaveUnsupported
// for ".DMF", ".DMFZ" and an STL mode other than 0 to 2; kWorkSaveFailed, with
// a message, when the
// file cannot be written (an old file is left as it was); kWorkFileNoMemory.
int save_work_model(const WorkModel& work, const char* name, const WorkSaveRequest& request);

// The bytes of `work` as a .DME stored as `request` says, into `out`.
// Returns 1, kWorkSaveFailed or kWorkFileNoMemory when memory runs out.
int write_dme_bytes(const WorkModel& work, const WorkSaveRequest& request, std::vector<uint8_t>* out);

// Writes `size` bytes at `data` to `name` through a temporary file and a
// rename; on failure shows the error with the caption kSaveErrorCaption.
// Returns 1 or kWorkSaveFailed (an old file is left as it was).
int save_bytes_replacing(const char* name, const uint8_t* data, uint64_t size);
