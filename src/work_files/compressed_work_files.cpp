// Packing, unpacking and the routing of work files by name.
#include "work_files/compressed_work_files.h"

#include <new>

#include "host/messages.h"
#include "work_files/dme_file.h"
#include "work_files/lzms_container.h"
#include "work_files/work_file_bytes.h"
#include "work_files/work_file_records.h"
#include "work_model/work_memory_budget.h"

int is_compression_available() { return 1; }

// Reads the first kLzmsHeaderSize bytes of the file `name` into `header`;
// false when the file cannot be opened or is shorter.
static bool read_file_header(const char* name, uint8_t* header) {
  ByteSource source;
  return open_byte_source_file(&source, name) == 1 && read_source_bytes(&source, header, kLzmsHeaderSize);
}

int is_compressed_work_file(const char* name) {
  uint8_t header[kLzmsHeaderSize];
  return read_file_header(name, header) && is_lzms_container(header, sizeof(header)) ? 1 : 0;
}

// Reads the whole file `name` into `out`. Returns 1, or -2.
static int read_whole_file(const char* name, std::vector<uint8_t>* out) {
  ByteSource source;
  if (open_byte_source_file(&source, name) != 1 || source.size > kLzmsLargestTotal) return -2;
  try {
    out->resize(source.size);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  return read_source_bytes(&source, out->data(), source.size) ? 1 : -2;
}

int compress_file_lzms(const char* source, const char* target) {
  if (!is_compression_available()) return -1;
  std::vector<uint8_t> plain, packed;
  if (read_whole_file(source, &plain) != 1) return -2;
  if (pack_lzms_container(plain.data(), plain.size(), kLzmsDefaultChunkSize, &packed) != 1) return -2;
  return save_bytes_replacing(target, packed.data(), packed.size()) == 1 ? 1 : -2;
}

int decompress_file_lzms(const char* source, std::vector<uint8_t>* out) {
  out->clear();
  if (!is_compression_available()) return -1;
  std::vector<uint8_t> packed;
  if (read_whole_file(source, &packed) != 1) return -2;
  return unpack_lzms_container(packed.data(), packed.size(), out) == 1 ? 1 : -2;
}

// Unpacks the packed work file `name` into `plain`. The whole plain data is
// held in memory, so the plain size the header declares is held to the
// work-memory budget first: a file of a few bytes may declare gigabytes. The
// plain bytes of a work file never exceed its model's storage of one level,
// so a file over the budget could not be loaded anyway. Returns 1,
// kWorkOverMemoryBudget (nothing unpacked) or kWorkFileRefused.
static int unpack_work_file(const char* name, std::vector<uint8_t>* plain) {
  uint8_t header[kLzmsHeaderSize];
  LzmsContainerHeader fields;
  if (!read_file_header(name, header) || read_lzms_header(header, sizeof(header), &fields) != 1)
    return kWorkFileRefused;
  if (fields.total_size > work_memory_budget()) return kWorkOverMemoryBudget;
  return decompress_file_lzms(name, plain) == 1 ? 1 : kWorkFileRefused;
}

// Shows the message of a failed load.
static void report_load_failure(int code) {
  if (code == kWorkFileRefused) show_message(kDataDestroyedText, kDataDestroyedCaption);
  else if (code == kWorkOverMemoryBudget) show_message(kWorkOverMemoryBudgetText, kMemoryOverCaption);
  else if (code < 0) show_message(kMemoryOverText, kMemoryOverCaption);
}

// The .DME reader choice: by the kind letter while the frame is rotated or
// shifted, else as tagged.
static int load_routed_dme(WorkModel* work, ByteSource* source, int32_t kind, const WorkLoadRequest& request) {
  if (kind < kDmeKindMachine || kind > kDmeKindNeutral) return load_dme_source(work, source, DmeReadMode{});
  int in_work = g_work_file_settings.import_coordinate == kCoordinateWork ? 1 : 0;
  DmeReadMode mode{0, in_work, &request.frame};
  return load_dme_source(work, source, mode);
}

// A height map or .DME file made ready for reading: unpacked into `plain`
// when it is packed, else opened.
struct RoutedSource {
  std::vector<uint8_t> plain;
  ByteSource source;
  bool unpacked = false;
};

static int open_routed_source(const char* name, bool height_map, RoutedSource* routed) {
  if (is_compressed_work_file(name)) {
    if (!is_compression_available()) {
      show_message(kNoCompressionText, height_map ? kCompressedDmfCaption : kCompressedDmeCaption);
      return kWorkFileNoCompression;
    }
    const int unpacked = unpack_work_file(name, &routed->plain);
    if (unpacked != 1) return unpacked;
    open_byte_source_memory(&routed->source, routed->plain.data(), routed->plain.size());
    routed->unpacked = true;
    return 1;
  }
  if (name_has_ending(name, height_map ? ".DMFZ" : ".DMEZ")) {
    show_message(kBrokenDataText, kBrokenDataCaption);
    return kWorkFileNotCompressed;
  }
  return open_byte_source_file(&routed->source, name) == 1 ? 1 : kWorkFileRefused;
}

// The kind letter of a .DME while the frame is rotated or shifted (0 else);
// a letter sets "IMPORT COORDINATE" for good unless the caller chose it.
static int32_t take_dme_kind_letter(const char* name, const RoutedSource& routed, const WorkLoadRequest& request) {
  if (!request.frame.rotated && !request.frame.shifted) return kDmeKindNone;
  int32_t kind = routed.unpacked ? dme_kind_of_bytes(routed.plain.data(), routed.plain.size()) : read_dme_kind(name);
  if (request.import_coordinate_chosen) return kind;
  if (kind == kDmeKindMachine) g_work_file_settings.import_coordinate = kCoordinateMachine;
  if (kind == kDmeKindWork || kind == kDmeKindNeutral) g_work_file_settings.import_coordinate = kCoordinateWork;
  return kind;
}

int32_t read_work_file_dme_kind(const char* name) {
  if (!name_has_ending(name, ".DME") && !name_has_ending(name, ".DMEZ")) return kDmeKindNone;
  if (!is_compressed_work_file(name)) return read_dme_kind(name);
  std::vector<uint8_t> plain;
  if (unpack_work_file(name, &plain) != 1) return kDmeKindNone;
  return dme_kind_of_bytes(plain.data(), plain.size());
}

int load_routed_work_file(WorkModel* work, const char* name, const WorkLoadRequest& request) {
  bool height_map = name_has_ending(name, ".DMF") || name_has_ending(name, ".DMFZ");
  bool dme = name_has_ending(name, ".DME") || name_has_ending(name, ".DMEZ");
  RoutedSource routed;
  int32_t kind = kDmeKindNone;
  if (height_map || dme) {
    int code = open_routed_source(name, height_map, &routed);
    if (code != 1) {
      if (code == kWorkFileRefused || code == kWorkOverMemoryBudget) report_load_failure(code);
      return code;
    }
    if (dme) kind = take_dme_kind_letter(name, routed, request);
  }
  // A one-shot override replaces the setting for this load only.
  int32_t override_value = g_import_coordinate_override.work;
  bool overridden = override_value == kCoordinateMachine || override_value == kCoordinateWork;
  int32_t setting = g_work_file_settings.import_coordinate;
  if (overridden) {
    g_work_file_settings.import_coordinate = override_value;
    g_import_coordinate_override.work = kImportOverrideRunning;
  }
  int code;
  if (height_map) code = load_dmf_source(work, &routed.source, request);
  else if (dme) code = load_routed_dme(work, &routed.source, kind, request);
  else code = load_stl_work_file(work, name, request);
  if (overridden) {
    g_work_file_settings.import_coordinate = setting;
    g_import_coordinate_override.work = kNoImportOverride;
  }
  if (code != 1) report_load_failure(code);
  return code;
}

int save_work_file(const WorkModel& work, const char* name, const WorkSaveRequest& request) {
  if (!name_has_ending(name, ".DMEZ")) return save_work_model(work, name, request);
  if (!is_compression_available()) return kWorkFileNoCompression;
  std::vector<uint8_t> plain, packed;
  int code = write_dme_bytes(work, request, &plain);
  if (code != 1) return code;
  if (pack_lzms_container(plain.data(), plain.size(), kLzmsDefaultChunkSize, &packed) != 1) return kWorkFileNoMemory;
  return save_bytes_replacing(name, packed.data(), packed.size());
}
