// The current tool: copies of the selected pot's records and the geometry
// derived from them (radii, heights, slopes of the cutting part, neck, shank
// and holder) that the cutting kernel, the checks, the tool solid and the
// displays read, with the selection that makes a pot current. This file owns
// `g_current_tool`, `g_current_tool_geometry` and
// `g_current_tool_mutex`; only select_tool_geometry writes the records.
//
// Threads: a selection runs on whichever thread makes a tool current (the
// worker at a tool change, the user-interface thread otherwise). Every
// selection holds `g_current_tool_mutex` from the copy to the rebuilt tool
// solid, so selections from two threads never overlap; a reader on another
// thread than the selecting one (the view, a panel during a run) takes the
// mutex to see one whole tool.
#pragma once

#include <cstdint>
#include <mutex>

#include "machine/arbor_file.h"
#include "machine/tool_pot_records.h"
#include "machine/tool_shapes.h"

// Copies of the selected pot's records. The copies may be widened by the
// arbor clearance and the length fields completed; the pot's own records are
// never changed.
struct CurrentTool {
  ToolShape shape;
  ToolLengthRecord length;
  ArborRecord arbor;
  ToolFeedOptimizeRecord feed_optimize;
  float shift = 0.0f;      // the length shift the kinematics add
  int32_t pen = 0;         // 0 to 15
  uint8_t attribute = 0;   // pen x 16: the attribute of the faces the tool cuts
};

// The constants derived from the current tool (r = D/2, cr its corner
// radius). A line of the profile is height = slope x radius + height at 0.
struct CurrentToolGeometry {
  double corner_radius = 0.0;           // |R| (R itself for an oval tool)
  double corner_radius_square = 0.0;
  int32_t ball_like = 0;                // no angles and |r - cr| < 0.001
  int32_t flat_like = 0;                // no angles, not ball-like, cr = 0
  double bottom_centre_radius = 0.0;    // flat at the tip of a pointed bottom
  double bottom_centre_height = 0.0;
  double bottom_slope = 0.0;            // tan(bottom angle); -1 for an oval tool
  double side_cotangent = 0.0;          // 1 / tan(side angle); 0 without a side angle
  double side_apex_height = 0.0;        // where the side line meets the axis
  double flat_edge_radius = 0.0;        // where the bottom (the oval) meets the corner arc
  double corner_centre_radius = 0.0;    // radius of the corner arc's centre
  double f_centre_height = 0.0;         // height of the corner arc's centre
  double corner_side_radius = 0.0;      // where the corner arc meets the side
  double cutting_top_radius = 0.0;      // the side at the top of the cutting part
  double oval_half_width = 0.0;         // oval: E
  double oval_half_width_square = 0.0;
  double oval_height = 0.0;             // oval: F
  double oval_contact_height = 0.0;
  double t_slot_edge_radius = 0.0;
  double bottom_line_height = 0.0;
  double corner_side_height = 0.0;
  double side_top_height = 0.0;
  double neck_radius = 0.0;
  int32_t neck_flag = 0;                // the neck differs from the cutting top radius
  double upper_radius = 0.0;            // after the length kinds
  double upper_radius_copy = 0.0;       // before them
  double inner_radius_square = 0.0;     // vertical mills: (r - ring width)^2
  double gauge_length = 0.0;            // the length record's length
  double under_neck_length = 0.0;
  double taper_length = 0.0;
  double taper_slope = 0.0;             // height gained per unit of radius on the shank taper
  double first_taper_cotangent = 0.0;
  double first_taper_end_radius = 0.0;
  double step_radii[kMaxArborSteps + 1] = {};       // holder steps; ARBOR3 adds step `count`
  double step_top_heights[kMaxArborSteps + 1] = {};
  double tool_clearance = 0.0;          // "TOOL CLEARANCE" (read by nothing in this system)
  double tool_clearance_radius = 0.0;   // cutting top radius + tool_clearance
};

extern CurrentTool g_current_tool;
extern CurrentToolGeometry g_current_tool_geometry;
extern std::recursive_mutex g_current_tool_mutex;

// Makes pot `pot` (0 the temporary tool, 1 to "MAX MAGAZINE") the current
// tool: copies its records, sets the shift and the pen, and, when its shape
// is defined, widens the holder by the arbor clearance (only for a `pitch`
// above 0), derives the geometry, rebuilds the tool solid, updates the
// length offset under "AUTO LENGTH OFFSET" or "AUTOMATIC TOOL OFFSET" and
// reloads the mesh of an STL tool. Every selection of a pot above 0 clears
// the temporary-tool flag and marks the tool display list. A LENGTH3 or
// LENGTH3A tool with a second taper angle of 0 gets no second taper: its
// shank begins with a flat shoulder at the top of the first taper.
// Returns 1 when the tool was derived; 0 when the pot's shape is not defined
// (the solid's gauge length becomes the tool holder offset, its top height
// 0, the length offset 0 under the automatic offsets; the rest of the
// previous tool stays); -1 when `pot` is not a pot of the table and -2 when
// memory runs out for the copies (nothing changed).
int select_tool_geometry(int32_t pot, double pitch);

// The geometry of `tool` (copies of one pot's records, its shape defined)
// as a selection with the work pitch `pitch` derives it, without making it
// current: widens the holder of *tool by the arbor clearance (for a `pitch`
// above 0), completes its length fields and writes *geometry (the clearance
// fields stay 0). Reads the settings, writes no global record; the panels
// draw with it.
void derive_tool_geometry(CurrentTool* tool, double pitch, CurrentToolGeometry* geometry);

// Stores the "TOOL CLEARANCE" value (a value as given, the work pitch for
// YES, 0 for NO) and the cutting top radius plus that value in the geometry.
// Never fails.
void compute_tool_clearance();

// The radius where the oval (half width E, height F) of an oval tool of
// diameter D meets its corner arc of radius cr: the real part of the first
// root, in the solver's order, strictly between D/2 - cr and D/2 of the
// contact quartic (the quadratic when E = F); 0 when none lies there or the
// equation is degenerate (E = -F, or E = F = 0).
double solve_oval_tool_contact(double E, double F, double cr, double D);

// The diameter `D` widened by the "ARBOR CLEARANCE": D + 2v for a fixed
// value v, otherwise 2 sqrt((p/2)^2 + (D/2 + p)^2) with p = `pitch`, the
// work pitch of the selection.
float widen_diameter_by_arbor_clearance(float D, double pitch);
