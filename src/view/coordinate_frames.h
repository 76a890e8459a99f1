// Points between the fixed machine frame and the moving table, and the two
// frame lists of the scene: the axis indicator overlay (list 1) and the
// coordinate frames (list 2). GL thread for the lists.
#pragma once

// Where `point` (machine frame, tables at zero, mm) is drawn after the table
// axes moved and turned: turned back by the rotary table angles about their
// centres (unless the fixed-rotary-table display is on), then moved by the
// table offset (unless the fixed-table display is on). `out` may be `point`.
void convert_point_to_table_frame(const double* point, double* out);

// List 1: the three machine axes as arrows of 30 pixels from the point 40
// pixels from the left and bottom edges, in device coordinates of the current
// view size, with their letters; an axis seen end-on is not drawn.
void build_axis_indicator_list();

// List 2: the machine origin's axes (1.5 display units), the common offset's
// short axes when entry 0 is not zero, the tilted working plane's origin and
// matrix columns (0.1 display units, through the current frame when it is
// rotated) while the tilted-plane frame is active, and the current offset's
// arrows when another entry is in use and not zero.
void build_coordinate_frames_list();

// Installs the two builders as the scene's list builders.
void install_frame_list_builders();
