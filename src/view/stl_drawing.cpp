// draw_stl_file on the STL facet stream, which reads ASCII and both binary
// byte orders with the checks of outside input.
#include "view/stl_drawing.h"

#include <GL/gl.h>

#include <cmath>

#include "view/view_state.h"
#include "work_files/stl/stl_facet_stream.h"

int draw_stl_file(StlKind kind, const char* name, const double* offset) {
  if (kind == kStlKindNone || !name) return 0;
  StlFacetStream stream;
  if (open_stl_facet_stream(stream, kind, name) != 1) return 0;
  bool binary = kind != kStlKindAscii;
  double divisor = g_view_state.scale_divisor;
  int drawn = 0;
  StlFacet facet;
  while (read_stl_facet(stream, &facet) == 1) {
    glBegin(GL_POLYGON);
    glNormal3dv(facet.normal);
    for (int k = 0; k < 3; k++) {
      double p[3];
      for (int i = 0; i < 3; i++) {
        double v = facet.vertices[3 * k + i];
        if (binary && std::fabs(v) < 1e-14) v = 0;
        p[i] = (v + offset[i]) / divisor;
      }
      glVertex3dv(p);
    }
    glEnd();
    drawn++;
  }
  close_stl_facet_stream(stream);
  return drawn;
}
