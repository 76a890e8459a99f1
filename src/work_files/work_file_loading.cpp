// load_work_file, load_dme_into_model and save_work_model, with the spare
// record that keeps the caller's work until a load has succeeded.
#include "work_files/work_file_loading.h"

#include <string>
#include <utility>

#include "host/messages.h"
#include "platform/atomic_file.h"
#include "work_files/dmf_height_map.h"
#include "work_files/placement_files.h"
#include "work_files/stl_casting.h"
#include "work_files/work_stl_export.h"
#include "work_model/work_extents.h"
#include "work_model/work_model.h"

// Completion shared by every reader: the placement's derived fields, the
// machine-frame box of an STL work, status-bar part 0 cleared.
static void complete_loaded_work(WorkModel* work, bool stl) {
  // All of this works on the spare record, before it replaces the caller's work.
  update_placement_derived_fields(work);
  if (stl) compute_work_extent_machine(*work, work->box_min, work->box_max);
  set_status_text("");
}

// Runs `read` on a spare record with `target`'s level count; on success the
// spare replaces `target`.
template <class Reader>
static int load_into_spare(WorkModel* target, bool stl, Reader read) {
  // The reader fills this separate record, so a failed load frees only the spare and leaves
  // `target` as it was. Only a result of 1 counts as success; any other code goes back to the
  // caller unchanged.
  WorkModel spare;
  spare.level_count = target->level_count;
  int code = read(&spare);
  if (code != 1) {
    free_work_model(&spare);
    return code;
  }
  complete_loaded_work(&spare, stl);
  // The old contents are released only now, when nothing further can refuse the load, and before
  // the move overwrites the record that refers to them.
  free_work_model(target);
  *target = std::move(spare);
  return 1;
}

// The placement of a height map or STL work: the work coordinate system when
// "IMPORT COORDINATE" is WORK, else the given one (overwritten by the "STL
// MATRIX" file for STL), cleaned. Returns 1, or kWorkFileRefused when it is
// not a rotation.
static int import_placement(const WorkLoadRequest& request, bool stl, Transform3x4* out) {
  // In this branch the rotation fills m[0..8] and the origin m[9..11]; the request's placement,
  // the matrix file and the cleaning play no part.
  if (g_work_file_settings.import_coordinate == kCoordinateWork) {
    for (int i = 0; i < 9; i++) out->m[i] = request.frame.rotation[i];
    for (int i = 0; i < 3; i++) out->m[9 + i] = request.frame.origin[i];
  } else {
    *out = request.placement;
    // `out` already holds the request's placement, so that is what stays wherever the file reader
    // leaves it alone.
    if (stl) read_stl_matrix_file(out);
    clean_rotation_matrix(*out, out);
  }
  // The test covers both branches, so a work coordinate frame that is not a rotation is refused as
  // well.
  return placement_is_rotation(*out) ? 1 : kWorkFileRefused;
}

int load_dme_source(WorkModel* work, ByteSource* source, const DmeReadMode& mode) {
  return load_into_spare(work, false, [&](WorkModel* spare) { return read_dme_work(source, spare, mode); });
}

int load_dmf_source(WorkModel* work, ByteSource* source, const WorkLoadRequest& request) {
  Transform3x4 placement;
  // The placement is settled before any byte of the source is read, so a refusal here leaves the
  // source's position unchanged.
  int code = import_placement(request, false, &placement);
  if (code != 1) return code;
  return load_into_spare(work, false, [&](WorkModel* spare) { return read_dmf_work(source, spare, placement); });
}

int load_stl_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request) {
  Transform3x4 placement;
  int code = import_placement(request, true, &placement);
  if (code != 1) return code;
  return load_into_spare(work, true, [&](WorkModel* spare) {
    // load_stl_work takes no placement argument, so the placement has to be in the record before
    // the call.
    spare->placement = placement;
    return load_stl_work(spare, name, request.pitch, request.direction);
  });
}

// Chooses the reader by the ending of the name. STL goes first because its loader takes the name
// itself, while the other two share a source opened here and closed on return. An unknown ending
// gives 0 with the work untouched. The request reaches only the STL and DMF readers; DME is read
// with a default mode.
int load_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request) {
  bool dme = name_has_ending(name, ".DME"), dmf = name_has_ending(name, ".DMF");
  if (name_has_ending(name, ".STL")) return load_stl_work_file(work, name, request);
  if (!dme && !dmf) return 0;
  ByteSource source;
  if (open_byte_source_file(&source, name) != 1) return kWorkFileRefused;
  if (dmf) return load_dmf_source(work, &source, request);
  return load_dme_source(work, &source, DmeReadMode{});
}

int load_work_file_identity(WorkModel* work, const char* name, const WorkLoadRequest& request) {
  WorkLoadRequest identity = request;
  // Only the placement is replaced by its default; frame, pitch and direction stay. When
  // import_placement takes the work coordinate frame, the result is therefore the same as
  // load_work_file's.
  identity.placement = WorkLoadRequest().placement;
  return load_work_file(work, name, identity);
}

// Does not look at the ending: whatever the name, the file is read as DME. The mode keeps a
// pointer to `frame`, which must stay valid during the call.
int load_dme_into_model(WorkModel* work, const char* name, int in_work_coordinates,
                        const WorkCoordinateFrame& frame) {
  ByteSource source;
  if (open_byte_source_file(&source, name) != 1) return kWorkFileRefused;
  DmeReadMode mode{0, in_work_coordinates, &frame};
  return load_dme_source(work, &source, mode);
}

static void show_save_error(const char* name, const std::string& why) {
  // A null name shows as nothing, and an empty reason drops the colon as well: "Cannot save a.dme:
  // a write failed" against "Cannot save a.dme".
  std::string text = std::string("Cannot save ") + (name ? name : "") + (why.empty() ? "" : ": " + why);
  show_message(text.c_str(), kSaveErrorCaption);
}

int save_bytes_replacing(const char* name, const uint8_t* data, uint64_t size) {
  AtomicFileWriter writer;
  if (begin_atomic_write(writer, name ? name : "") != 1) {
    show_save_error(name, writer.error);
    return kWorkSaveFailed;
  }
  // With size 0 the write is skipped, so `data` may be null, and an empty file is committed.
  if (size > 0 && std::fwrite(data, 1, size, writer.file) != size) {
    abandon_atomic_write(writer);
    show_save_error(name, "a write failed");
    return kWorkSaveFailed;
  }
  if (commit_atomic_write(writer) != 1) {
    show_save_error(name, writer.error);
    return kWorkSaveFailed;
  }
  return 1;
}

int write_dme_bytes(const WorkModel& work, const WorkSaveRequest& request, std::vector<uint8_t>* out) {
  // Earlier contents are dropped at once, even if the write then fails; after a failure `out` may
  // hold part of the output.
  out->clear();
  ByteSink sink;
  sink.memory = out;
  DmeWriteMode mode{request.in_work_coordinates, &request.frame};
  int code = write_dme_work(work, &sink, mode);
  if (code == kWorkSaveFailed) return kWorkFileNoMemory;  // memory is the only sink that fails here
  return code;
}

int save_work_model(const WorkModel& work, const char* name, const WorkSaveRequest& request) {
  if (name_has_ending(name, ".DMF") || name_has_ending(name, ".DMFZ")) {
    show_message(kCannotSaveHeightMapText, kSaveErrorCaption);
    return kWorkSaveUnsupported;
  }
  if (name_has_ending(name, ".STL")) {
    int code = save_work_stl(work, name, request.stl_mode, request.in_work_coordinates, request.frame, nullptr);
    // Only this code brings up a message here, without a reason; any other result is passed on
    // silently.
    if (code == kWorkSaveFailed) show_save_error(name, "");
    return code;
  }
  if (!name_has_ending(name, ".DME")) return 0;
  AtomicFileWriter writer;
  if (begin_atomic_write(writer, name) != 1) {
    show_save_error(name, writer.error);
    return kWorkSaveFailed;
  }
  ByteSink sink;
  // The sink only borrows the handle; the writer keeps it and ends it by commit or abandon.
  sink.file = writer.file;
  DmeWriteMode mode{request.in_work_coordinates, &request.frame};
  int code = write_dme_work(work, &sink, mode);
  if (code != 1) {
    // Every code but 1 abandons the new file, so an incomplete one is never committed. The message
    // is limited to failed writes; other codes are left to the caller.
    abandon_atomic_write(writer);
    if (code == kWorkSaveFailed) show_save_error(name, "a write failed");
    return code;
  }
  // A save counts as done only after the commit, since writing all the bytes does not yet put them
  // under `name`.
  if (commit_atomic_write(writer) != 1) {
    show_save_error(name, writer.error);
    return kWorkSaveFailed;
  }
  return 1;
}
