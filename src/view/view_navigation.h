// Navigation of the 3D view's orbit camera: mouse drags that turn, zoom and
// pan it, zoom steps, the screen-to-scene pan and the choice of the rotation
// centre. Changes `g_view_state` and the drag and spin fields of
// `g_view_input_state`; user-interface thread only.
#pragma once

#include <cstdint>

// Half the view's width and height in pixels, and the perspective factor
// P = half height / tan(15°) of the current `g_view_state`.
double view_half_width();
double view_half_height();
double view_perspective_factor();

// One drag movement to client point (x, y) at `tick` (milliseconds): in mouse
// mode 11 turns the view in whole 2.5-degree steps (72 steps over half the
// width, 36 over half the height) and keeps the step count for a flick; in
// mode 12 zooms by 1.1^(20·d / half size); in mode 13 pans the rotation
// centre. Movements of |dx| + |dy| below 3 pixels, and turns that round to 0
// steps, are not applied and leave the last position in place so that slow
// drags add up. Marks list 1 after a turn and sets the redraw request.
void drag_view(int32_t x, int32_t y, uint32_t tick);

// Moves `point` (display units) by the screen displacement (dx right, dy up)
// in pixels at the rotation centre's depth.
void pan_view(double dx, double dy, double* point);

// Zoom × 1.1^n (n > 0) or ÷ 1.1^-n (otherwise); sets the redraw request.
void zoom_view_by_steps(int32_t n);

// Sets the rotation centre: the controller's "VIEW CENTER", else the
// machine's, else the settings file's unless AUTO, else the middle of the
// work's box when a work exists, else the origin of the work offset in use;
// converted into the table frame and divided by the display scale divisor.
// Everyone calls it as compute_view_rotation_centre() of
// host/machine_reader_services.h, which forwards here once installed.
void choose_view_rotation_centre();

// Installs the view's side of two reader seams: choose_view_rotation_centre
// as the machine reader's compute_view_rotation_centre (with the part model
// services), and as the settings reader's update_view_angle_sines the copy
// of "ANGLE-A" and "ANGLE-B" into the camera with its sines.
void install_view_navigation_services();

// Turns the azimuth by `degrees` (the direction flipped while the view is
// upside down, elevation above 180) and wraps it into [0, 360).
void turn_view_azimuth(double degrees);

// Changes the elevation by `degrees`: above 360 it loses 360, below 0 it
// gains 360.
void turn_view_elevation(double degrees);

// When the last cursor position lies inside the view (0 ≤ x ≤ width,
// 0 ≤ y ≤ height), pick_or_pan_at there. Returns its result, 0 outside.
int pick_point_under_cursor(int32_t pan_allowed, double* point);

// Makes `point` (display units) the work surface point under the client
// point `cursor` (table frame, divided by the divisor) and returns 1; without
// a surface there, with `pan_allowed`, pans `point` so that the clicked spot
// comes to the screen centre and returns 2; else returns 0.
int pick_or_pan_at(const int32_t* cursor, int32_t pan_allowed, double* point);
