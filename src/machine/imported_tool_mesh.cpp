// Loading and releasing the mesh of the STL-shaped tools. This file owns
// `g_imported_tool_mesh`.
#include "machine/imported_tool_mesh.h"

#include <new>
#include <utility>

#include "machine/tool_file_reading.h"
#include "platform/numbers.h"
#include "work_files/stl/stl_kind.h"
#include "work_model/geometry.h"

// Both loaders fill this in the same order: release the old mesh, store the name, read the file
// twice, then move the second result in. The first read only measures, and its triangles are
// dropped. An empty facet list means that no mesh is held.
ImportedToolMesh g_imported_tool_mesh;

namespace {

// Reads `name` into *mesh; 1 only when at least one triangle was read.
int read_mesh(const std::string& name, const double offset[3], const SpindleTilt* tilt, bool with_bounds,
              StlMesh* mesh) {
  StlKind kind = detect_stl_kind(name.c_str());
  if (kind == kStlKindNone) {
    report_drive_letter_name(name);
    return 0;
  }
  // `tilt` reaches the reader only together with the bounds; the plain read ignores it.
  int code = with_bounds ? read_stl_facets_with_bounds(kind, name.c_str(), offset, tilt, mesh)
                         : read_stl_facets(kind, name.c_str(), offset, mesh);
  if (code != 1) return code;
  return mesh->facets.empty() ? 0 : 1;
}

// Moves the triangles out of *mesh instead of copying them. The corners come from the box of the
// stored mesh, so the two must be set together.
void keep_mesh(StlMesh* mesh) {
  ImportedToolMesh& m = g_imported_tool_mesh;
  m.mesh = std::move(*mesh);
  make_box_corners(m.mesh.min, m.mesh.max, m.box_corners);
}

}  // namespace

// The offset and box corners keep their last values.
void free_imported_tool_mesh() {
  ImportedToolMesh& m = g_imported_tool_mesh;
  m.mesh = StlMesh{};
  m.file_name.clear();
}

int load_imported_tool_mesh(const std::string& name, double offset[3], float* length) {
  // `name` must not refer to the global's own file name, which this call clears before it is read.
  free_imported_tool_mesh();
  try {
    g_imported_tool_mesh.file_name = name;
    StlMesh first;
    int code = read_mesh(name, offset, nullptr, false, &first);
    if (code != 1) return code;
    double top = first.max[2];
    // If the highest z read is 60 with an offset z of 10, the new offset z is -50, and the second
    // read puts the top at 0.
    double lowered[3] = {offset[0], offset[1], offset[2] - top};
    // Frees the first copy so that two full meshes are not in memory at once.
    first = StlMesh{};
    StlMesh second;
    code = read_mesh(name, lowered, nullptr, false, &second);
    if (code != 1) return code;
    keep_mesh(&second);
    for (int axis = 0; axis < 3; axis++) g_imported_tool_mesh.offset[axis] = lowered[axis];
    // The caller's values change only here, after both reads have succeeded.
    offset[2] = lowered[2];
    *length = round_double_to_float(top);
    return 1;
  } catch (const std::bad_alloc&) {
    free_imported_tool_mesh();
    return kStlNoMemory;
  }
}

int reload_imported_tool_mesh(const std::string& name, const double offset[3], const SpindleTilt* tilt,
                              double* height) {
  free_imported_tool_mesh();
  try {
    g_imported_tool_mesh.file_name = name;
    StlMesh plain;
    int code = read_mesh(name, offset, nullptr, false, &plain);
    if (code != 1) return code;
    // Measured on the unturned mesh, because a tilt would change the extent in z.
    double mesh_height = plain.max[2] - plain.min[2];
    plain = StlMesh{};
    StlMesh turned;
    code = read_mesh(name, offset, tilt, true, &turned);
    if (code != 1) return code;
    keep_mesh(&turned);
    for (int axis = 0; axis < 3; axis++) g_imported_tool_mesh.offset[axis] = offset[axis];
    *height = mesh_height;
    return 1;
  } catch (const std::bad_alloc&) {
    free_imported_tool_mesh();
    return kStlNoMemory;
  }
}
