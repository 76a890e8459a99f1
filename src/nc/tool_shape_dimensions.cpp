// The dependent dimensions of a cutter shape. Stateless.
#include "nc/tool_shape_dimensions.h"

#include "platform/numbers.h"

// Fills in, in place, the cutter fields that follow from the others, choosing the rule by shape
// code, so the code and the input dimensions must be set before the call.
void derive_tool_shape_dimensions(ToolShape* shape) {
  if (!shape) return;
  ToolShape& s = *shape;
  const double D = s.diameter;
  const double R = s.corner_radius;
  switch (s.code) {
    case kShapeBall:
      s.corner_radius = round_double_to_float(D / 2.0);
      s.corner_height = round_double_to_float(D / 2.0);
      break;
    case kShapeBull:
      // A diameter of 10 with corner radius 2 gives corner height 2 and flat radius 10 / 2 - 2 =
      // 3.
      s.corner_height = s.corner_radius;
      s.flat_radius = round_double_to_float(D / 2.0 - R);
      break;
    case kShapeTaperBall:
      s.diameter = round_double_to_float(taper_ball_diameter(R, s.side_angle));
      break;
    case kShapeRadius:
      s.flat_radius = round_double_to_float(ball_tool_depth_formula(D, R, s.corner_height));
      break;
    case kShapeOther:
      if (s.taper_end_diameter > 0.0f)
        s.taper_end_diameter = round_double_to_float(
            taper_tool_size(D, R, s.bottom_angle, s.side_angle, s.length, s.taper_end_diameter));
      break;
    default: break;
  }
}
