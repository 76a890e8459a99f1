// The frames of the work offsets as the view shows them and the coordinate
// conversions use them: the common offset (work offset entry 0) and the work
// offset in use, each carried through the rotary table, and the conversion
// of machine points into the frame in use. This file owns the frames; the
// two updates (installed as the host's frame services) replace them, everyone
// else reads copies.
//
// Threads: the interpreter updates the frames on the worker during a run
// while the panels and the view convert points on the user-interface thread,
// so the frames are kept behind a mutex of this file and read as copies.
#pragma once

#include <cstdint>

#include "work_model/work_extents.h"

// One work offset frame. Matrices are nine doubles stored by columns.
struct WorkOffsetFrame {
  int32_t rotated = 0;  // TABLE with either rotary value not 0, or MIX with rotary 2 not 0
  int32_t shifted = 0;  // the origin is not 0
  double offset[5] = {};  // the summed work offset: X, Y, Z, rotary 1, rotary 2
  double origin[3] = {};  // machine frame
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double inverse_rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double arrows[9] = {};  // the rotation's columns scaled to the display's arrow length
};

struct WorkOffsetFrames {
  WorkOffsetFrame common;   // work offset entry 0
  WorkOffsetFrame current;  // the work offset in use
};

// Display lengths of the frame arrows.
inline constexpr double kCommonFrameArrowLength = 0.05;
inline constexpr double kCurrentFrameArrowLength = 0.2;

// Recomputes the common frame from work offset entry 0 through the rotary
// table (transform_through_rotary_table), its inverse rotation, and marks the
// frames display list. Never fails.
void compute_common_offset_frame();

// Recomputes the current frame from the work offset in use (entry 0 plus the
// entry in use; entry 0 alone when the index in use is 0 or not 1 to 200),
// with its flags, and marks the frames display list. Never fails.
void compute_work_offset_frame();

// Installs the two computations above as the host's update_common_offset_frame
// and update_work_offset_frame. Called at start-up (and by tests). Never
// fails.
void install_work_offset_frame_services();

// Writes a copy of both frames to `out`. Never fails.
void get_work_offset_frames(WorkOffsetFrames* out);

// Writes the current frame in the form the work extents take. Never fails.
void get_work_frame_conversion(WorkFrameConversion* out);

// Takes the machine point `point` into the frame of the work offset in use:
// the origin subtracted and, unless both rotary values are 0, the inverse
// rotation applied. `out` may be `point`. Never fails.
void convert_point_to_work_frame(const double* point, double* out);
