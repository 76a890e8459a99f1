// Completing the dependent dimensions of a cutter shape from its shape code,
// for the temporary tool that a reader plug-in defines and for the tools
// that the NC-communication plug-in reads from NC lines. Stateless.
#pragma once

#include "machine/tool_shapes.h"

// Sets the fields of `shape` that its code derives, computed in double and
// stored as floats: ball (1) R = F = D/2; bull (3) F = R, E = D/2 - R; taper
// ball (4) D = 2R (sin a tan a - tan a + cos a) with a the side angle; radius
// mill (9) E = D/2 - R - c with c = R when R <= F, else
// sqrt(max(0, R^2 - (R - F)^2)); other (0) a taper end diameter above 0 is
// bounded by taper_tool_size. Other codes, and a null `shape`, change nothing.
void derive_tool_shape_dimensions(ToolShape* shape);
