// The keys of the controller definition file and what each line sets: the
// ordered key table of the controller reader. Stateless apart from the
// per-read state the caller passes in; the values go to the controller
// settings, the offset memories, the replacement table and the interpreter
// records.
#pragma once

#include <cstdint>

// What one read remembers from line to line.
struct ControllerReadState {
  int32_t cut_off_code_read = 0;  // a CUT OFF CODE line has been read
};

// Applies one line of the controller definition file (NUL-terminated, at most
// 1023 characters, its line end as '\n'). The keys are compared with the
// start of the line without case, in the file format's fixed order, and the
// first that matches handles the line; a value that does not fit leaves the
// settings as they were.
// Returns 1 when a key handled the line; 0 when none matched (comments, blank
// and unknown lines); -1 when memory ran out for a text of the line (that
// text is then not stored).
int read_controller_line(const char* line, ControllerReadState* state);
