// The projection and the camera transform of the 3D view, and the per-frame
// display offsets of the table and head axes. GL thread only.
#pragma once

// Loads the projection of `g_view_state` into the projection matrix:
// perspective 30° vertical, near 0.01, far 15, when "PERSPECTIVE" is on
// (tan 15° stored in the view state); else the box -aspect..aspect, -1..1.
// Leaves the model-view matrix mode selected.
void set_view_projection();

// Multiplies the camera transform (zoom about the rotation centre, the two
// view angles, the axis orientation) onto the model-view matrix.
void apply_view_transform();

// The table offset in millimetres and in display units, and the head offset
// in display units, from the current machine position.
struct SceneAxisOffsets {
  double table_mm[3] = {0, 0, 0};
  double table[3] = {0, 0, 0};
  double head[3] = {0, 0, 0};
};

extern SceneAxisOffsets g_scene_axis_offsets;

// Recomputes `g_scene_axis_offsets` from the machine position: an axis that
// moves the table gives minus its position to the table, any other its
// position to the head; the head offset less the layout position of the
// current pot when that pot is laid out (LAYOUT1).
void update_table_axis_offsets();
