// The STL export of a work model: the two facet writers and save_work_stl.
// Owns the state of the one save in progress (g_stl_export_state), set by
// save_work_stl before the triangles are produced and cleared after.
#include "work_files/work_stl_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/atomic_file.h"
#include "platform/numbers.h"
#include "work_files/stl/stl_kind.h"
#include "work_files/surface_triangles.h"
#include "work_files/work_file_records.h"
#include "work_model/geometry.h"

namespace {

// Turns triangles into STL bytes and puts them in a file that replaces its target only on success.
// save_work_stl fills the one shared state, writes the start, has the triangles produced, then
// writes the end and clears the state. A facet is converted, tested and formatted by
// append_stl_facet, which works only on its arguments, while every byte reaches the file through
// write_bytes. The first failed write latches a flag that stops later writes and makes the save
// fail.
struct StlExportState {
  std::FILE* file = nullptr;  // null: no save in progress
  StlFacetFormat format;
  bool failed = false;  // a write failed
};

StlExportState g_stl_export_state;

void convert_point(const StlFacetFormat& f, const double* p, double* out) {
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
  if (!f.convert) return;
  // The origin comes off before the turn, since the inverse rotation acts about the frame's own
  // origin. With origin (10,0,0) and no rotation, (12,5,0) becomes (2,5,0).
  double shifted[3] = {p[0] - f.origin[0], p[1] - f.origin[1], p[2] - f.origin[2]};
  if (f.rotate) mat3_apply(f.inverse_rotation, shifted, out);
  else vec3_sub(p, f.origin, out);
}

bool write_bytes(const void* data, size_t size) {
  StlExportState& s = g_stl_export_state;
  // Once a write has failed nothing more is written, so a later success cannot hide a gap in the
  // file.
  if (s.failed || !s.file) return false;
  if (std::fwrite(data, 1, size, s.file) != size) s.failed = true;
  return !s.failed;
}

void append_vector_line(std::string* line, const char* lead, const double* v) {
  line->append(lead);
  for (int i = 0; i < 3; i++) {
    line->push_back(' ');
    line->append(format_double(v[i], 6));
  }
  line->push_back('\n');
}

// Appends the binary record of the twelve float words (normal, then the three
// vertices) in the byte order of `mode`, with a zero attribute count.
// Returns false when memory ran out.
bool append_binary_record(int32_t mode, float* words, std::string* out) {
  // Swaps the caller's array in place, so the words are no longer usable as floats afterwards.
  if (mode == kStlBinaryBigEndian) byte_swap_words(words, 12);
  // 48 bytes of floats and two zero bytes for the attribute count make the 50-byte record.
  char record[50] = {0};
  std::memcpy(record, words, 48);
  try {
    out->append(record, sizeof record);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// Appends the converted facet: normal n, vertices p[0..2]. Returns false when
// memory ran out.
bool append_converted_facet(int32_t mode, const double* n, const double (*p)[3], std::string* out) {
  try {
    if (mode == kStlText) {
      append_vector_line(out, "  facet normal", n);
      out->append("    outer loop\n");
      for (int k = 0; k < 3; k++) append_vector_line(out, "      vertex", p[k]);
      out->append("    endloop\n  endfacet\n");
      return true;
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  float words[12];
  // Only the binary form is rounded to float32; the text form above prints from the doubles.
  for (int i = 0; i < 3; i++) words[i] = round_double_to_float(n[i]);
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) words[3 + 3 * k + i] = round_double_to_float(p[k][i]);
  return append_binary_record(mode, words, out);
}

// Whether two vertices are one after rounding to float32 (x, y, z each).
bool same_float_words(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool write_stl_start(int32_t mode) {
  if (mode == kStlText) return write_bytes("solid\n", 6);
  // The facet count is unknown until the end, so four zero bytes after the 80 spaces hold its
  // place.
  unsigned char header[84];
  std::memset(header, ' ', 80);
  std::memset(header + 80, 0, 4);
  return write_bytes(header, sizeof header);
}

bool write_stl_end(int32_t mode, int64_t facets) {
  StlExportState& s = g_stl_export_state;
  if (mode == kStlText) return write_bytes("endsolid\n", 9);
  // The binary count field has 32 bits; a larger total fails the save instead of wrapping.
  if (facets < 0 || facets > 0xffffffffLL) return false;
  uint32_t count = static_cast<uint32_t>(facets);
  unsigned char bytes[4];
  // Low byte first: 300 gives 2C 01 00 00, and the swap for big-endian turns it into 00 00 01 2C.
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<unsigned char>((count >> (8 * i)) & 0xff);
  if (mode == kStlBinaryBigEndian) byte_swap_words(bytes, 1);
  // Goes back over the placeholder at offset 80. The file position is then 84, inside the facet
  // data, so this has to be the last write.
  if (s.failed || std::fseek(s.file, 80, SEEK_SET) != 0) return false;
  return write_bytes(bytes, 4);
}

}  // namespace

StlFacetFormat current_stl_facet_format() {
  StlFacetFormat format = g_stl_export_state.format;
  // Fixed when the copy is made: a later write failure does not reach copies already handed out,
  // but write_bytes still refuses their output.
  format.active = g_stl_export_state.file && !g_stl_export_state.failed ? 1 : 0;
  return format;
}

int append_stl_facet(const StlFacetFormat& format, std::string* out, const double* a, const double* b,
                     const double* c) {
  if (!format.active) return kStlFacetWriteFailed;
  double p[3][3];
  convert_point(format, a, p[0]);
  convert_point(format, b, p[1]);
  convert_point(format, c, p[2]);
  // The vertices as the file holds them: the same-vertex test and a binary
  // record use these roundings.
  float words[12];
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) words[3 + 3 * k + i] = round_double_to_float(p[k][i]);
  // Distinct doubles can meet here: x values 100 and 100.000001 round to the same float32, whose
  // step there is about 0.0000076.
  if (same_float_words(words + 3, words + 6) || same_float_words(words + 6, words + 9) ||
      same_float_words(words + 3, words + 9))
    return 0;
  double ab[3], ac[3], n[3];
  vec3_sub(p[1], p[0], ab);
  vec3_sub(p[2], p[0], ac);
  vec3_cross(ab, ac, n);
  double length = vec3_length(n);
  // Three points on a line give a zero cross product. The negated test also catches NaN, and it
  // must precede the division.
  if (!(length > 0)) return 0;
  for (double& x : n) x /= length;
  if (format.mode == kStlText) return append_converted_facet(format.mode, n, p, out) ? 1 : kStlFacetWriteFailed;
  // Words 0 to 2 were left open for the normal, computed from the unrounded points; the vertices
  // already fill 3 to 11.
  for (int i = 0; i < 3; i++) words[i] = round_double_to_float(n[i]);
  return append_binary_record(format.mode, words, out) ? 1 : kStlFacetWriteFailed;
}

// Does not add to any count, so whoever formats facets in bulk must total the 1 results of
// append_stl_facet.
int write_stl_facet_bytes(const char* data, size_t size) {
  return write_bytes(data, size) ? 1 : kStlFacetWriteFailed;
}

int write_stl_facet(int64_t* count, const double* a, const double* b, const double* c) {
  if (!g_stl_export_state.file || g_stl_export_state.failed) return kStlFacetWriteFailed;
  std::string bytes;
  int code = append_stl_facet(current_stl_facet_format(), &bytes, a, b, c);
  // A skipped facet leaves here with 0, before the count is touched, so the total matches the
  // records in the file.
  if (code != 1) return code;
  if (!write_bytes(bytes.data(), bytes.size())) return kStlFacetWriteFailed;
  (*count)++;
  return 1;
}

int write_stl_facet_with_normal(const double* normal, const double* a, const double* b, const double* c) {
  StlExportState& s = g_stl_export_state;
  if (!s.file || s.failed) return kStlFacetWriteFailed;
  double p[3][3];
  convert_point(s.format, a, p[0]);
  convert_point(s.format, b, p[1]);
  convert_point(s.format, c, p[2]);
  double n[3] = {normal[0], normal[1], normal[2]};
  // A normal is a direction: it takes the rotation but not the origin shift.
  if (s.format.convert && s.format.rotate) mat3_apply(s.format.inverse_rotation, normal, n);
  std::string bytes;
  if (!append_converted_facet(s.format.mode, n, p, &bytes)) return kStlFacetWriteFailed;
  return write_bytes(bytes.data(), bytes.size()) ? 1 : kStlFacetWriteFailed;
}

int save_work_stl(const WorkModel& work, const char* name, int32_t mode, int32_t in_work_coordinates,
                  const WorkCoordinateFrame& frame, int64_t* facets) {
  if (mode != kStlText && mode != kStlBinaryLittleEndian && mode != kStlBinaryBigEndian) return kWorkSaveUnsupported;
  AtomicFileWriter writer;
  if (begin_atomic_write(writer, name ? name : "") != 1) return kWorkSaveFailed;
  StlExportState& s = g_stl_export_state;
  // A full reset keeps a failure flag or conversion from an earlier save out of this one.
  s = StlExportState{};
  s.file = writer.file;
  s.format.mode = mode;
  bool at_origin = frame.origin[0] == 0 && frame.origin[1] == 0 && frame.origin[2] == 0;
  // With a zero origin and no rotation, conversion stays off and points keep their exact values.
  if (in_work_coordinates && (!at_origin || frame.rotated)) {
    s.format.convert = 1;
    s.format.rotate = frame.rotated ? 1 : 0;
    std::memcpy(s.format.origin, frame.origin, sizeof s.format.origin);
    std::memcpy(s.format.inverse_rotation, frame.inverse_rotation, sizeof s.format.inverse_rotation);
  }
  int code = write_stl_start(mode) ? 1 : kWorkSaveFailed;
  SurfaceExportRequest request;
  // The field carries the mode in and the number of facets out, so it is read as a count only
  // after the export.
  request.count = kTriangleFileMode;
  if (code == 1) {
    int exported = export_work_triangles(work, &request);
    if (exported == 0) request.count = 0;  // no grid: an empty solid
    else if (exported == kSurfaceNoMemory) code = kWorkFileNoMemory;
    else if (exported != 1) code = kWorkSaveFailed;
  }
  if (code == 1 && !write_stl_end(mode, request.count)) code = kWorkSaveFailed;
  // Catches a failed write even when no return code carried it this far.
  if (code == 1 && s.failed) code = kWorkSaveFailed;
  // The file belongs to the writer. The borrowed pointer is dropped before the writer finishes
  // with it, so later facet calls are refused.
  s = StlExportState{};
  if (code != 1) {
    abandon_atomic_write(writer);
    return code;
  }
  if (commit_atomic_write(writer) != 1) return kWorkSaveFailed;
  // Set only after the rename, so on failure the caller's value is untouched.
  if (facets) *facets = request.count;
  return 1;
}
