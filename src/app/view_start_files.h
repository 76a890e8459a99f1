// Until the start-up job exists: the work file and the NC program named on
// the command line shown in the view when the window opens (the work loaded
// and fitted, the program selected with its path display on), and the work's
// display lists attached to a view context made anew. No state of its own.
#pragma once

// Loads the command line's work file into the work record (the view fitted
// to it) and selects its NC program with the interpolated path shown.
// Returns 1 when a work was loaded, 0 when none was named, -1 when it could
// not be read (a message says so; nothing changes).
int show_command_line_files();

// For a view context made anew: gives the work's blocks their list numbers
// in that context, requests the whole work display and the picked point's
// list when it is shown.
void attach_work_to_view_context();
