// The controller definition reader: resets the controller settings, reads the
// controller definition file into them, and derives the tables that depend on
// them (axis labels, axis mapping, plane, length offset axis, program origin).
// Stateless itself; the values live with their owners (controller settings,
// offset memories, interpreter records, the NC program store) and the file
// state in controller_file_state.h.
#pragma once

// Codes of read_controller_definition.
inline constexpr int kControllerReadNotOpened = -1;  // the file could not be opened
inline constexpr int kControllerReadFailed = -2;     // a read error ended the file early
inline constexpr int kControllerReadNoMemory = -3;   // a text of the file could not be stored

// Reads the controller definition file named in the file names. First every
// value is reset (except the kept ones), the REPLACE pairs, the CHECK CHAR
// text and the programs held in memory are freed, and D, H, their wear, the
// work offsets, their G52 shifts and the reference point flags are cleared;
// the file's last-write time is recorded (a failed query keeps the old one).
// Then the file is read line by line (1023 characters a line), and at the end
// the WAIT M-CODE files are deleted (plain names in the definition's folder,
// only regular files, never a folder and never through a symbolic link; a
// name with a folder separator or ".." is refused with a message when read) and the derived tables are rebuilt, the
// common offset frame and the program origin updated and the frames display
// list marked. The derived tables are rebuilt after a file that cannot be
// opened as well, so that they match the reset values.
// Must not be called while a run uses the settings.
// Returns 1 (file state 1); kControllerReadNotOpened (file state -1, every
// value at its reset value); kControllerReadFailed or kControllerReadNoMemory
// (file state 1; the lines read until then, or the other lines, are applied).
int read_controller_definition();
