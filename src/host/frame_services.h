// The coordinate-frame services that the interpreter and the definition
// readers ask of the view and the kinematics: recomputing the frame of the
// common offset and of the work offset in use. This file owns the installed
// service record; the owner of the frame computations installs it at
// start-up, and until then both calls do nothing.
#pragma once

// The installed side of the frame services. Either member may be null: a null
// member does nothing.
struct FrameServices {
  void (*update_common_offset_frame)();
  void (*update_work_offset_frame)();
};

// Makes `services` the frame services; nullptr restores the defaults (both
// calls do nothing). The record is used in place, not copied: it must stay
// alive and unchanged while installed.
void install_frame_services(const FrameServices* services);

// Recomputes the origin, rotation and inverse rotation of work offset entry 0
// for the frame display and the coordinate conversions, and marks the frames
// display list. Called at the end of every controller and machine definition
// read. Default: nothing. Never fails.
void update_common_offset_frame();

// The same for the work offset in use (entry 0 plus the entry in use). Called
// after every change of the program origin or of the work coordinate system in
// use. Default: nothing. Never fails.
void update_work_offset_frame();
