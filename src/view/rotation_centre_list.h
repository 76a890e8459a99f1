// List 30: the view's rotation centre as a red point of 5 pixels, built anew
// at every frame while "ROTATION CENTER DISPLAY" is on. GL thread only.
#pragma once

// Builds list 30 at the rotation centre of `g_view_state` (display units).
void build_rotation_centre_list();
